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
    # 100 MB of blanks in the text, deflated a thousand to one.
    bomb = "<talliro>" + " " * (100 << 20) + "</talliro>"
    write("zip-bomb.talx", archive([("mirel.xml", bomb)]))
    write("zip-bomb-zip64.talx", zip64_archive(bomb, len(bomb)))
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


if __name__ == "__main__":
    main()
