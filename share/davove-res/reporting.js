// Script of the statements page (needs report.js). Markers between two tildes
// are translated when the program registers this file in memory.
//
// The statement sheets (reports/<sheet>.html.twig of each model) mark the
// cells of their figures: data-ref names a line of the rules, data-col the
// value (net, old, brut, amort...), and a table's data-section the annex
// its lines belong to (immobilisations, amortissements, cessions,
// provisions; the statement lines otherwise), a row of class "optional" is
// hidden while its figures are all nil. Spans with data-year take an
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
        // A row marked optional (a further funder's) shows only with a figure
        // other than nil (the data holds the figures as printed).
        container.querySelectorAll("tr.optional").forEach(function (row) {
            row.hidden = !Array.prototype.some.call(row.querySelectorAll("[data-ref]"), function (cell) {
                return /[1-9]/.test(cell.textContent);
            });
        });
        container.querySelectorAll("[data-year]").forEach(function (span) {
            span.textContent = root.getAttribute(span.dataset.year) || "";
        });
    }

    // Sends the whole instance, as it now stands, to the program.
    function send(instance) {
        var handlers = window.webkit && window.webkit.messageHandlers;
        if (handlers && handlers.wx_msg)
            handlers.wx_msg.postMessage(new XMLSerializer().serializeToString(instance));
    }

    // The send of the notes being typed, due in a moment; true once the
    // page shows a field to type a note in.
    var waiting = null;
    var typing = false;

    // The notes the system lists ("notes" > "note", its title in "titre"),
    // each under its title: its text, or in correction mode a field the user
    // types it in, sent to the program as it is typed. Notes without text
    // show only in correction mode.
    function typedNotes(instance, holder, correction) {
        var list = null;
        Array.prototype.forEach.call(instance.children, function (child) {
            if (!list && child.nodeName === "notes")
                list = child;
        });
        if (!list || !holder)
            return 0;
        var shown = 0;
        Array.prototype.forEach.call(list.children, function (note) {
            if (note.nodeName !== "note" || (!correction && !note.textContent.trim()))
                return;
            var block = document.createElement("div");
            block.className = "note";
            block.dataset.code = note.getAttribute("code") || "";
            var title = document.createElement(correction ? "label" : "h3");
            title.className = "note-title";
            title.textContent = note.getAttribute("titre") || "";
            block.appendChild(title);
            var text = document.createElement(correction ? "textarea" : "p");
            text.className = "note-text";
            if (correction) {
                text.id = "note-" + block.dataset.code;
                title.htmlFor = text.id;
                text.rows = 3;
                text.value = note.textContent;
                // A note left blank is not printed, as out of correction mode.
                var blank = function () {
                    block.classList.toggle("note-empty", !text.value.trim());
                };
                blank();
                var sendNow = function () {
                    clearTimeout(waiting);
                    waiting = null;
                    send(instance);
                };
                typing = true;
                text.addEventListener("input", function () {
                    note.textContent = text.value;
                    blank();
                    clearTimeout(waiting);
                    waiting = setTimeout(sendNow, 500);
                });
                text.addEventListener("change", sendNow);
            } else {
                text.textContent = note.textContent;
            }
            block.appendChild(text);
            holder.appendChild(block);
            ++shown;
        });
        return shown;
    }

    // The notes of the year: those the system lists (typedNotes), then every
    // other element that holds a text, by its path under the instance, shown
    // only as text. The section follows the notes sheet when it is shown.
    function notes(text, rows) {
        var instance = null;
        if (text) {
            var parsed = new DOMParser().parseFromString(text, "application/xml");
            if (!parsed.getElementsByTagName("parsererror").length)
                instance = parsed.documentElement;
        }
        if (!instance || !rows)
            return instance;
        var correction = document.body.dataset.correction === "true";
        var typed = typedNotes(instance, document.getElementById("notes-typed"), correction);
        (function walk(element, path) {
            Array.prototype.forEach.call(element.children, function (child) {
                if (!path && child.nodeName === "notes")
                    return;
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
        var other = document.getElementById("notes-other");
        if (other && rows.children.length)
            other.hidden = false;
        var section = document.getElementById("notes");
        if (section && (typed || rows.children.length)) {
            section.hidden = false;
            var sheet = document.querySelector("#sheets .sheet[data-sheet='NOTES']");
            if (sheet)
                sheet.parentNode.insertBefore(section, sheet.nextSibling);
        }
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
    // The notes as the fields hold them now, as text ("" without a field):
    // the program takes them before it saves, whether or not they were sent.
    function typedText() {
        if (!typing || !instance)
            return "";
        clearTimeout(waiting);
        waiting = null;
        return new XMLSerializer().serializeToString(instance);
    }
    return {fill: fill, notes: notes, instance: instance, typedText: typedText};
})();
