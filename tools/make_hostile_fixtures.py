#!/usr/bin/env python3
"""Writes the small damaged and hostile documents of tests/data/hostile/.

Run from the repository root: python3 tools/make_hostile_fixtures.py
The files are kept in the repository; this says how each was made.
"""
import base64
import io
import os
import struct
import zlib
import zipfile

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "hostile")

BOOK = (
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<talliro>\n'
    '  <exercice plan="SYSCOHADA2017_CG" model="SYSCOHADA2017_SN" date_cloture="2024-12-31 00:00:00:000">\n'
    '    <livre_journal>\n'
    '      <journal_auxiliaire nom="Achats" budget="false" deleted="false" id="">\n'
    '        <article code="A1" libelle="Fournitures" lettrage="" deleted="false" recordDate="2024-01-10 00:00:00:000" valueDate="2024-01-10 00:00:00:000" validated="false" expanded="false">\n'
    '          <mouvement label="" reference="" lettrage="" echeance="" type="debit" number="601" deleted="false" value="100"/>\n'
    '          <mouvement label="" reference="" lettrage="" echeance="" type="credit" number="401" deleted="false" value="100"/>\n'
    '        </article>\n'
    '      </journal_auxiliaire>\n'
    '    </livre_journal>\n'
    '  </exercice>\n'
    '</talliro>\n'
)


def write(name, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def archive(members, method=zipfile.ZIP_DEFLATED):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", method) as z:
        for name, data in members:
            z.writestr(zipfile.ZipInfo(name, (2024, 1, 1, 0, 0, 0)), data, compress_type=method)
    return out.getvalue()


def zip64_archive(text, declared):
    """One deflated member "mirel.xml" in zip64 form, declaring `declared` unpacked bytes."""
    data = text.encode("utf-8")
    packer = zlib.compressobj(6, zlib.DEFLATED, -15)
    packed = packer.compress(data) + packer.flush()
    crc = zlib.crc32(data)
    name = b"mirel.xml"
    extra = struct.pack("<HHQQ", 1, 16, declared, len(packed))
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 45, 0, 8, 0, 0x5821, crc, 0xFFFFFFFF, 0xFFFFFFFF,
                        len(name), len(extra)) + name + extra
    central_extra = struct.pack("<HHQQQ", 1, 24, declared, len(packed), 0)
    central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 45, 45, 0, 8, 0, 0x5821, crc, 0xFFFFFFFF,
                          0xFFFFFFFF, len(name), len(central_extra), 0, 0, 0, 0, 0xFFFFFFFF) + name + central_extra
    at = len(local) + len(packed)
    end64 = struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, 1, 1, len(central), at)
    locator = struct.pack("<IIQI", 0x07064B50, 0, at + len(central), 1)
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    return local + packed + central + end64 + locator + end


def main():
    os.makedirs(OUT, exist_ok=True)
    # A zip64 archive declaring an unpacked member of 2^62 bytes.
    write("zip64-huge-size.talx", zip64_archive(BOOK, 1 << 62))
    # 10 MB of blanks in the text, deflated a thousand to one: declared, and
    # declared as a thousand bytes (only inflating tells its size).
    bomb = "<talliro>" + " " * (10 << 20) + "</talliro>"
    write("zip-bomb.talx", archive([("mirel.xml", bomb)]))
    write("zip-bomb-zip64.talx", zip64_archive(bomb, len(bomb)))
    write("zip-bomb-understated.talx", zip64_archive(bomb, 1000))
    write("zip64.talx", zip64_archive(BOOK, len(BOOK)))
    # Two members of the same name: which book is it?
    write("two-members.talx", archive([("mirel.xml", BOOK), ("MIREL.XML", BOOK.replace("100", "900"))]))
    write("unexpected-member.talx", archive([("mirel.xml", BOOK), ("lisezmoi.txt", "bonjour")]))
    write("no-member.talx", archive([("autre.xml", BOOK)]))
    write("truncated.talx", archive([("mirel.xml", BOOK)])[:-40])
    # What mail and editors do to a Base64 file.
    b64 = base64.b64encode(BOOK.encode("utf-8")).decode("ascii")
    write("final-newline.tal", b64 + "\n")
    write("crlf-76-columns.tal", base64.encodebytes(BOOK.encode("utf-8")).decode("ascii").replace("\n", "\r\n"))
    write("not-base64.tal", b64[:10] + "*" + b64[11:])

    # Entries the program cannot fully read: kept as written, and reported.
    write("unreadable-dates.xml", journal(
        entry("D1", "Trente février", record="2025-02-30 00:00:00:000")
        + entry("D2", "Date à la française", value="20/05/2025")
        + entry("D3", "Chiffres seuls", value="2025-5-20")
        + entry("OK", "Lisible")))
    write("unreadable-sides.xml", journal(
        entry("S1", "Variantes", sides=("Credit", "DÉBIT"))
        + entry("S2", "Accents", sides=("débit", "crédit"))
        + entry("S3", "Sens vide", sides=("debit", ""))
        + entry("S4", "Sens inconnu", sides=("avoir", "credit"))))
    write("unknown-content.xml", journal(
        entry("U1", "Inconnus", extra=' origine="import" note="à revoir"',
              line_extra=' poste="12"', line_child="<commentaire auteur=\"ab\">vu</commentaire>",
              children="<note>texte</note><pieces><b>gras</b></pieces>")))
    write("misspelt-lines.xml", journal(
        entry("M1", "Lignes sous un nom mal écrit",
              children='<mouvements><mouvement label="" reference="" lettrage="" echeance="" type="debit" '
                       'number="601" deleted="false" value="5"/></mouvements>')))
    write("lines-and-versions.xml", journal(
        entry("V1", "Lignes et versions",
              children='<version number="1" code="V1" libelle="ancienne" recordDate="2024-01-01">'
                       '<mouvement type="debit" number="601" value="7"/>'
                       '<mouvement type="credit" number="401" value="7"/></version>')))
    write("deleted-in-capitals.xml", journal(
        entry("X1", "Effacée", deleted="TRUE")
        + entry("X2", "Ligne effacée", line_deleted="TRUE")))
    # Limits: nesting and attributes.
    deep = "<talliro>" + "<a>" * 150000 + "</a>" * 150000 + "</talliro>"
    write("deep-nesting.talx", archive([("mirel.xml", deep)]))
    many = "<talliro><exercice " + " ".join('a%d="%d"' % (i, i) for i in range(5000)) + "/></talliro>"
    write("many-attributes.talx", archive([("mirel.xml", many)]))
    # 17 MB of blanks in one value, past what a tag may hold (16 MB): the archive
    # is refused, by its line, without waiting for the end of the tag.
    write("blanks-in-a-value.talx",
          archive([("mirel.xml", BOOK.replace('libelle="Fournitures', 'libelle="Fournitures' + " " * (17 << 20)))]))
    # A byte order mark inside a name: not a name character.
    write("bom-in-name.xml", BOOK.replace('lettrage=""', 'lett\ufeffrage=""', 1))


def entry(code, description, record="2024-01-10 00:00:00:000", value="2024-01-10 00:00:00:000",
          sides=("debit", "credit"), deleted="false", line_deleted="false", extra="", line_extra="",
          line_child="", children=""):
    lines = ""
    for i, side in enumerate(sides):
        number = "601" if i == 0 else "401"
        attributes = ('label="" reference="" lettrage="" echeance="" type="%s" number="%s" deleted="%s" '
                      'value="100"%s' % (side, number, line_deleted if i == 1 else "false",
                                         line_extra if i == 0 else ""))
        if i == 0 and line_child:
            lines += "<mouvement %s>%s</mouvement>" % (attributes, line_child)
        else:
            lines += "<mouvement %s/>" % attributes
    return ('<article code="%s" libelle="%s" lettrage="" deleted="%s" recordDate="%s" valueDate="%s" '
            'validated="false" expanded="false"%s>%s%s</article>'
            % (code, description, deleted, record, value, extra, lines, children))


def journal(entries):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<talliro><exercice><livre_journal>'
            '<journal_auxiliaire nom="Achats" budget="false" deleted="false" id="">' + entries
            + "</journal_auxiliaire></livre_journal></exercice></talliro>\n")


if __name__ == "__main__":
    main()
