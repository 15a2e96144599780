#!/usr/bin/env python3
"""Writes the per-system resources of share/davove-res from the chart lists.

For every accounting model it writes <folder>/template.xml (the empty document
a new book starts from, with the whole chart of accounts of its plan) and
<folder>/conf.xml (the SIG cascade, the accounts the statements need, the blank
notes instance and the statement-rule sections), and it writes FOLDERS.txt,
the folder of each model for the catalogue.

    python3 tools/gen_davove_res.py          write the files
    python3 tools/gen_davove_res.py --check  exit 1 when a file is out of date
"""

import argparse
import pathlib
import sys
from xml.sax.saxutils import quoteattr

ROOT = pathlib.Path(__file__).resolve().parent.parent
CHARTS = ROOT / "tools" / "charts"
RES = ROOT / "share" / "davove-res"

# Result accounts of the SIG cascade. Each article closes the accounts whose
# number starts with one of its prefixes into its result account, and is
# posted before the next one reads its balances: an article that lists the
# result account of an earlier one carries that balance down the cascade.
# "13" becomes 131 (profit) or 139 (loss) by the side of the net balance.
# The intermediate accounts 132-138 end at zero; only 131 or 139 keeps the
# year's result.
SIG_SYSCOHADA = [
    ("132", "Marge commerciale", ["601", "6031", "701"]),
    # 601, 6031 and 701 are already closed: 60 and 70 take what is left.
    ("133", "Valeur ajoutée",
     ["132", "60", "61", "62", "63", "64", "65",
      "70", "71", "72", "73", "75", "781"]),
    ("134", "Excédent brut d'exploitation", ["133", "66"]),
    ("135", "Résultat d'exploitation",
     ["134", "681", "691", "791", "798", "799"]),
    ("136", "Résultat financier",
     ["67", "687", "697", "77", "787", "797"]),
    # 6 and 7 close whatever the user added outside the prefixes above
    # (a 688 under 68, say); the official accounts are zero by now.
    ("137", "Résultat des activités ordinaires", ["135", "136", "6", "7"]),
    ("138", "Résultat hors activités ordinaires",
     ["81", "82", "83", "84", "85", "86", "88"]),
    # 8 closes the participation (87) and the income tax (89), and any
    # account added under class 8 outside 81-89.
    ("13", "Résultat net", ["137", "138", "8"]),
]

# Non-profit entities: contributions, gifts and bequests (74) count in the
# value added like the operating grants; the transfers to and from the funds
# set aside (695, 795) are operating items.
SIG_SYCEBNL = [
    ("132", "Marge commerciale", ["601", "6031", "701"]),
    ("133", "Valeur ajoutée",
     ["132", "60", "61", "62", "63", "64", "65",
      "70", "71", "72", "73", "74", "75", "781"]),
    ("134", "Excédent brut d'exploitation", ["133", "66"]),
    ("135", "Résultat d'exploitation",
     ["134", "681", "691", "695", "791", "795", "798", "799"]),
    ("136", "Résultat financier",
     ["67", "687", "697", "77", "787", "797"]),
    ("137", "Résultat des activités ordinaires", ["135", "136", "6", "7"]),
    ("138", "Résultat hors activités ordinaires",
     ["81", "82", "83", "84", "85", "86", "88"]),
    ("13", "Résultat net", ["137", "138", "8"]),
]

# Accounts a balance-sheet or income-statement line reads apart from its
# two-digit account; with the two-digit accounts of classes 1 to 8, the
# result accounts and the SIG prefixes they make the protected list.
STATEMENT_SYSCOHADA = [
    "101", "102", "103", "104", "105", "106", "109",
    "111", "112", "113", "118", "121", "129",
    "211", "212", "213", "214", "215", "216", "217", "218", "219",
    "251", "252", "409", "419", "478", "479",
    "481", "482", "484", "485", "488", "499", "4998",
    "561", "564", "565", "566", "599",
    "602", "604", "605", "608", "6032", "6033",
    "702", "703", "704", "705", "706", "707",
]
STATEMENT_SYCEBNL = [
    "101", "102", "103", "106", "109",
    "111", "112", "118", "121", "129",
    "151", "152", "153", "154", "158",
    "211", "212", "213", "214", "215", "216", "217", "218", "219",
    "251", "252", "409", "419", "478", "479",
    "481", "482", "484", "485", "488", "499", "4998",
    "561", "564", "565", "566", "599",
    "602", "604", "605", "608", "6032", "6033",
    "702", "703", "704", "705", "706", "707",
    "741", "742", "743", "744", "745", "746", "748",
]

# plan code, model code, folder under davove-res, chart list, SIG, statements
MODELS = [
    ("SYSCOHADA2017_CG", "SYSCOHADA2017_SN", "syscohada2017/sn/",
     "syscohada2017.txt", SIG_SYSCOHADA, STATEMENT_SYSCOHADA),
    ("SYSCOHADA2017_CG", "SYSCOHADA2017_SMT", "syscohada2017/smt/",
     "syscohada2017.txt", SIG_SYSCOHADA, STATEMENT_SYSCOHADA),
    ("SYCEBNL_CG", "SYCEBNL_AOP", "sycebnl/aop/",
     "sycebnl.txt", SIG_SYCEBNL, STATEMENT_SYCEBNL),
    ("SYCEBNL_CG", "SYCEBNL_PDA", "sycebnl/pda/",
     "sycebnl.txt", SIG_SYCEBNL, STATEMENT_SYCEBNL),
    # The system of documents written before the 2017 revision.
    ("SYSCOHADA_CG", "SYSCOHADA_SN", "syscohada/sn/",
     "syscohada.txt", SIG_SYSCOHADA, STATEMENT_SYSCOHADA),
]

JOURNALS = ["Achats", "Ventes", "Banque", "Caisse",
            "Opérations diverses", "À-nouveaux"]

STATEMENT_SECTIONS = ["references", "immobilisations", "amortissements",
                      "pmvalues", "provisions"]


class ChartError(Exception):
    pass


def read_chart(name, seen=()):
    """Returns {number: title} for a chart list, following its @base."""
    if name in seen:
        raise ChartError(f"{name}: circular @base")
    path = CHARTS / name
    accounts = {}
    overlay = False
    for lineno, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        where = f"{path.name}:{lineno}"
        if not line or line.startswith("#"):
            continue
        if line.startswith("@base "):
            if accounts or overlay:
                raise ChartError(f"{where}: @base must come first")
            accounts = read_chart(line.split(None, 1)[1], seen + (name,))
            overlay = True
            continue
        if line.startswith("-"):
            num = line[1:]
            if not overlay or num not in accounts:
                raise ChartError(f"{where}: nothing to remove at {num}")
            for n in [n for n in accounts if n.startswith(num)]:
                del accounts[n]
            continue
        num, _, title = line.partition(" ")
        title = title.strip()
        if not num.isdigit() or not title:
            raise ChartError(f"{where}: expected a number and a title")
        if num in accounts and not overlay:
            raise ChartError(f"{where}: {num} listed twice")
        accounts[num] = title
    for num in accounts:
        if len(num) > 1 and num[:-1] not in accounts:
            raise ChartError(f"{name}: {num} has no parent {num[:-1]}")
    return accounts


def attrs(*pairs):
    return "".join(f" {k}={quoteattr(v)}" for k, v in pairs)


def chart_lines(accounts, indent):
    """The plan_comptable element: children follow their parent, in number order."""
    children = {}
    for num in sorted(accounts):
        children.setdefault(num[:-1], []).append(num)
    out = [" " * indent + "<plan_comptable>"]

    def walk(num, depth):
        pad = " " * (indent + 2 * depth)
        kids = children.get(num, [])
        head = f"{pad}<compt{attrs(('num', num), ('nom', accounts[num]))}"
        if not kids:
            out.append(head + "/>")
            return
        out.append(head + ">")
        for kid in kids:
            walk(kid, depth + 1)
        out.append(f"{pad}</compt>")

    for top in children.get("", []):
        walk(top, 1)
    out.append(" " * indent + "</plan_comptable>")
    return out


def template_xml(plan, model, accounts):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<talliro>"]
    lines.append("  <exercice" + attrs(
        ("plan", plan), ("model", model), ("designation_entreprise", ""),
        ("addresse", ""), ("numero_identification", ""),
        ("precision_decimale", "2")) + ">")
    lines += chart_lines(accounts, 4)
    lines.append("    <livre_journal>")
    for name in JOURNALS:
        lines.append("      <journal_auxiliaire" + attrs(
            ("budget", "false"), ("id", ""), ("deleted", "false"),
            ("nom", name), ("special_type", "")) + "/>")
    lines.append("    </livre_journal>")
    lines.append("    <balances/>")
    lines.append("  </exercice>")
    lines.append("</talliro>")
    return "\n".join(lines) + "\n"


def protected_accounts(accounts, sig, statement):
    wanted = {n for n in accounts if len(n) == 2 and n[0] in "12345678"}
    wanted |= {n for n in accounts if n.startswith("13") and len(n) == 3}
    for num, _, prefixes in sig:
        wanted |= {p for p in prefixes if len(p) >= 3}
    wanted |= set(statement)
    missing = sorted(n for n in wanted if n not in accounts)
    if missing:
        raise ChartError(f"protected accounts not in the chart: {missing}")
    # An entry protects every account its number starts with (521 protects
    # 5, 52 and 521), so an entry covered by a longer one adds nothing.
    return sorted(n for n in wanted
                  if not any(o != n and o.startswith(n) for o in wanted))


def conf_xml(model, accounts, sig, statement):
    for num, _, prefixes in sig:
        for n in ([num] if num != "13" else ["131", "139"]) + prefixes:
            if n not in accounts:
                raise ChartError(f"{model}: SIG account {n} not in the chart")
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<configuration>",
             f"  <{model}>", "    <sig>"]
    for num, ref, prefixes in sig:
        lines.append("      <article" + attrs(("num", num), ("ref", ref)) + ">")
        lines += [f"        <solde{attrs(('num', p))}/>" for p in prefixes]
        lines.append("      </article>")
    lines.append("    </sig>")
    lines.append("    <suppression_interdite>")
    lines += [f"      <compt{attrs(('num', n))}/>"
              for n in protected_accounts(accounts, sig, statement)]
    lines.append("    </suppression_interdite>")
    # Blank notes of one fiscal year; the dates go on fird/exercice when an
    # instance is made from it.
    lines += ["    <instance>", "      <fird>", "        <exercice/>",
              "      </fird>", "    </instance>"]
    lines += [f"    <{s}/>" for s in STATEMENT_SECTIONS]
    lines += [f"  </{model}>", "</configuration>"]
    return "\n".join(lines) + "\n"


def folders_txt():
    lines = ["# Resource folder of each accounting model under davove-res, to be",
             "# written as the src attribute of the model in config.xml.",
             "# Columns: plan code, model code, folder. Written by",
             "# tools/gen_davove_res.py."]
    lines += [f"{plan} {model} {folder}" for plan, model, folder, *_ in MODELS]
    return "\n".join(lines) + "\n"


def outputs():
    files = {RES / "FOLDERS.txt": folders_txt()}
    charts = {}
    for plan, model, folder, chart, sig, statement in MODELS:
        if chart not in charts:
            charts[chart] = read_chart(chart)
        accounts = charts[chart]
        files[RES / folder / "template.xml"] = template_xml(plan, model, accounts)
        files[RES / folder / "conf.xml"] = conf_xml(model, accounts, sig, statement)
    return files, charts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="report files that differ from what would be written")
    args = parser.parse_args()
    try:
        files, charts = outputs()
    except ChartError as err:
        print(f"error: {err}", file=sys.stderr)
        return 2
    stale = []
    for path, text in files.items():
        current = path.read_text(encoding="utf-8") if path.exists() else None
        if current == text:
            continue
        if args.check:
            stale.append(path)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
        print(f"wrote {path.relative_to(ROOT)}")
    for chart, accounts in charts.items():
        print(f"{chart}: {len(accounts)} accounts")
    if stale:
        for path in stale:
            print(f"out of date: {path.relative_to(ROOT)}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
