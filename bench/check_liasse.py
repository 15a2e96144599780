#!/usr/bin/env python3
"""The statements workbook of a generated book, read as a reader of stored
values reads it (openpyxl, data_only): every figure cell holds a number, the
figures those that `tal_bench statements` prints for the same book, the
enterprise's cells texts, for the system's own workbook and a country's.

    check_liasse.py TAL_BENCH SOURCE_DIR
"""
import os
import subprocess
import sys

import openpyxl

# The columns of a statement line and the year and value of `statements` they show.
COLUMNS = {"brut": (0, "gross"), "amort": (0, "depreciation"), "net": (0, "net"), "old": (1, "net")}


def run(*args):
    subprocess.run(list(args), check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def printed_statements(bench, book):
    """{(ref, year): {"gross", "depreciation", "net"}}, the first line of a name."""
    out = subprocess.run([bench, "statements", book], check=True, capture_output=True, text=True).stdout
    lines = {}
    for line in out.splitlines():
        parts = line.split(";")
        if len(parts) != 5 or not parts[1].isdigit():
            continue
        key = (parts[0].lower(), int(parts[1]))
        if key not in lines:
            lines[key] = dict(zip(("gross", "depreciation", "net"), map(float, parts[2:])))
    return lines


def template_keys(path):
    """{(sheet, cell): placeholder} of the template's formula cells."""
    keys = {}
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        for row in sheet.iter_rows():
            for cell in row:
                if isinstance(cell.value, str) and cell.value.startswith("="):
                    keys[(sheet.title, cell.coordinate)] = cell.value[1:]
    return keys


def check(bench, book, template, out, country, statements):
    run(bench, "liasse", book, out, *([country] if country else []))
    written = openpyxl.load_workbook(out, data_only=True)
    failures = []
    figures = 0
    numbers_on_balance_sheet = 0
    for (sheet, coordinate), key in template_keys(template).items():
        value = written[sheet][coordinate].value
        where = "%s %s!%s %s = %r" % (os.path.basename(out), sheet, coordinate, key, value)
        if key in ("TALNAME", "TALADDRESS", "TALCLOTURE"):
            want = {"TALNAME": "Société d'essai", "TALADDRESS": "Dakar", "TALCLOTURE": "31/12/2024"}[key]
            if value != want:
                failures.append(where + ", expected the text %r" % want)
            continue
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            failures.append(where + ", expected a number")
            continue
        if key == "TALYEAR":
            if value != 2024:
                failures.append(where + ", expected 2024")
            continue
        if sheet == "Bilan":
            numbers_on_balance_sheet += 1
        ref, column = key.strip("_").split(".")
        if column not in COLUMNS or (ref, 0) not in statements:
            continue  # an annex's figure
        year, printed = COLUMNS[column]
        line = statements.get((ref, year))
        want = abs(line[printed]) if line else 0.0
        # The workbook shows each figure on its side: the amounts agree.
        if abs(abs(value) - want) > 0.005:
            failures.append(where + ", statements print %s" % want)
        figures += 1
    if numbers_on_balance_sheet == 0:
        failures.append("%s: no number on the balance sheet" % out)
    if figures < 100:
        failures.append("%s: only %d figures compared" % (out, figures))
    print("%s: %d figures equal to the statements', %d numbers on the balance sheet"
          % (os.path.basename(out), figures, numbers_on_balance_sheet))
    return failures


def main():
    bench, source = sys.argv[1], sys.argv[2]
    book = "bench-liasse.talx"
    run(bench, "generate", "400", "11", book)
    statements = printed_statements(bench, book)
    if not statements.get(("bz", 0), {}).get("net"):
        print("the statements print no balance-sheet total")
        return 1
    folder = os.path.join(source, "share", "davove-res", "syscohada2017", "sn")
    failures = []
    for template, out, country in (("liasse1.xlsx", "bench-liasse.xlsx", None),
                                   ("liasse4.xlsx", "bench-liasse-ci.xlsx", "CI")):
        failures += check(bench, book, os.path.join(folder, template), out, country, statements)
    for failure in failures[:40]:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
