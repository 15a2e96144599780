// Shared by the report pages (gl.js, balance.js, balance_age.js): the page's
// data, amounts in the program's format, and rows rendered on demand.
//
// Texts of the document reach the page only through textContent: never as markup.
var talReport = (function () {
    "use strict";

    var body = document.body;
    var decimalMark = body.dataset.decimal || ".";
    var groupMark = body.dataset.group || "";
    var decimals = parseInt(body.dataset.decimals, 10);
    if (isNaN(decimals) || decimals < 0 || decimals > 15)
        decimals = 2;
    var renderers = [];
    // Milliseconds since the page began loading, for the measures of large books.
    var times = {scripts: performance.now()};

    // The data the program embedded in the page: the text of the comment in
    // #data (a comment, since the engine reads it in one piece and fast).
    function dataText() {
        var island = document.getElementById("data");
        var text = island && island.firstChild ? island.firstChild.data : "";
        times.dataRead = performance.now();
        return text;
    }

    // An element of the data: its name, its attributes and, when read whole, its children.
    function Element(name, attributes) {
        this.nodeName = name;
        this.attributes = attributes;
        this.children = [];
    }
    Element.prototype.getAttribute = function (name) {
        return Object.prototype.hasOwnProperty.call(this.attributes, name) ? this.attributes[name] : null;
    };

    var entities = {lt: "<", gt: ">", amp: "&", quot: "\"", apos: "'"};
    function decode(value) {
        if (value.indexOf("&") < 0)
            return value;
        return value.replace(/&(#x[0-9A-Fa-f]+|#[0-9]+|[a-z]+);/g, function (all, name) {
            if (name.charAt(0) === "#")
                return String.fromCodePoint(name.charAt(1) === "x" ? parseInt(name.slice(2), 16) : parseInt(name.slice(1), 10));
            return Object.prototype.hasOwnProperty.call(entities, name) ? entities[name] : all;
        });
    }

    function parseAttributes(source) {
        var attributes = {};
        var pattern = /([A-Za-z_][\w.\-]*)="([^"]*)"/g;
        for (var m = pattern.exec(source); m; m = pattern.exec(source))
            attributes[m[1]] = decode(m[2]);
        return attributes;
    }

    // Reads the data tag by tag, as far as the page asks: a large ledger's
    // first screen needs its first accounts only. Each tag is
    // {closing, empty, element}; null at the end.
    function reader() {
        var text = dataText();
        if (!/\S/.test(text))
            return null;
        var pattern = /<(\/?)([A-Za-z_][\w.\-]*)([^>]*?)(\/?)>/g;
        return {
            next: function () {
                var m = pattern.exec(text);
                if (!m)
                    return null;
                var closing = m[1] === "/";
                return {closing: closing, empty: m[4] === "/", name: m[2],
                        element: closing ? null : new Element(m[2], parseAttributes(m[3]))};
            },
            // Whether the data holds an element of that name at all.
            has: function (name) {
                return text.indexOf("<" + name + " ") >= 0 || text.indexOf("<" + name + ">") >= 0 ||
                       text.indexOf("<" + name + "/") >= 0;
            }
        };
    }

    // The whole data as elements, for the pages with little data; null without data.
    function data() {
        var source = reader();
        if (!source)
            return null;
        var root = null;
        var open = [];
        for (var tag = source.next(); tag; tag = source.next()) {
            if (tag.closing) {
                open.pop();
                continue;
            }
            if (open.length > 0)
                open[open.length - 1].children.push(tag.element);
            else if (!root)
                root = tag.element;
            if (!tag.empty)
                open.push(tag.element);
        }
        times.dataParsed = performance.now();
        return root;
    }

    // The children of an element with that name.
    function childrenNamed(node, name) {
        return node.children.filter(function (child) { return child.nodeName === name; });
    }

    // A text of the template (the translated labels), by name.
    function label(name) {
        var node = document.querySelector("#labels [data-label='" + name + "']");
        return node ? node.textContent : name;
    }

    // An amount as the program prints it, back to a number.
    function parseAmount(text) {
        if (!text)
            return 0;
        var clean = "";
        for (var i = 0; i < text.length; i++) {
            var c = text.charAt(i);
            if ((c >= "0" && c <= "9") || c === "-")
                clean += c;
            else if (c === decimalMark)
                clean += ".";
        }
        var value = parseFloat(clean);
        return isNaN(value) ? 0 : value;
    }

    // A number as the program prints amounts: exactly its decimals, rounded half
    // away from zero on 15 significant digits, digits grouped by three.
    function formatAmount(value) {
        var scaled = Math.abs(value) * Math.pow(10, decimals);
        var digits = scaled < 1e15 ? Math.round(Number(scaled.toPrecision(15))).toFixed(0)
                                   : Math.abs(value).toFixed(decimals).replace(".", "");
        while (digits.length <= decimals)
            digits = "0" + digits;
        var fraction = digits.slice(digits.length - decimals);
        var integer = digits.slice(0, digits.length - decimals);
        var grouped = "";
        while (integer.length > 3) {
            grouped = groupMark + integer.slice(-3) + grouped;
            integer = integer.slice(0, -3);
        }
        grouped = integer + grouped;
        var text = decimals > 0 ? grouped + decimalMark + fraction : grouped;
        return value < 0 && /[1-9]/.test(digits) ? "-" + text : text;
    }

    // A cell: {text, cls, span, rows}; an empty text leaves the cell empty.
    function cell(tag, spec) {
        var node = document.createElement(tag);
        if (typeof spec === "string")
            spec = {text: spec};
        if (spec.text)
            node.textContent = spec.text;
        if (spec.cls)
            node.className = spec.cls;
        if (spec.span)
            node.colSpan = spec.span;
        if (spec.rows)
            node.rowSpan = spec.rows;
        return node;
    }

    function row(className, cells) {
        var tr = document.createElement("tr");
        if (className)
            tr.className = className;
        for (var i = 0; i < cells.length; i++)
            tr.appendChild(cell("td", cells[i]));
        return tr;
    }

    // Appends what next() gives to the container, a screenful first, then more
    // as the reader scrolls towards the end: a large book never becomes one
    // huge page at once. next() gives a node, or null when everything is there.
    function lazy(container, next, firstCount, chunk) {
        var done = false;
        var sentinel = document.createElement("div");
        sentinel.className = "more";
        var table = container.closest ? container.closest("table") || container : container;
        table.parentNode.insertBefore(sentinel, table.nextSibling);

        function more(count) {
            if (done)
                return;
            var fragment = document.createDocumentFragment();
            for (var i = 0; i < count; i++) {
                var node = next();
                if (!node) {
                    done = true;
                    break;
                }
                fragment.appendChild(node);
            }
            container.appendChild(fragment);
            if (done) {
                if (observer)
                    observer.disconnect();
                sentinel.remove();
            }
        }

        var observer = null;
        if ("IntersectionObserver" in window) {
            observer = new IntersectionObserver(function (entries) {
                for (var i = 0; i < entries.length; i++)
                    if (entries[i].isIntersecting)
                        more(chunk);
            }, {rootMargin: "1500px 0px"});
        }
        more(firstCount);
        times.firstRows = performance.now();
        if (observer && !done)
            observer.observe(sentinel);
        var renderer = {
            all: function () {
                while (!done)
                    more(5000);
            },
            isDone: function () { return done; }
        };
        renderers.push(renderer);
        if (!observer)
            renderer.all();
        return renderer;
    }

    // One node per item, then the totals once, appended as lazy() does.
    function lazyList(container, items, makeNode, makeTotals, firstCount, chunk) {
        var index = 0;
        var totalsDone = false;
        return lazy(container, function () {
            if (index < items.length)
                return makeNode(items[index++]);
            if (totalsDone)
                return null;
            totalsDone = true;
            return makeTotals();
        }, firstCount, chunk);
    }

    // Everything on the page, for printing and for the text search.
    function renderAll() {
        for (var i = 0; i < renderers.length; i++)
            renderers[i].all();
        return true;
    }

    function showEmpty(show) {
        var note = document.getElementById("empty");
        if (note)
            note.hidden = !show;
    }

    window.addEventListener("beforeprint", renderAll);

    return {
        data: data,
        reader: reader,
        childrenNamed: childrenNamed,
        label: label,
        parseAmount: parseAmount,
        formatAmount: formatAmount,
        cell: cell,
        row: row,
        lazy: lazy,
        lazyList: lazyList,
        renderAll: renderAll,
        showEmpty: showEmpty,
        times: times
    };
})();
