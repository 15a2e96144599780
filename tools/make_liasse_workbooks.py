#!/usr/bin/env python3
"""Writes the statements workbook templates (liasse<n>.xlsx, liasse2.xlsm) of
share/davove-res from tools/liasse/workbooks.txt and the models' statement
sheets (reports/<sheet>.html.twig).

Every figure cell of a sheet becomes a cell whose formula is the value's key
("__bz.net__") with the error value "#NAME?" cached, the mark of what the
program fills: it stores in each such cell the value it gives, a number (in the
thousands format) or a text, so the written workbook computes nothing when it
opens; the enterprise's cells are the formulas TALNAME, TALADDRESS, TALCLOTURE
and TALYEAR (in the general format: the year is no amount), or, in the labels
form, the identity labels the program completes.
A last sheet lists the notes of the model (tools/notes.txt), each under its
title, the program putting the note typed for the year in place of
TALNOTE[code].
The archives are reproducible (fixed member dates and order).

    tools/make_liasse_workbooks.py          write the templates
    tools/make_liasse_workbooks.py --check  fail when one differs from its source
"""
import html
import io
import os
import sys
import zipfile

import notes as nt
from html.parser import HTMLParser
from xml.sax.saxutils import escape

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(ROOT, "share", "davove-res")
DESCRIPTION = os.path.join(ROOT, "tools", "liasse", "workbooks.txt")
FOLDERS = os.path.join(RES, "FOLDERS.txt")
DATE = (2024, 1, 1, 0, 0, 0)

SHEET_NAMES = {
    "BILAN": "Bilan",
    "CR": "Compte de résultat",
    "TFT": "Flux de trésorerie",
    "NOTES": "Notes annexes",
}
YEARS = {"year_n": "N", "year_n_1": "N-1"}
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships"


class SheetTables(HTMLParser):
    """The tables of a statement sheet: per table its caption and rows; a row is
    a list of cells, each ("text", s) or ("key", "__ref.col__")."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tables = []
        self.cell = None
        self.caption = None
        self.row = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "table":
            self.tables.append({"caption": "", "rows": []})
        elif not self.tables:
            return
        elif tag == "caption":
            self.caption = []
        elif tag == "tr":
            self.row = []
        elif tag in ("td", "th"):
            if "data-ref" in a:
                self.row.append(("key", "__%s.%s__" % (a["data-ref"].lower(), a["data-col"].lower())))
                self.cell = None
            else:
                self.cell = []
        elif tag == "span" and "data-year" in a and self.cell is not None:
            self.cell.append(YEARS.get(a["data-year"], ""))

    def handle_endtag(self, tag):
        if not self.tables:
            return
        if tag == "caption" and self.caption is not None:
            self.tables[-1]["caption"] = "".join(self.caption).strip()
            self.caption = None
        elif tag in ("td", "th") and self.cell is not None:
            self.row.append(("text", " ".join("".join(self.cell).split())))
            self.cell = None
        elif tag == "tr" and self.row is not None:
            self.tables[-1]["rows"].append(self.row)
            self.row = None

    def handle_data(self, data):
        if self.caption is not None:
            self.caption.append(data)
        elif self.cell is not None:
            self.cell.append(data)


def column(index):
    name = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(65 + rest) + name
    return name


class Worksheet:
    def __init__(self):
        self.rows = []

    def add(self, cells):
        self.rows.append(cells)

    def xml(self):
        out = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n',
               '<worksheet xmlns="%s"><sheetData>' % MAIN]
        for r, cells in enumerate(self.rows, 1):
            if not cells:
                continue
            out.append('<row r="%d">' % r)
            for c, (kind, value) in enumerate(cells):
                ref = "%s%d" % (column(c), r)
                if kind == "text":
                    if value:
                        out.append('<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, value_xml(value)))
                elif kind == "raw":
                    out.append('<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, value))
                elif kind == "note":
                    out.append('<c r="%s" t="inlineStr"><is><t xml:space="preserve">TALNOTE[%s]</t></is></c>'
                               % (ref, value))
                else:
                    style = "" if value.startswith("TAL") else ' s="1"'
                    out.append('<c r="%s"%s t="e"><f>%s</f><v>#NAME?</v></c>' % (ref, style, escape(value)))
            out.append("</row>")
        out.append("</sheetData></worksheet>")
        return "".join(out)


def value_xml(text):
    return escape(text)


def identity_sheet(title, identity):
    sheet = Worksheet()
    sheet.add([("text", title)])
    sheet.add([])
    if identity == "labels":
        # Completed by the program with the enterprise's texts (mode 1).
        sheet.add([("text", "Désignation entité :")])
        sheet.add([("raw", "DENOMINATION SOCIALE :")])
        sheet.add([("raw", "ADRESSE COMPLETE :")])
        sheet.add([("text", "Numéro d’identification :")])
        sheet.add([("raw", "N° D&apos;IDENTIFICATION FISCALE :")])
    else:
        sheet.add([("text", "Dénomination sociale"), ("key", "TALNAME")])
        sheet.add([("text", "Adresse complète"), ("key", "TALADDRESS")])
        sheet.add([("text", "N° d'identification fiscale"), ("text", "")])
    sheet.add([("text", "Exercice clos le"), ("key", "TALCLOTURE")])
    sheet.add([("text", "Exercice"), ("key", "TALYEAR")])
    return sheet


def statement_sheet(folder, code, title):
    parser = SheetTables()
    with open(os.path.join(RES, folder, "reports", code + ".html.twig"), encoding="utf-8") as f:
        parser.feed(f.read())
    sheet = Worksheet()
    sheet.add([("text", title)])
    sheet.add([("key", "TALNAME"), ("text", ""), ("text", "Exercice clos le"), ("key", "TALCLOTURE")])
    for table in parser.tables:
        sheet.add([])
        if table["caption"]:
            sheet.add([("text", table["caption"])])
        for row in table["rows"]:
            sheet.add(row)
    return sheet


def notes_sheet(notes, title):
    sheet = Worksheet()
    sheet.add([("text", title)])
    sheet.add([("key", "TALNAME"), ("text", ""), ("text", "Exercice clos le"), ("key", "TALCLOTURE")])
    sheet.add([])
    sheet.add([("text", "NOTES DE L'EXERCICE")])
    for code, note in notes:
        sheet.add([("text", note), ("note", code)])
    return sheet


def model_of(folder):
    """The model code of a folder of davove-res (FOLDERS.txt)."""
    with open(FOLDERS, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and not line.startswith("#") and parts[2] == folder.rstrip("/") + "/":
                return parts[1]
    raise SystemExit("no model for the folder %s in %s" % (folder, FOLDERS))


def workbook(folder, title, identity, sheets, macros):
    names = ["Identification"] + [SHEET_NAMES.get(s, s) for s in sheets]
    pages = [identity_sheet(title, identity)] + [statement_sheet(folder, s, title) for s in sheets]
    notes = nt.read().get(model_of(folder), [])
    if notes:
        names.append("Notes de l'exercice")
        pages.append(notes_sheet(notes, title))
    main_type = ("application/vnd.ms-excel.sheet.macroEnabled.main+xml" if macros
                 else "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml")
    members = []
    types = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
             '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/xl/workbook.xml" ContentType="%s"/>'
             '<Override PartName="/xl/styles.xml" '
             'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>' % main_type]
    for i in range(len(pages)):
        types.append('<Override PartName="/xl/worksheets/sheet%d.xml" '
                     'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
                     % (i + 1))
    types.append("</Types>")
    members.append(("[Content_Types].xml", "".join(types)))
    members.append(("_rels/.rels",
                    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                    '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                    'Target="xl/workbook.xml"/></Relationships>' % (PKG_REL, REL)))
    book = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<workbook xmlns="%s" xmlns:r="%s"><sheets>' % (MAIN, REL)]
    rels = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Relationships xmlns="%s">' % PKG_REL]
    for i, name in enumerate(names):
        book.append('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (escape(name), i + 1, i + 1))
        rels.append('<Relationship Id="rId%d" Type="%s/worksheet" Target="worksheets/sheet%d.xml"/>'
                    % (i + 1, REL, i + 1))
    book.append('</sheets></workbook>')
    rels.append('<Relationship Id="rId%d" Type="%s/styles" Target="styles.xml"/></Relationships>'
                % (len(names) + 1, REL))
    members.append(("xl/workbook.xml", "".join(book)))
    members.append(("xl/_rels/workbook.xml.rels", "".join(rels)))
    members.append(("xl/styles.xml",
                    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                    '<styleSheet xmlns="%s"><fonts count="1"><font><sz val="10"/><name val="Arial"/></font></fonts>'
                    '<fills count="2"><fill><patternFill patternType="none"/></fill>'
                    '<fill><patternFill patternType="gray125"/></fill></fills>'
                    '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
                    '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
                    '<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
                    '<xf numFmtId="3" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>'
                    '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>'
                    '</styleSheet>' % MAIN))
    for i, page in enumerate(pages):
        members.append(("xl/worksheets/sheet%d.xml" % (i + 1), page.xml()))
    data = io.BytesIO()
    with zipfile.ZipFile(data, "w") as archive:
        for name, text in members:
            info = zipfile.ZipInfo(name, DATE)
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, text.encode("utf-8"))
    return data.getvalue()


def outputs():
    with open(DESCRIPTION, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            folder, mode, title, identity, sheets = [part.strip() for part in line.split("|")]
            mode = int(mode)
            name = "liasse%d%s" % (mode, ".xlsm" if mode == 2 else ".xlsx")
            yield (os.path.join(RES, folder, name),
                   workbook(folder, title, identity, sheets.split(), mode == 2))


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, data in outputs():
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                stale.append(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if stale:
        print("Not up to date (run tools/make_liasse_workbooks.py):\n  " + "\n  ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
