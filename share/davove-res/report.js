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

    // Returned by a page's next() when the rows that come next are in data not
    // received yet: the rows wait for it.
    var WAIT = {};

    // The data after the page's first part: #data holds the first bytes of the
    // data, data-received says how many, data-total how many there are in all
    // (absent: everything is there; while the program still writes the data, a
    // guess larger than what it wrote, which each part brings up to date); the
    // rest comes as the scripts data-parts + 0, 1, 2 … ("memory:gl-7-0.js"),
    // each calling receive() with the next part, loaded one after the other
    // once the page has shown itself, until the data is complete. Each part
    // ends after a tag.
    var stream = {received: 0, total: 0, reader: null, parts: "", partsLoaded: 0};
    (function () {
        var island = document.getElementById("data");
        var received = island ? parseInt(island.dataset.received, 10) : NaN;
        var total = island ? parseInt(island.dataset.total, 10) : NaN;
        if (!isNaN(received) && !isNaN(total) && received < total) {
            stream.received = received;
            stream.total = total;
            stream.parts = island.dataset.parts || "";
        }
    })();

    // A part not published yet is asked for again a little later, for ten seconds.
    function loadPart(index, tries) {
        if (complete() || !stream.parts)
            return;
        var script = document.createElement("script");
        script.src = stream.parts + index + ".js";
        script.onload = function () {
            stream.partsLoaded++;
            script.remove();
            loadPart(index + 1, 0);
        };
        script.onerror = function () {
            script.remove();
            if (tries < 100)
                setTimeout(function () { loadPart(index, tries + 1); }, 100);
            else
                times.partFailed = index;
        };
        document.head.appendChild(script);
    }

    // After the load event, so that the page counts as shown with its first part.
    window.addEventListener("load", function () {
        setTimeout(function () { loadPart(0, 0); }, 0);
    });

    function complete() {
        return stream.received >= stream.total;
    }

    // The page's own progress while the rest of the data arrives.
    function showProgress() {
        var note = document.getElementById("loading");
        if (!note)
            return;
        note.hidden = complete();
        var percent = stream.total > 0 ? Math.floor(100 * stream.received / stream.total) : 100;
        var bar = note.querySelector("progress");
        if (bar)
            bar.value = percent;
        var figure = note.querySelector(".percent");
        if (figure)
            figure.textContent = percent + " %";
        if (!note.hidden && times.progressShown === undefined)
            times.progressShown = percent;
    }

    // Reads the data tag by tag, as far as the page asks: a large ledger's
    // first screen needs its first accounts only. Each tag is
    // {closing, empty, element}; null at the end of what has arrived.
    function reader() {
        var text = dataText();
        if (!/\S/.test(text) && complete())
            return null;
        var pattern = /<(\/?)([A-Za-z_][\w.\-]*)([^>]*?)(\/?)>/g;
        var source = {
            next: function () {
                var at = pattern.lastIndex;
                var m = pattern.exec(text);
                if (!m) {
                    // A failed search starts again from the beginning: keep the place.
                    pattern.lastIndex = at;
                    return null;
                }
                var closing = m[1] === "/";
                return {closing: closing, empty: m[4] === "/", name: m[2],
                        element: closing ? null : new Element(m[2], parseAttributes(m[3]))};
            },
            // Whether the data holds an element of that name at all (in what has arrived).
            has: function (name) {
                return text.indexOf("<" + name + " ") >= 0 || text.indexOf("<" + name + ">") >= 0 ||
                       text.indexOf("<" + name + "/") >= 0;
            },
            // Whether every part of the data has arrived.
            complete: complete,
            append: function (part) {
                // What was read already is dropped: the text never holds the whole ledger twice.
                text = text.slice(pattern.lastIndex) + part;
                pattern.lastIndex = 0;
            }
        };
        stream.reader = source;
        showProgress();
        return source;
    }

    // The next part of the data, from byte offset from to byte offset to of
    // total (the whole size once the last part comes, a guess before); a part
    // that does not follow what arrived is ignored. Returns the bytes received
    // so far.
    function receive(part, from, to, total) {
        if (!stream.reader || from !== stream.received || to < from || total < to)
            return stream.received;
        stream.reader.append(part);
        stream.received = to;
        stream.total = total;
        showProgress();
        for (var i = 0; i < renderers.length; i++)
            renderers[i].resume();
        return stream.received;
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
    // huge page at once. next() gives a node, WAIT when the data it needs has
    // not arrived yet, or null when everything is there.
    function lazy(container, next, firstCount, chunk) {
        var done = false;
        var waiting = false;
        var sentinel = document.createElement("div");
        sentinel.className = "more";
        var table = container.closest ? container.closest("table") || container : container;
        table.parentNode.insertBefore(sentinel, table.nextSibling);

        function more(count) {
            if (done)
                return;
            waiting = false;
            var fragment = document.createDocumentFragment();
            for (var i = 0; i < count; i++) {
                var node = next();
                if (node === WAIT) {
                    waiting = true;
                    break;
                }
                if (!node) {
                    done = true;
                    break;
                }
                fragment.appendChild(node);
            }
            container.appendChild(fragment);
            if (done) {
                if (observer) {
                    observer.disconnect();
                    window.removeEventListener("scroll", onScroll);
                }
                sentinel.remove();
            }
        }

        // Whether the end of what is made is within 1500 pixels of the reader's view.
        function nearEnd() {
            return sentinel.getBoundingClientRect().top < window.innerHeight + 1500;
        }
        // The observer may report only its first answer (an engine that keeps
        // no viewport of its own): scrolling checks the end's place too.
        function onScroll() {
            if (!done && !waiting && nearEnd())
                more(chunk);
        }

        var observer = null;
        if ("IntersectionObserver" in window) {
            observer = new IntersectionObserver(function (entries) {
                for (var i = 0; i < entries.length; i++)
                    if (entries[i].isIntersecting)
                        more(chunk);
            }, {rootMargin: "1500px 0px"});
            window.addEventListener("scroll", onScroll, {passive: true});
        }
        more(firstCount);
        times.firstRows = performance.now();
        times.receivedAtFirstRows = stream.total > 0 ? stream.received : null;
        if (observer && !done)
            observer.observe(sentinel);
        var renderer = {
            // Every row the data received allows; true once the last one is made.
            all: function () {
                while (!done) {
                    more(5000);
                    if (waiting)
                        break;
                }
                return done;
            },
            isDone: function () { return done; },
            // More data arrived: the rows that waited for it are made if the reader is near them.
            resume: function () {
                if (waiting && (!observer || nearEnd()))
                    more(observer ? chunk : 5000);
            }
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
    // False while part of the data has not arrived: the rows stop where it stops.
    function renderAll() {
        var whole = true;
        for (var i = 0; i < renderers.length; i++)
            whole = renderers[i].all() && whole;
        return whole && complete();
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
        receive: receive,
        received: function () { return stream.received; },
        partsLoaded: function () { return stream.partsLoaded; },
        WAIT: WAIT,
        showEmpty: showEmpty,
        times: times
    };
})();
