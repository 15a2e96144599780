#!/usr/bin/env python3
"""Builds the user manual (PDF) from its text source.

Usage: build_manual.py SOURCE.txt IMAGE_DIR OUTPUT.pdf

Source format, one block per paragraph (blocks are separated by blank lines):
  # Title           a chapter (new page, listed in the table of contents)
  ## Title          a section (listed in the table of contents)
  - item            bullet items (one per line)
  ! file.png | caption   a picture from IMAGE_DIR; a missing one is drawn as
                    a frame with a note, so the manual always builds
  > text            a note in a box (used for the sections still to write)
  anything else     a paragraph; **bold** and *italic* are kept
The first block "% title" and "%% subtitle" make the title page.

The output is reproducible: same source and pictures, same bytes.
"""
import html
import os
import re
import sys

from reportlab import rl_config

rl_config.invariant = 1

from reportlab.lib import colors  # noqa: E402
from reportlab.lib.enums import TA_CENTER  # noqa: E402
from reportlab.lib.pagesizes import A4  # noqa: E402
from reportlab.lib.styles import ParagraphStyle, getSampleStyleSheet  # noqa: E402
from reportlab.lib.units import cm  # noqa: E402
from reportlab.platypus import (  # noqa: E402
    BaseDocTemplate, Flowable, Frame, Image, KeepTogether, ListFlowable, ListItem, PageBreak,
    PageTemplate, Paragraph, Spacer, Table, TableStyle)
from reportlab.platypus.tableofcontents import TableOfContents  # noqa: E402

STYLES = getSampleStyleSheet()
BODY = ParagraphStyle("body", parent=STYLES["BodyText"], fontName="Helvetica", fontSize=10.5,
                      leading=14.5, spaceAfter=6)
H1 = ParagraphStyle("h1", parent=STYLES["Heading1"], fontName="Helvetica-Bold", fontSize=20,
                    leading=24, spaceAfter=14, textColor=colors.HexColor("#1F3A5F"))
H2 = ParagraphStyle("h2", parent=STYLES["Heading2"], fontName="Helvetica-Bold", fontSize=13.5,
                    leading=17, spaceBefore=10, spaceAfter=6, textColor=colors.HexColor("#1F3A5F"))
CAPTION = ParagraphStyle("caption", parent=BODY, fontName="Helvetica-Oblique", fontSize=9,
                         alignment=TA_CENTER, textColor=colors.HexColor("#555555"))
NOTE = ParagraphStyle("note", parent=BODY, fontSize=10, textColor=colors.HexColor("#6B4E00"))
TITLE = ParagraphStyle("title", parent=H1, fontSize=30, leading=36, alignment=TA_CENTER)
SUBTITLE = ParagraphStyle("subtitle", parent=BODY, fontSize=14, leading=20, alignment=TA_CENTER)

PAGE_WIDTH, PAGE_HEIGHT = A4
MARGIN = 2.2 * cm
TEXT_WIDTH = PAGE_WIDTH - 2 * MARGIN


def inline(text):
    """Escapes the text and keeps **bold** and *italic*."""
    text = html.escape(text, quote=False)
    text = re.sub(r"\*\*(.+?)\*\*", r"<b>\1</b>", text)
    text = re.sub(r"\*(.+?)\*", r"<i>\1</i>", text)
    return text


class Placeholder(Flowable):
    """A frame where a picture is missing, with a note saying which."""

    def __init__(self, name, width, height):
        super().__init__()
        self.name, self.width, self.height = name, width, height

    def draw(self):
        canvas = self.canv
        canvas.setStrokeColor(colors.grey)
        canvas.setDash(4, 3)
        canvas.rect(0, 0, self.width, self.height)
        canvas.setFont("Helvetica-Oblique", 10)
        canvas.setFillColor(colors.grey)
        canvas.drawCentredString(self.width / 2, self.height / 2,
                                 "Image absente lors de la construction : " + self.name)


class Manual(BaseDocTemplate):
    def __init__(self, path, title):
        super().__init__(path, pagesize=A4, leftMargin=MARGIN, rightMargin=MARGIN,
                         topMargin=MARGIN, bottomMargin=MARGIN, title=title,
                         author="", subject="Manuel de l'utilisateur", creator="build_manual.py")
        frame = Frame(MARGIN, MARGIN, TEXT_WIDTH, PAGE_HEIGHT - 2 * MARGIN, id="body")
        self.addPageTemplates([PageTemplate(id="page", frames=[frame], onPage=self.footer)])
        self.manual_title = title

    def beforeDocument(self):
        self.headings = 0   # each pass numbers the headings alike

    def footer(self, canvas, doc):
        if doc.page == 1:
            return
        canvas.saveState()
        canvas.setFont("Helvetica", 8.5)
        canvas.setFillColor(colors.grey)
        canvas.drawString(MARGIN, MARGIN / 2, self.manual_title)
        canvas.drawRightString(PAGE_WIDTH - MARGIN, MARGIN / 2, "Page %d" % doc.page)
        canvas.restoreState()

    def afterFlowable(self, flowable):
        if isinstance(flowable, Paragraph) and flowable.style.name in ("h1", "h2"):
            level = 0 if flowable.style.name == "h1" else 1
            text = flowable.getPlainText()
            self.headings += 1
            key = "h%d" % self.headings
            self.canv.bookmarkPage(key)
            self.canv.addOutlineEntry(text, key, level=level, closed=level > 0)
            self.notify("TOCEntry", (level, text, self.page, key))


def picture(image_dir, name, caption):
    path = os.path.join(image_dir, name)
    max_width, max_height = TEXT_WIDTH, 11 * cm
    if os.path.isfile(path):
        image = Image(path)
        scale = min(max_width / image.imageWidth, max_height / image.imageHeight, 1.0)
        image.drawWidth = image.imageWidth * scale
        image.drawHeight = image.imageHeight * scale
        shown = image
    else:
        shown = Placeholder(name, max_width, 4 * cm)
    parts = [Spacer(1, 4), shown]
    if caption:
        parts.append(Paragraph(inline(caption), CAPTION))
    parts.append(Spacer(1, 6))
    return KeepTogether(parts)


def note(text):
    table = Table([[Paragraph(inline(text), NOTE)]], colWidths=[TEXT_WIDTH])
    table.setStyle(TableStyle([
        ("BOX", (0, 0), (-1, -1), 0.8, colors.HexColor("#C9A227")),
        ("BACKGROUND", (0, 0), (-1, -1), colors.HexColor("#FFF8E1")),
        ("LEFTPADDING", (0, 0), (-1, -1), 8), ("RIGHTPADDING", (0, 0), (-1, -1), 8),
        ("TOPPADDING", (0, 0), (-1, -1), 6), ("BOTTOMPADDING", (0, 0), (-1, -1), 6),
    ]))
    return KeepTogether([Spacer(1, 4), table, Spacer(1, 8)])


def blocks(text):
    block = []
    for line in text.splitlines():
        if line.strip():
            block.append(line.rstrip())
        elif block:
            yield block
            block = []
    if block:
        yield block


def story(source, image_dir):
    title, subtitle, body = "Manuel", "", []
    first_chapter = True
    for block in blocks(source):
        head = block[0]
        if head.startswith("%% "):
            subtitle = head[3:]
        elif head.startswith("% "):
            title = head[2:]
        elif head.startswith("## "):
            body.append(Paragraph(inline(head[3:]), H2))
        elif head.startswith("# "):
            if not first_chapter:
                body.append(PageBreak())
            first_chapter = False
            body.append(Paragraph(inline(head[2:]), H1))
        elif head.startswith("- "):
            items = [ListItem(Paragraph(inline(line[2:]), BODY), leftIndent=14) for line in block]
            body.append(ListFlowable(items, bulletType="bullet", start="\u2022", leftIndent=14))
        elif head.startswith("! "):
            name, _, caption = head[2:].partition("|")
            body.append(picture(image_dir, name.strip(), caption.strip()))
        elif head.startswith("> "):
            body.append(note(" ".join(line[2:] if line.startswith("> ") else line for line in block)))
        else:
            body.append(Paragraph(inline(" ".join(block)), BODY))
    return title, subtitle, body


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    source_path, image_dir, output = argv[1:]
    with open(source_path, encoding="utf-8") as source:
        title, subtitle, body = story(source.read(), image_dir)
    toc = TableOfContents()
    toc.levelStyles = [
        ParagraphStyle("toc1", parent=BODY, fontName="Helvetica-Bold", fontSize=11, leftIndent=0,
                       firstLineIndent=0, spaceBefore=4),
        ParagraphStyle("toc2", parent=BODY, fontSize=10, leftIndent=18, firstLineIndent=0, spaceAfter=1),
    ]
    front = [Spacer(1, 7 * cm), Paragraph(inline(title), TITLE), Spacer(1, 0.6 * cm),
             Paragraph(inline(subtitle), SUBTITLE), PageBreak(),
             Paragraph("Table des matières", ParagraphStyle("tochead", parent=H1)), toc, PageBreak()]
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    partial = output + ".part"
    Manual(partial, title).multiBuild(front + body)
    os.replace(partial, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
