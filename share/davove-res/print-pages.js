// Lays a report page out in printed pages before it is printed, since the web
// engine neither repeats a table's column heads on every page nor writes page
// numbers. The page's content is measured under its print style sheets at the
// width of the paper, cut into blocks the height of a page (whole rows, the
// table's heads repeated at the top of each block, "Page i / n" at the foot),
// and the blocks are printed in place of the content. restore() gives the
// screen layout back.
//
// The program runs this script on the page just before printing; the page's
// own scripts know nothing of it.
window.talPrintPages = (function () {
    "use strict";

    var state = null;

    // The print sheets apply on screen while the pages are laid out and
    // printed; the screen sheets do not.
    function switchSheets() {
        var saved = [];
        var sheets = document.querySelectorAll("link[rel~='stylesheet'][media], style[media]");
        for (var i = 0; i < sheets.length; i++) {
            var media = sheets[i].getAttribute("media");
            if (media === "print" || media === "screen") {
                saved.push({node: sheets[i], media: media});
                sheets[i].setAttribute("media", media === "print" ? "all" : "not all");
            }
        }
        return saved;
    }

    function outerHeight(node) {
        var style = getComputedStyle(node);
        return node.getBoundingClientRect().height + (parseFloat(style.marginTop) || 0) +
               (parseFloat(style.marginBottom) || 0);
    }

    function shown(node) {
        return !node.hidden && node.tagName !== "SCRIPT" && node.tagName !== "STYLE" &&
               getComputedStyle(node).display !== "none";
    }

    // A table is cut between its row groups (several tbody: one per account)
    // or between its rows; a row that heads an account stays with the next.
    function tableItem(table) {
        var units = [];
        var groups = table.tBodies.length > 1 ? Array.prototype.slice.call(table.tBodies) : null;
        var nodes = groups || (table.tBodies.length ? Array.prototype.slice.call(table.tBodies[0].rows) : []);
        for (var i = 0; i < nodes.length; i++)
            if (shown(nodes[i]))
                units.push({node: nodes[i], height: nodes[i].getBoundingClientRect().height,
                            keepWithNext: nodes[i].classList.contains("account-head")});
        if (!groups)
            keepLastTotalWithItsLines(units);
        return {table: table, grouped: groups !== null, units: units, columns: columnWidths(table),
                width: table.getBoundingClientRect().width, head: table.tHead,
                headHeight: table.tHead ? table.tHead.getBoundingClientRect().height : 0,
                caption: table.caption, captionHeight: table.caption ? outerHeight(table.caption) : 0,
                marginBottom: parseFloat(getComputedStyle(table).marginBottom) || 0,
                // What a part takes beyond its heads and rows (borders), learnt once built.
                extra: 0};
    }

    function isTotal(unit) {
        return unit.node.classList.contains("total") || unit.node.classList.contains("grand");
    }

    // A statement's closing total (its result) never begins a page alone: it
    // goes with the lines since the total before it, that total included (at
    // most four lines).
    function keepLastTotalWithItsLines(units) {
        var last = units.length - 1;
        if (last < 1 || !isTotal(units[last]))
            return;
        for (var k = last - 1; k >= 0 && k >= last - 4; k--) {
            units[k].keepWithNext = true;
            if (isTotal(units[k]))
                break;
        }
    }

    // A copy of the node as printed: a field prints what is typed in it, as
    // text with the field's classes, never as an empty box.
    function printedCopy(node) {
        var copy = node.cloneNode(true);
        var fields = node.querySelectorAll("textarea, input");
        var copies = copy.querySelectorAll("textarea, input");
        for (var i = 0; i < fields.length && i < copies.length; i++) {
            var field = fields[i];
            if (field.tagName === "INPUT" && !/^(text|number|search|date|email|tel|url)$/.test(field.type))
                continue;
            var text = document.createElement("p");
            text.className = field.className;
            text.style.whiteSpace = "pre-wrap";
            text.textContent = field.value;
            copies[i].replaceWith(text);
        }
        return copy;
    }

    // The widths of the columns, read on a row without joined cells, so that
    // every part of the table has the columns of the whole.
    function columnWidths(table) {
        var count = 0;
        var rows = table.rows;
        for (var i = 0; i < rows.length; i++) {
            var span = 0;
            for (var j = 0; j < rows[i].cells.length; j++)
                span += rows[i].cells[j].colSpan;
            count = Math.max(count, span);
        }
        for (var r = 0; r < rows.length; r++) {
            var cells = rows[r].cells;
            if (cells.length !== count || !shown(rows[r]))
                continue;
            var widths = [];
            for (var c = 0; c < cells.length && cells[c].colSpan === 1 && cells[c].rowSpan === 1; c++)
                widths.push(cells[c].getBoundingClientRect().width);
            if (widths.length === count)
                return widths;
        }
        return null;
    }

    // What is printed, in order: blocks printed whole, tables cut by rows, and
    // page breaks before each statement sheet.
    function collect(container, items) {
        var children = container.children;
        for (var i = 0; i < children.length; i++) {
            var node = children[i];
            if (!shown(node) || node.id === "print-pages")
                continue;
            // Each statement sheet begins a page.
            if (node.classList.contains("sheet"))
                items.push({pageBreak: true});
            if (node.tagName === "TABLE" && node.tHead) {
                items.push(tableItem(node));
            } else if (node.querySelector("table thead")) {
                collect(node, items);
            } else {
                items.push({node: node, height: outerHeight(node)});
            }
        }
        return items;
    }

    // Cuts the items into pages of the given content height. A page is a list
    // of pieces: {item} for a block, {item, units: [...]} for a part of a table.
    function cut(items, room) {
        var pages = [];
        var page = null;
        var used = 0;
        function newPage() {
            page = [];
            pages.push(page);
            used = 0;
        }
        newPage();
        items.forEach(function (item) {
            if (item.pageBreak) {
                if (page.length)
                    newPage();
                return;
            }
            if (!item.table) {
                if (used + item.height > room && page.length)
                    newPage();
                page.push({item: item});
                used += item.height;
                return;
            }
            var part = null;
            var units = item.units;
            for (var i = 0; i < units.length; i++) {
                // A heading goes with the unit after it.
                var last = i;
                while (units[last].keepWithNext && last + 1 < units.length)
                    ++last;
                var height = 0;
                for (var k = i; k <= last; k++)
                    height += units[k].height;
                var opening = part ? 0 : item.headHeight + item.extra + (i === 0 ? item.captionHeight : 0);
                if (used + opening + height > room && (page.length || part)) {
                    newPage();
                    part = null;
                    opening = item.headHeight + item.extra + (i === 0 ? item.captionHeight : 0);
                }
                if (!part) {
                    part = {item: item, units: [], first: i === 0};
                    page.push(part);
                    used += opening;
                }
                for (var u = i; u <= last; u++)
                    part.units.push(u);
                used += height;
                i = last;
            }
            if (!part) {
                // A table without rows: its heads alone.
                page.push({item: item, units: [], first: true});
                used += item.headHeight + item.extra + item.captionHeight;
            }
            used += item.marginBottom;
        });
        return pages;
    }

    function tablePart(piece) {
        var item = piece.item;
        var table = item.table.cloneNode(false);
        table.removeAttribute("id");
        if (item.columns) {
            table.style.tableLayout = "fixed";
            table.style.width = item.width + "px";
            var columns = document.createElement("colgroup");
            item.columns.forEach(function (width) {
                var col = document.createElement("col");
                col.style.width = width + "px";
                columns.appendChild(col);
            });
            table.appendChild(columns);
        } else {
            var original = item.table.querySelector("colgroup");
            if (original)
                table.appendChild(original.cloneNode(true));
        }
        if (piece.first && item.caption)
            table.appendChild(item.caption.cloneNode(true));
        if (item.head)
            table.appendChild(item.head.cloneNode(true));
        var body = item.grouped ? null : document.createElement("tbody");
        if (body) {
            var source = item.table.tBodies[0];
            for (var a = 0; a < source.attributes.length; a++)
                if (source.attributes[a].name !== "id")
                    body.setAttribute(source.attributes[a].name, source.attributes[a].value);
            table.appendChild(body);
        }
        piece.clones = piece.units.map(function (index) {
            var clone = printedCopy(item.units[index].node);
            clone.removeAttribute("id");
            (body || table).appendChild(clone);
            return clone;
        });
        piece.headClone = item.head ? table.tHead : null;
        piece.tableClone = table;
        return table;
    }

    function build(pages, layout) {
        var container = document.createElement("div");
        container.id = "print-pages";
        pages.forEach(function (page, index) {
            var block = document.createElement("div");
            block.className = "print-page";
            // A row taller than a page (a long note) makes its block longer rather than be cut.
            block.style.cssText = "position: relative; box-sizing: border-box; margin: 0;" +
                                  "width: " + layout.width + "px; min-height: " + layout.height + "px;" +
                                  "padding-bottom: " + layout.foot + "px;" +
                                  (index + 1 < pages.length ? "break-after: page; page-break-after: always;" : "");
            var content = document.createElement("div");
            content.className = "print-content";
            // Margins inside a page do not run into the next one.
            content.style.cssText = "display: flow-root;";
            page.forEach(function (piece) {
                if (piece.item.table)
                    content.appendChild(tablePart(piece));
                else
                    content.appendChild(piece.clone = printedCopy(piece.item.node));
                // The blocks alone break the pages.
                var last = content.lastChild;
                last.style.breakBefore = last.style.breakAfter = "auto";
                last.style.pageBreakBefore = last.style.pageBreakAfter = "auto";
            });
            block.appendChild(content);
            var foot = document.createElement("div");
            foot.className = "print-foot";
            foot.style.cssText = "position: absolute; left: 0; right: 0; bottom: 0; text-align: right;" +
                                 "font-size: 8pt; height: " + layout.foot + "px; line-height: " + layout.foot + "px;";
            foot.textContent = layout.label + " " + (index + 1) + " / " + pages.length;
            block.appendChild(foot);
            container.appendChild(block);
        });
        return container;
    }

    // After the pages are built, the heights as printed: a row that wraps
    // differently in its part is measured again, and the pages cut again
    // when one of them is too full.
    function remeasure(pages, container, room) {
        var overfull = false;
        var blocks = container.children;
        pages.forEach(function (page, index) {
            var content = blocks[index].firstChild;
            // A page holding a single row too tall for it cannot be helped.
            var several = page.length > 1 || (page[0] && page[0].units && page[0].units.length > 1);
            if (several && content.getBoundingClientRect().height > room + 0.5)
                overfull = true;
            page.forEach(function (piece) {
                if (!piece.item.table) {
                    piece.item.height = outerHeight(piece.clone);
                    return;
                }
                var item = piece.item;
                if (piece.headClone)
                    item.headHeight = Math.max(item.headHeight, piece.headClone.getBoundingClientRect().height);
                var rows = 0;
                piece.units.forEach(function (unit, k) {
                    item.units[unit].height = piece.clones[k].getBoundingClientRect().height;
                    rows += item.units[unit].height;
                });
                var parts = (piece.headClone ? piece.headClone.getBoundingClientRect().height : 0) + rows +
                            (piece.first && item.caption ? item.captionHeight : 0) + item.marginBottom;
                item.extra = Math.max(item.extra, outerHeight(piece.tableClone) - parts);
            });
        });
        return overfull;
    }

    // The paper's margins, which the engine takes from the page's style.
    var marginMm = 10;
    // The engine lays a printed page out 1.25 times as large as the printable
    // area in points, then draws it shrunk onto the paper.
    var pixelsPerPoint = 1.25;

    // Lays the page out in printed pages on paper of that size in points and
    // returns their number. label is the word before the page numbers.
    function layout(paperWidth, paperHeight, label) {
        restore();
        var body = document.body;
        var margin = marginMm * 72 / 25.4;
        // A little less than the page, so that a block never runs onto the next one.
        var width = Math.floor((paperWidth - 2 * margin) * pixelsPerPoint) - 2;
        var height = Math.floor((paperHeight - 2 * margin) * pixelsPerPoint) - 6;
        var pageStyle = document.createElement("style");
        pageStyle.textContent = "@page { margin: " + marginMm + "mm; }";
        document.head.appendChild(pageStyle);
        state = {sheets: switchSheets(), bodyWidth: body.style.width, hidden: [], pageStyle: pageStyle};
        body.style.width = width + "px";
        var foot = 18;
        var settings = {width: width, height: height, foot: foot, label: label || "Page"};
        var room = height - foot - 4;
        var items = collect(body, []);
        var pages = cut(items, room);
        var container = null;
        for (var attempt = 0; attempt < 6; attempt++) {
            if (container)
                container.remove();
            container = build(pages, settings);
            body.appendChild(container);
            if (!remeasure(pages, container, room))
                break;
            pages = cut(items, room);
        }
        state.container = container;
        // The content gives way to the pages while printing.
        for (var i = 0; i < body.children.length; i++) {
            var node = body.children[i];
            if (node !== container && node.tagName !== "SCRIPT" && node.style.display !== "none") {
                state.hidden.push({node: node, display: node.style.display});
                node.style.display = "none";
            }
        }
        return pages.length;
    }

    // The screen layout again.
    function restore() {
        if (!state)
            return false;
        if (state.container)
            state.container.remove();
        state.pageStyle.remove();
        state.hidden.forEach(function (saved) { saved.node.style.display = saved.display; });
        state.sheets.forEach(function (saved) { saved.node.setAttribute("media", saved.media); });
        document.body.style.width = state.bodyWidth;
        state = null;
        return true;
    }

    return {layout: layout, restore: restore};
})();
