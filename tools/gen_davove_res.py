#!/usr/bin/env python3
"""Writes the per-system resources of share/davove-res from the chart lists.

For every accounting model it writes <folder>/template.xml (the empty document
a new book starts from: the whole chart of accounts of its plan, the journals
that fit the system, whole-franc amounts), <folder>/conf.xml (the SIG
closing, the accounts the statements read, the blank notes instance with the
notes of tools/notes.txt and the
statement-rule sections) and the statement sheets <folder>/reports/*.html.twig
(from tools/statements/, see tools/statements.py), and it writes FOLDERS.txt,
the folder of each model for the catalogue.

    python3 tools/gen_davove_res.py          write the files
    python3 tools/gen_davove_res.py --check  exit 1 when a file is out of date
"""

import argparse
import pathlib
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import quoteattr

import notes as nt
import statements as st

ROOT = pathlib.Path(__file__).resolve().parent.parent
CHARTS = ROOT / "tools" / "charts"
STATEMENT_SOURCES = ROOT / "tools" / "statements"
RES = ROOT / "share" / "davove-res"
CATALOGUE = ROOT / "share" / "config.xml"

# SIG closing. Each article closes the accounts whose number starts with one of
# its prefixes into its result account, and is posted before the next one reads
# its balances: an article that lists the result account of an earlier one
# carries that balance down the cascade. "13" becomes 131 (profit) or 139
# (loss) by the side of the net balance. The prefixes of one article must not
# overlap, since an account matched twice is closed twice.

# Revised SYSCOHADA, normal system: the soldes of the income statement
# (XA marge commerciale ... XI résultat net) in the accounts 132 to 138, which
# end at zero; only 131 or 139 keeps the year's result.
SIG_SYSCOHADA2017 = [
    ("132", "Marge commerciale", ["601", "6031", "701"]),
    # 601, 6031 and 701 are already closed: 60 and 70 take what is left.
    ("133", "Valeur ajoutée",
     ["132", "60", "61", "62", "63", "64", "65",
      "70", "71", "72", "73", "75", "781"]),
    ("134", "Excédent brut d'exploitation", ["133", "66"]),
    ("135", "Résultat d'exploitation",
     ["134", "681", "691", "791", "798", "799"]),
    ("136", "Résultat financier", ["67", "697", "77", "787", "797"]),
    # 6 and 7 close whatever the user added outside the prefixes above
    # (a 688 under 68, say); the official accounts are zero by now.
    ("137", "Résultat des activités ordinaires", ["135", "136", "6", "7"]),
    ("138", "Résultat hors activités ordinaires",
     ["81", "82", "83", "84", "85", "86", "88"]),
    # 8 closes the participation (87) and the income tax (89), and any
    # account added under class 8 outside 81-89.
    ("13", "Résultat net", ["137", "138", "8"]),
]

# The former plan had 687, financial depreciation, in the financial result.
SIG_SYSCOHADA2001 = [
    (num, ref, prefixes + ["687"] if num == "136" else prefixes)
    for num, ref, prefixes in SIG_SYSCOHADA2017
]


def sig_in_one_entry(ref):
    """One closing entry into 131 or 139: the plans of these systems have no
    account for an intermediate balance, so the result is closed at once,
    products (class 7) first, then charges (6), then the other charges and
    products (8), as the statement reads them."""
    return [("13", ref, ["7", "6", "8"])]


# Accounts each model's statements read, statement line by line (the line's
# code, then the accounts of its columns, "sauf" accounts included, since the
# line reads them apart). With the SIG's accounts they make the protected list,
# which keeps the user from deleting an account the statements need.
STATEMENTS_SYSCOHADA2017_SN = """
# Bilan, actif: gross, then depreciation and impairment.
AE 211 2181 2191 2811 2818 2911 2918 2919
AF 212 213 214 2193 2812 2813 2814 2912 2913 2914 2919
AG 215 216 2815 2816 2915 2916
AH 217 218 2181 2198 2817 2818 2917 2918 2919
AJ 22 282 292 2281
AK 231 232 233 237 2391 2831 2832 2833 2837 2931 2932 2933 2937 2939 2315 2325
AL 234 235 238 2392 2393 2394 2395 2398 2834 2835 2838 2934 2935 2938 2939
AM 24 245 2495 284 2845 294 2945 2949
AN 245 2495 2845 2945 2949
AP 251 252 2951 2952
AR 26 296
AS 27 297
BA 485 488 498
BB 31 32 33 34 35 36 37 38 39
BH 409 490
BI 41 419 491
BJ 185 42 43 44 45 46 47 478 492 493 494 495 496 497
BQ 50 590
BR 51 591
BS 52 53 54 55 57 581 582 592 593 594
BU 478
# Bilan, passif.
CA 101 102 103 104
CB 109
CD 105
CE 106
CF 111 112 113
CG 118
CH 121 129
CJ 130 131 139
CL 14
CM 15
DA 16 181 182 183 184
DB 17
DC 19
DH 481 482 484 4998
DI 419
DJ 40 409
DK 42 43 44
DM 185 45 46 47 479
DN 499 4998 599
DQ 564 565
DR 561 566 52 53
DV 479
# Compte de résultat.
TA 701
RA 601
RB 6031
TB 702 703 704
TC 705 706
TD 707
TE 73
TF 72
TG 71
TH 75
TI 781
RC 602
RD 6032
RE 604 605 608
RF 6033
RG 61
RH 62 63
RI 64
RJ 65
RK 66
TJ 791 798 799
RL 681 691
TK 77
TL 797
TM 787
RM 67
RN 697
TN 82
TO 84 86 88
RO 81
RP 83 85
RQ 87
RS 89
# Tableau des flux de trésorerie.
FA 681 691 697 85 791 797 798 799 86 81 654 82 754
FB 485 47818 47918
FD 414 4494 458 461 467 4752 2714 2766 47811 47911
FE 404 461 465 4726 481 482 4783 4793 4752
FF 251 4041 4046 4811 48161 48171 48181 4821 6541 811 281
FG 252 4042 4047 4812 48162 48172 48182 4822 6542 812 282 283 284 17 1984 106 154
FH 26 27 2714 2766 276 4813 4782 4792
FI 754 821 822 414 485 4856
FJ 826 27 2714 2766 4856
FK 101 102 1051 109 4613 467 4581 11 12 130 131
FL 14 799 4494 4582
FM 4619 103 104
FN 465
FO 161 162 1661 1662 4713 4784
FP 163 164 165 166 167 168 181 182 183 4784
FQ 16 17 181 182 183 4794
"""

STATEMENTS_SYSCOHADA2017_SMT = """
# Bilan, actif.
IMMOBILISATIONS 2 28 29
STOCKS 3 39
DEBITEURS 4 49 590 591 50 51
CAISSE 57
BANQUE 52 53 54 55 56 58
# Bilan, passif.
EXPLOITANT 10 103 104 11 12 14 15
RESULTAT 13 131 139
EMPRUNT 16 17 18 19
CREDITEURS 4 49 599
# Compte de résultat.
KA 70
KB 71 72 75 77 78 79 82 84 86 88
JA 60 603
JB 622
JC 66
JD 64 89
JE 67
JF 61 62 622 63 65 81 83 87
JG 68 69 85
"""

STATEMENTS_SYCEBNL_AOP = """
# Bilan, actif: gross, then depreciation and impairment.
AB 201 280 2901
AC 202 203 204 205 2902
AE 212 213 214 2193 2812 2813 2814 2912 2913 2919
AF 218 2198 2818 2918 2919
AG 251
AI 22 282 292
AJ 231 232 233 2391 2392 2393 2396 2831 2832 2833 2931 2932 2933 2939
AK 234 235 238 2394 2395 2398 2834 2835 2838 2934 2935 2938 2939
AL 24 245 2495 284 2845 294 2945 2949
AM 245 2495 2845 2945 2949
AN 252 2952
AX 26 296
AY 27 297
BA 485 4865 498
BB 31 32 33 34 36 37 38 39
BC 409 490
BD 41 419 491
BE 41 42 43 44 45 46 47 478 492 493 494 497
BU 50 590
BV 51 591
BW 52 53 55 57 592 593 595
BY 478
# Bilan, passif.
CA 101
CB 102
CC 103
CD 104
CE 106
CF 11
CG 12 121 129
CH 131 139
CI 14
CJ 15
CW 16
CX 17
DA 181 182 183 185 186 188
DB 187
DC 19
DF 481 484 4861 488 4998
DG 419
DH 40 409
DI 42 43 44 45 47 479 499 4998 599
DW 56 52 53
DY 479
# Compte de résultat.
RA 701
RB 703
RC 704
RD 7051
RE 7052 7053
RF 71
RG 706 707 708 72 73 75 77 78
RH 79
TA 601
TB 6031
TC 602
TD 604 605 606 608
TE 6032 6033 6034 6035
TF 61
TG 62 63
TH 64
TI 65
TJ 66
TK 67
TL 68 69
TM 82 84 86 88
TN 81 83 85 87
# Tableau des flux de trésorerie.
FA 701 411 4161 4181 4191
FB 71 88 4732 4733 4491
FC 704 475
FD 706
FE 702 705 707 708 75 754 7583 759 77 779 412 4162 4182 4186 4192
FF 60 603 61 62 63 40 409 481
FG 66 42 43
FH 64 65 654 659 67 679 44 47 472 473 475 478 479 4713
FI 20 21 22 23 24 25 481
FJ 26 27 4813
FK 821 822 4851 4852 4857 4858
FL 826 4856 27
FM 10 1049 106 16
FN 14 4731 4491
FO 10 16 1049 1679 792
FP 181 182 183 185 187 188
FQ 181 182 183 185 187 188
"""

STATEMENTS_SYCEBNL_PDA = """
# Tableau emplois ressources.
FA 162 462
FC 163 463
FD 164 464 165 168
FE 21
FF 22
FG 231 232 233
FH 234 235 238
FI 24 245
FJ 245
FK 25
FL 26 27
FM 60
FN 61
FO 62 63
FP 64
FQ 65
FR 66
FS 67
FT 161
# Bilan, actif (net of 28, 29, 39, 49 and 59).
AA 21
AB 22 231 232 233 2391 2392 2393 2396
AC 234 235 238 2394 2395 2398
AD 24 245 2495
AE 245 2495
AF 25
AG 275
AH 26 27 275
BA 485
BB 31 32 33 34 36 37 38
BC 409
BD 41 411 419
BE 42 43 44 47 478
BV 51
BW 52 53 55 57
BY 478
NET 28 29 39 49 59
# Bilan, passif.
CA 16
CB 12
CC 131 139
CD 14
DA 18
DB 19
DE 481 484 4998
DF 46
DG 40 409
DH 419 42 43 44 47 479
DI 499 4998 599
DW 56 52 53
DY 479
# Compte d'exploitation.
RA 702
RB 705
RC 71
RD 707 72 73 75 77 78
RE 79
TA 601 602
TB 604 605 606 608
TC 603
TD 61
TG 62 63
TH 64
TI 65
TJ 66
TK 67
DOTATIONS 68 69
PRODUITS_HAO 82 84 86 88
TL 81 83 85 87
"""

# Journals of a new document, by the way each system keeps its books.
JOURNALS_SN = ["Achats", "Ventes", "Banque", "Caisse",
               "Opérations diverses", "À-nouveaux"]
# Cash basis: receipts and payments of the cash box and of the bank.
JOURNALS_SMT = ["Recettes de caisse", "Dépenses de caisse",
                "Recettes de banque", "Dépenses de banque",
                "Opérations diverses", "À-nouveaux"]
# Associations: their resources are dues, gifts and other revenues (class 70).
JOURNALS_AOP = ["Achats", "Revenus", "Banque", "Caisse",
                "Opérations diverses", "À-nouveaux"]
# Development projects: the funds of each funder, the State's counterpart
# funds and the fonds d'administration.
JOURNALS_PDA = ["Fonds bailleur A", "Fonds bailleur B",
                "Fonds de contrepartie État", "Fonds d'administration",
                "Achats", "Banque", "Caisse",
                "Opérations diverses", "À-nouveaux"]

# Amounts in francs CFA have no minor unit; the setting stays editable.
PRECISION = "0"

# plan code, model code, folder under davove-res, chart list, SIG,
# accounts of the statements' correspondence tables (None: those of another
# model, see below), statement rules and sheets in tools/statements (None: not
# written yet), journals
MODELS = [
    ("SYSCOHADA2017_CG", "SYSCOHADA2017_SN", "syscohada2017/sn/",
     "syscohada2017.txt", SIG_SYSCOHADA2017, STATEMENTS_SYSCOHADA2017_SN,
     "syscohada2017-sn.txt", JOURNALS_SN),
    ("SYSCOHADA2017_CG", "SYSCOHADA2017_SMT", "syscohada2017/smt/",
     "syscohada2017.txt", sig_in_one_entry("Résultat de l'exercice"),
     STATEMENTS_SYSCOHADA2017_SMT, "syscohada2017-smt.txt", JOURNALS_SMT),
    ("SYCEBNL_CG", "SYCEBNL_AOP", "sycebnl/aop/",
     "sycebnl.txt", sig_in_one_entry("Résultat net de l'exercice"),
     STATEMENTS_SYCEBNL_AOP, "sycebnl-aop.txt", JOURNALS_AOP),
    ("SYCEBNL_CG", "SYCEBNL_PDA", "sycebnl/pda/",
     "sycebnl-pda.txt", sig_in_one_entry("Solde des opérations de l'exercice"),
     STATEMENTS_SYCEBNL_PDA, "sycebnl-pda.txt", JOURNALS_PDA),
    # The system of documents written before the 2017 revision. Its statements
    # are not written yet: it protects what the revised system's statements
    # read, as far as its chart has the accounts.
    ("SYSCOHADA_CG", "SYSCOHADA_SN", "syscohada/sn/",
     "syscohada.txt", SIG_SYSCOHADA2001, None, None, JOURNALS_SN),
]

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
        num, sep, title = line.partition(";")
        title = title.strip()
        if not sep or not num.isdigit() or not title:
            raise ChartError(f"{where}: expected a number, a semicolon and a title")
        if num in accounts and not overlay:
            raise ChartError(f"{where}: {num} listed twice")
        accounts[num] = title
    for num in accounts:
        if len(num) > 1 and num[:-1] not in accounts:
            raise ChartError(f"{name}: {num} has no parent {num[:-1]}")
    return accounts


def statement_accounts(text):
    """The account numbers of a statement table: every number after a line's code."""
    accounts = set()
    for line in text.splitlines():
        fields = line.split()
        if not fields or fields[0].startswith("#"):
            continue
        for num in fields[1:]:
            if not num.isdigit():
                raise ChartError(f"statement line {fields[0]}: {num} is not an account")
            accounts.add(num)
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


def template_xml(plan, model, accounts, journals):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<talliro>"]
    lines.append("  <exercice" + attrs(
        ("plan", plan), ("model", model), ("designation_entreprise", ""),
        ("addresse", ""), ("numero_identification", ""),
        ("precision_decimale", PRECISION)) + ">")
    lines += chart_lines(accounts, 4)
    lines.append("    <livre_journal>")
    for name in journals:
        lines.append("      <journal_auxiliaire" + attrs(
            ("budget", "false"), ("id", ""), ("deleted", "false"),
            ("nom", name), ("special_type", "")) + "/>")
    lines.append("    </livre_journal>")
    lines.append("    <balances/>")
    lines.append("  </exercice>")
    lines.append("</talliro>")
    return "\n".join(lines) + "\n"


def sig_result_accounts(sig):
    out = []
    for num, _, _ in sig:
        out += ["131", "139"] if num == "13" else [num]
    return out


def protected_accounts(model, accounts, sig, statement):
    wanted = set(statement) | set(sig_result_accounts(sig))
    for _, _, prefixes in sig:
        wanted |= {p for p in prefixes if len(p) >= 3}
    missing = sorted(n for n in wanted if n not in accounts)
    if missing:
        raise ChartError(f"{model}: protected accounts not in the chart: {missing}")
    # An entry protects every account its number starts with (521 protects
    # 5, 52 and 521), so an entry covered by a longer one adds nothing.
    return sorted(n for n in wanted
                  if not any(o != n and o.startswith(n) for o in wanted))


def conf_xml(model, accounts, sig, statement, rules, notes):
    for num, _, prefixes in sig:
        for n in ([num] if num != "13" else ["131", "139"]) + prefixes:
            if n not in accounts:
                raise ChartError(f"{model}: SIG account {n} not in the chart")
        for p in prefixes:
            if any(o != p and o.startswith(p) for o in prefixes):
                raise ChartError(f"{model}: SIG prefixes of {num} overlap at {p}")
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<configuration>",
             f"  <{model}>", "    <sig>"]
    for num, ref, prefixes in sig:
        lines.append("      <article" + attrs(("num", num), ("ref", ref)) + ">")
        lines += [f"        <solde{attrs(('num', p))}/>" for p in prefixes]
        lines.append("      </article>")
    lines.append("    </sig>")
    lines.append("    <suppression_interdite>")
    lines += [f"      <compt{attrs(('num', n))}/>"
              for n in protected_accounts(model, accounts, sig, statement)]
    lines.append("    </suppression_interdite>")
    # Blank notes of one fiscal year; the dates go on fird/exercice when an
    # instance is made from it, and each note is typed in the notes sheet.
    lines += ["    <instance>", "      <fird>", "        <exercice/>", "      </fird>"]
    if notes:
        lines.append("      <notes>")
        lines += [f"        <note{attrs(('code', code), ('titre', title))}/>" for code, title in notes]
        lines.append("      </notes>")
    lines.append("    </instance>")
    if rules is None:
        lines += [f"    <{s}/>" for s in STATEMENT_SECTIONS]
    else:
        lines += st.sections_xml(rules, 4)
    lines += [f"  </{model}>", "</configuration>"]
    return "\n".join(lines) + "\n"


def folders_txt():
    lines = ["# Resource folder of each accounting model under davove-res, to be",
             "# written as the src attribute of the model in config.xml.",
             "# Columns: plan code, model code, folder. Written by",
             "# tools/gen_davove_res.py."]
    lines += [f"{plan} {model} {folder}" for plan, model, folder, *_ in MODELS]
    return "\n".join(lines) + "\n"


def catalogue_sheets():
    """{model code: [(sheet code, sheet name)]} from the referential catalogue."""
    out = {}
    for model in ET.parse(CATALOGUE).getroot().iter("model"):
        out[model.get("code")] = [(s.get("code"), s.get("name")) for s in model.iter("sheet")]
    return out


def read_rules(source, model, accounts):
    path = STATEMENT_SOURCES / source
    rules = st.parse(path.name, path.read_text(encoding="utf-8"), set(accounts))
    st.check_coverage(rules, set(accounts))
    return rules


def sheet_files(folder, model, rules, sheets):
    """The sheets of the model the catalogue lists, each from its source."""
    written = {sheet.code: sheet for sheet in rules.sheets}
    listed = dict(sheets)
    unknown = sorted(set(written) - set(listed))
    if unknown:
        raise ChartError(f"{model}: sheets the catalogue does not list: {unknown}")
    return {RES / folder / "reports" / f"{code}.html.twig": st.sheet_html(rules, written[code], name.upper())
            for code, name in sheets if code in written}


def outputs():
    files = {RES / "FOLDERS.txt": folders_txt()}
    charts = {}
    revised = statement_accounts(STATEMENTS_SYSCOHADA2017_SN)
    sheets = catalogue_sheets()
    notes = nt.read()
    for plan, model, folder, chart, sig, statement, source, journals in MODELS:
        if chart not in charts:
            charts[chart] = read_chart(chart)
        accounts = charts[chart]
        if statement is None:
            read = {n for n in revised if n in accounts}
        else:
            read = statement_accounts(statement)
        rules = None
        if source is not None:
            rules = read_rules(source, model, accounts)
            read |= (rules.prefixes - set(rules.added)) | set(rules.protect)
            files.update(sheet_files(folder, model, rules, sheets.get(model, [])))
        files[RES / folder / "template.xml"] = template_xml(plan, model, accounts, journals)
        files[RES / folder / "conf.xml"] = conf_xml(model, accounts, sig, read, rules, notes.get(model, []))
    return files, charts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="report files that differ from what would be written")
    args = parser.parse_args()
    try:
        files, charts = outputs()
    except (ChartError, st.StatementError, nt.NotesError) as err:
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
