// Script of the statements page (needs report.js). Markers between two tildes
// are translated when the program registers this file in memory.
//
// The statement sheets (reports/<sheet>.html.twig of each model) mark the
// cells of their figures: data-ref names a line of the rules, data-col the
// value (net, old, brut, amort...), and a table's data-section the annex
// its lines belong to (immobilisations, amortissements, cessions,
// provisions; the statement lines otherwise). Spans with data-year take an
// attribute of the root (year_n, year_n_1). This fills them from the page's
// xbrl-data, the first line of a name giving its values.
var talStatements = (function () {
    "use strict";

    function linesBySection(root) {
        var sections = {};
        root.children.forEach(function (section) {
            var lines = {};
            section.children.forEach(function (element) {
                var ref = element.getAttribute("ref");
                if (ref && !Object.prototype.hasOwnProperty.call(lines, ref))
                    lines[ref] = element;
            });
            sections[section.nodeName] = lines;
        });
        return sections;
    }

    function fill(root, container) {
        var sections = linesBySection(root);
        container.querySelectorAll("[data-ref]").forEach(function (cell) {
            var holder = cell.closest("[data-section]");
            var lines = sections[holder ? holder.dataset.section : "references"] || {};
            var line = Object.prototype.hasOwnProperty.call(lines, cell.dataset.ref) ? lines[cell.dataset.ref] : null;
            cell.textContent = line ? line.getAttribute(cell.dataset.col) || "" : "";
        });
        container.querySelectorAll("[data-year]").forEach(function (span) {
            span.textContent = root.getAttribute(span.dataset.year) || "";
        });
    }

    // The notes of the year: each element that holds a text, by its path
    // under the instance. Shown only as text.
    function notes(text, rows) {
        var instance = null;
        if (text) {
            var parsed = new DOMParser().parseFromString(text, "application/xml");
            if (!parsed.getElementsByTagName("parsererror").length)
                instance = parsed.documentElement;
        }
        if (!instance || !rows)
            return instance;
        (function walk(element, path) {
            Array.prototype.forEach.call(element.children, function (child) {
                var name = path ? path + " / " + child.nodeName : child.nodeName;
                var own = Array.prototype.filter.call(child.childNodes, function (n) {
                    return n.nodeType === 3 || n.nodeType === 4;
                }).map(function (n) { return n.data; }).join("").trim();
                if (own) {
                    var row = document.createElement("tr");
                    var label = document.createElement("td");
                    var value = document.createElement("td");
                    label.className = "label";
                    label.textContent = name;
                    value.textContent = own;
                    row.appendChild(label);
                    row.appendChild(value);
                    rows.appendChild(row);
                }
                walk(child, name);
            });
        })(instance, "");
        var section = document.getElementById("notes");
        if (section && rows.children.length)
            section.hidden = false;
        return instance;
    }

    var root = talReport.data();
    if (root)
        fill(root, document);
    var instance = notes(typeof talNotesInstance === "string" ? talNotesInstance : "",
                         document.getElementById("notes-rows"));
    var sheets = document.getElementById("sheets");
    var empty = document.getElementById("no-sheet");
    if (sheets && empty && !sheets.querySelector(".sheet"))
        empty.hidden = false;
    return {fill: fill, notes: notes, instance: instance};
})();
