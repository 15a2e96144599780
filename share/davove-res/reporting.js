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

    var root = talReport.data();
    if (root)
        fill(root, document);
    return {fill: fill};
})();
