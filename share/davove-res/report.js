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

    // The data element the program embedded in the page, or null.
    function data() {
        var island = document.getElementById("data");
        var text = island ? island.textContent : "";
        if (!text.trim())
            return null;
        var root = new DOMParser().parseFromString(text, "application/xml").documentElement;
        if (!root || root.getElementsByTagName("parsererror").length > 0)
            return null;
        return root;
    }

    // The child elements of a node with that name.
    function childrenNamed(node, name) {
        var out = [];
        for (var child = node.firstElementChild; child; child = child.nextElementSibling)
            if (child.nodeName === name)
                out.push(child);
        return out;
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

    // A number as the program prints amounts: its decimals at most, no trailing
    // zero, digits grouped by three.
    function formatAmount(value) {
        var parts = Math.abs(value).toFixed(decimals).split(".");
        var fraction = parts.length > 1 ? parts[1].replace(/0+$/, "") : "";
        var digits = parts[0];
        var grouped = "";
        while (digits.length > 3) {
            grouped = groupMark + digits.slice(-3) + grouped;
            digits = digits.slice(0, -3);
        }
        grouped = digits + grouped;
        var text = fraction ? grouped + decimalMark + fraction : grouped;
        return value < 0 && /[1-9]/.test(text) ? "-" + text : text;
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
        childrenNamed: childrenNamed,
        label: label,
        parseAmount: parseAmount,
        formatAmount: formatAmount,
        cell: cell,
        row: row,
        lazy: lazy,
        renderAll: renderAll,
        showEmpty: showEmpty
    };
})();
