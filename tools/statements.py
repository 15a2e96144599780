"""The financial statements of an accounting model, written in a short line
language (tools/statements/*.txt) and turned into the statement-rule sections
of its conf.xml and the sheets of its reports/ folder.

A source file holds, in any order:

  table debit|credit|tafire     starts a table of statement lines
  REF: term term ...            one line of the current table (read by the
  REF@result: term ...          engine in this order); "@result" reads the
                                accounts of the year alone (income statement),
                                otherwise the cumulative balances
      term ...                  an indented line continues the one above
  # ...                         a comment (whole lines only)

  Terms of a statement line (a leading "-" subtracts):
    211        balance of the accounts 211...          211/d debit balances only,
    211-2181   211 less 2181                            211/c credit balances only
    a:284-2845 depreciation column (debit tables): 284 less 2845
    AE         an earlier line (gross and depreciation)
    d:21 c:21  the year's debits / credits of 21;  dc:21 both (its movement)
    cd:21 cc:21  what the year's entries paid out / received in cash against
               21 (the treasury lines of an entry spread over its other
               side);  cdc:21 both: no operation without cash shows there
    var:AE     the line's change from the previous year (-var:AE through a
               line AE_VAR the generator adds)
    mov:AE     the year's movements of the accounts of line AE (its own
               accounts and those of the lines it adds, without sides)
    chg:AE     the line's change over the year from its value at the year's
               opening (the book's opening balance counts as before the
               year, whatever its date: a book's first year changes by its
               entries alone)
    nc:44/21,481  what the year's entries between an account read by cash
               (a fixed asset, its supplier, the capital, a debt) and another
               moved without cash on 44 against 21 or 481: debits less
               credits; each side a list of accounts, each with exclusions
               (nc:46-461/21-2714)
    cs:481/245,2495  what the year's entries paid out less what they
               received in cash on a third-party account (481) that
               settled what it was booked against on 245 or 2495: a
               supplier paid for the vehicle it delivered, a staff advance
               spent on the charges that justified it, a grant receivable
               received for the grant; the year of the later of the cash and
               the booking (posting: talSettlements); each side a list of
               accounts, each with exclusions (cs:481-4813/26,27)
    old:12     the balance of 12 at the previous year's close
    report:AE  starts from an earlier line

  [immobilisations] [amortissements] [provisions] [pmvalues]
  REF: 211 2181-21811 AE -AE fin:194 hao:15 brut:21 amort:281 prix:821 vnc:811
       reprise_fin:7971 reprise_hao:864   (provisions) the products that reverse
       dotation_fin:697 dotation_hao:85   them and the charges that allow them: the
                                          reversals and allowances of the line's
                                          accounts are sorted by the product or
                                          charge their entries took, the rest
                                          being operating

  check sum BZ DZ covers 1 2 3 except 186      the lines' accounts, added, take
                                               every account of the chart under
                                               "covers" exactly once (none of
                                               the excepted ones); the year's
  check result XI covers 6 7 8                 accounts for "result"
  check sum BZ DZ covers 1 2 3 apart 9 | du bilan
                                               the accounts under "apart" stand
                                               apart from the statements (class 9):
                                               they must balance among themselves;
                                               the label says what the lines are,
                                               for the page ("du bilan")
  control BZ = DZ | le total de l'actif et celui du passif
  control ZH = BT - DT | la trésorerie du tableau et celle du bilan
                                               a closing control the statements
                                               page shows when the two sides
                                               differ, the second less the lines
                                               after "-" (each check above is one
                                               too: the page names the accounts
                                               its lines read other than once)
  awaiting XI CJ carried 13 | profit 11 121 465 | loss 129
                                               the balance sheet's result line CJ
                                               holds, beside the year's result XI,
                                               the earlier years' result awaiting
                                               its allocation (on 13, and on the
                                               accounts of the income statement not
                                               closed): the page says it in a note,
                                               with the entry to the accounts named
                                               that clears a profit or a loss
  open FE 19 28 | la variation du passif circulant
                                               the line FE reads the cash moved
                                               against accounts the forms give
                                               no line: the page says so in a
                                               note naming the entries
  open FQ paid 19 | les autres charges | le tableau emplois ressources
                                               the same for the cash paid alone
                                               ("received": received alone),
                                               the table named as the note says
                                               (by default the cash-flow one)
  protect 2281 2315                            accounts the sheets name besides
  added 1623 4623                              accounts the user adds to the
                                               chart, read though the chart has
                                               none (neither checked nor
                                               protected)

  cumul FA FB ...                              for each line, FA_D (its values of
                                               the two years before, the earlier
                                               years the reporting data carries)
                                               and FA_F (FA + FA_D)

  [sheet CODE]
  part Title of the table                      (source=immobilisations for an annex)
  columns ref=REF; label=ACTIF; note=Note; brut=BRUT; net=NET {N}; old=NET {N-1}
                                               (-name=Header: a column left blank,
                                               for figures the books do not hold;
                                               net@_D=Header: the value of the
                                               row's line REF_D, blank without one)
  total AD | IMMOBILISATIONS INCORPORELLES | 3
  AE | Frais de développement et de prospection | 3
      Rows: a style if any (total, grand, head, memo; optional: a row the
      page hides while every figure of it is nil), the code, then the text
      columns in order. "TJ=DOTATIONS" shows TJ and reads the line DOTATIONS,
      "=BF" reads BF and shows no code, "-" neither.
"""

import html
import re
from xml.sax.saxutils import quoteattr


class StatementError(Exception):
    pass


STATIC_COLUMNS = ("ref", "label", "note", "sign")


def _blank(kind):
    return kind.startswith("-")
ROW_STYLES = ("total", "grand", "head", "memo", "optional")
ANNEX_SECTIONS = ("immobilisations", "amortissements", "provisions", "pmvalues")
# The engine reads the annex values of these names (talReportingData).
ANNEX_EXPORT = {"immobilisations": "immobilisations", "amortissements": "amortissements",
                "provisions": "provisions", "pmvalues": "cessions"}


class Line:
    def __init__(self, ref, result, where):
        self.ref = ref
        self.result = result
        self.where = where
        self.terms = []  # (node name, {attribute: value})


class Table:
    def __init__(self, kind):
        self.kind = kind
        self.lines = []


class AnnexLine:
    def __init__(self, ref, where):
        self.ref = ref
        self.where = where
        self.children = []  # (node name, {attribute: value})


class Row:
    def __init__(self, style, code, ref, cells):
        self.style = style
        self.code = code    # shown
        self.ref = ref      # read
        self.cells = cells  # text columns after the code


class Part:
    def __init__(self, title, source):
        self.title = title
        self.source = source  # None: statement lines
        self.columns = []     # (kind, header)
        self.rows = []


class Sheet:
    def __init__(self, code):
        self.code = code
        self.parts = []


class Statements:
    def __init__(self, name):
        self.name = name
        self.tables = []
        self.annexes = {s: [] for s in ANNEX_SECTIONS}
        self.sheets = []
        self.checks = []     # (kind, lines, covers, excepted, apart, label, where)
        self.controls = []   # (line, line, lines subtracted, label, where)
        self.awaiting = []   # (result line, balance-sheet line, carried, profit, loss, where)
        self.opens = []      # (line, accounts, label, where, direction, table)
        self.protect = []
        self.added = []      # accounts the user adds, read though the chart has none
        self.prefixes = set()  # every account number the rules read
        self.by_ref = {}

    def lines(self):
        return [line for table in self.tables for line in table.lines]


def _logical_lines(text):
    """Source lines with their continuations joined, comments dropped."""
    out = []
    for lineno, raw in enumerate(text.splitlines(), 1):
        stripped = raw.strip()
        if not stripped or stripped.startswith("#"):
            continue
        if raw[0] in " \t" and out:
            out[-1][1] += " " + stripped
        else:
            out.append([lineno, stripped])
    return out


NUMBER = re.compile(r"^(\d+)(?:/([dc]))?((?:-\d+)*)$")
REF = re.compile(r"^[A-Z][A-Z0-9_]*$")
SIDES = {"d": "debiteur", "c": "crediteur"}


def _split_exclusions(text, where):
    parts = text.split("-")
    if not all(p.isdigit() for p in parts):
        raise StatementError(f"{where}: {text} is not an account number")
    return parts[0], parts[1:]


def expand(prefix, excluded, chart):
    """The chart's accounts that cover every account under prefix but those
    under excluded: prefix itself when nothing is excluded below it."""
    if any(prefix.startswith(e) for e in excluded):
        return []
    if not any(e.startswith(prefix) for e in excluded):
        return [prefix]
    children = sorted(n for n in chart if len(n) == len(prefix) + 1 and n.startswith(prefix))
    out = []
    for child in children:
        out += expand(child, excluded, chart)
    return out


def _accounts(ref, sign, where, model, term):
    """The account terms of a line, through the lines it adds, each as
    (attributes, sign): term names the kind of term for the messages."""
    line = model.by_ref.get(ref)
    if line is None:
        raise StatementError(f"{where}: {term} of {ref}, which is not above")
    out = []
    for node, attrs in line.terms:
        if node in ("brut", "amort", "minus", "minus_amort") and "num" in attrs:
            out.append((attrs, sign * (-1 if node in ("minus", "minus_amort") else 1)))
        elif node in ("sum", "minus") and set(attrs) == {"ref"}:
            out += _accounts(attrs["ref"], sign * (1 if node == "sum" else -1), where, model, term)
        else:
            raise StatementError(f"{where}: {term} of {ref}, which is not made of balances")
    return out


def _movements(ref, sign, where, model):
    """The year's movements of the accounts of a line, as flux terms."""
    out = []
    for attrs, k in _accounts(ref, sign, where, model, "mov:"):
        if "type_solde" in attrs:
            raise StatementError(f"{where}: mov: of {ref}, whose accounts are taken by side")
        name = "sum" if k > 0 else "minus"
        out += [(name, {"flux_debit": attrs["num"]}), (name, {"flux_credit": attrs["num"]})]
    return out


def _openings(ref, sign, where, model):
    """A line's accounts at the year's opening, sides kept, as terms signed by sign."""
    return [("opening" if k > 0 else "minus_opening", dict(attrs))
            for attrs, k in _accounts(ref, sign, where, model, "chg:")]


def _cumul(ref, table, where, chart, model):
    """REF_D: REF's values of the two previous years; REF_F: REF + REF_D.
    A year's value is the line less its change from the year before."""
    if ref not in model.by_ref:
        raise StatementError(f"{where}: cumul of {ref}, which is not above")
    source = """{0}_1: {0} -var:{0}
{0}_2: {0}_1 -var:{0}_1
{0}_D: {0}_1 {0}_2
{0}_F: {0} {0}_D""".format(ref)
    for text in source.splitlines():
        name, terms = text.split(": ")
        line = Line(name, False, where)
        for token in terms.split():
            line.terms += _statement_term(token, table, where, chart, model)
        table.lines.append(line)
        model.by_ref[name] = line


def _statement_term(token, table, where, chart, model):
    minus = token.startswith("-")
    body = token[1:] if minus else token
    name_plus, name_minus = ("minus", "minus") if minus else ("brut", "minus")
    if ":" in body:
        kind, value = body.split(":", 1)
        if kind == "mov":
            return _movements(value, -1 if minus else 1, where, model)
        if kind == "chg":
            sign = -1 if minus else 1
            return [("minus" if minus else "sum", {"ref": value})] + _openings(value, -sign, where, model)
        if kind == "var" and minus:
            helper = value + "_VAR"
            if helper not in model.by_ref:
                line = Line(helper, False, where)
                line.terms.append(("var", {"ref": value}))
                table.lines.append(line)
                model.by_ref[helper] = line
            return [("minus", {"ref": helper})]
        if kind == "a":
            if minus:
                raise StatementError(f"{where}: a depreciation column is not subtracted")
            if table.kind == "credit":
                raise StatementError(f"{where}: a credit table has no depreciation column")
            prefix, excluded = _split_exclusions(value, where)
            model.prefixes.update([prefix] + excluded)
            return [("amort", {"num": prefix})] + [("minus_amort", {"num": e}) for e in excluded]
        if kind in ("d", "c", "dc", "cd", "cc", "cdc"):
            if not value.isdigit():
                raise StatementError(f"{where}: {value} is not an account number")
            model.prefixes.add(value)
            node = "minus" if minus else "sum"
            cash = kind.startswith("c") and kind != "c"
            sides = kind[1:] if cash else kind
            out = []
            if "d" in sides:
                out.append((node, {"cash_debit" if cash else "flux_debit": value}))
            if "c" in sides:
                out.append((node, {"cash_credit" if cash else "flux_credit": value}))
            return out
        if kind in ("nc", "cs"):
            if value.count("/") != 1:
                raise StatementError(f"{where}: {kind}: takes accounts/counterparts")
            sides = []
            for text in value.split("/"):
                accounts = []
                for item in text.split(","):
                    prefix, excluded = _split_exclusions(item, where)
                    model.prefixes.update([prefix] + excluded)
                    accounts += expand(prefix, excluded, chart)
                sides.append(accounts)
            node = "minus" if minus else "sum"
            account, against = ("noncash", "against") if kind == "nc" else ("settled", "as")
            return [(node, {account: a, against: " ".join(sides[1])}) for a in sides[0]]
        if kind == "old":
            m = NUMBER.match(value)
            if minus or not m or m.group(3):
                raise StatementError(f"{where}: old: takes one account number")
            model.prefixes.add(m.group(1))
            attrs = {"num": m.group(1)}
            if m.group(2):
                attrs["type_solde"] = SIDES[m.group(2)]
            return [("sum_old", attrs)]
        if kind in ("var", "report"):
            if minus or not REF.match(value):
                raise StatementError(f"{where}: {kind}: takes a line")
            return [(kind, {"ref": value})]
        raise StatementError(f"{where}: unknown term {token}")
    m = NUMBER.match(body)
    if m:
        num, side, rest = m.group(1), m.group(2), m.group(3)
        excluded = [e for e in rest.split("-") if e]
        model.prefixes.update([num] + excluded)
        extra = {"type_solde": SIDES[side]} if side else {}
        out = [(name_plus, dict({"num": num}, **extra))]
        out += [(name_minus if not minus else "brut", dict({"num": e}, **extra)) for e in excluded]
        return out
    if REF.match(body):
        return [("minus" if minus else "sum", {"ref": body})]
    raise StatementError(f"{where}: unknown term {token}")


ANNEX_TYPES = {
    "immobilisations": (),
    "amortissements": (),
    "provisions": ("fin", "hao", "reprise_fin", "reprise_hao", "dotation_fin", "dotation_hao"),
    "pmvalues": ("brut", "amort", "prix", "vnc"),
}


def _annex_term(token, section, where, chart, model):
    minus = token.startswith("-")
    body = token[1:] if minus else token
    if REF.match(body):
        if minus and section != "pmvalues":
            raise StatementError(f"{where}: only the disposals subtract a line")
        return [("minus" if minus else "sum", {"ref": body})]
    if minus:
        raise StatementError(f"{where}: {token}: accounts are not subtracted in an annex")
    kind = None
    if ":" in body:
        kind, body = body.split(":", 1)
        if kind not in ANNEX_TYPES[section]:
            raise StatementError(f"{where}: no type {kind} in {section}")
    elif section == "pmvalues":
        raise StatementError(f"{where}: a disposal account needs its type")
    prefix, excluded = _split_exclusions(body, where)
    model.prefixes.update([prefix] + excluded)
    extra = {"type": kind} if kind else {}
    return [("compt", dict({"num": n}, **extra)) for n in expand(prefix, excluded, chart)]


def _columns(text, where):
    out = []
    for item in text.split(";"):
        kind, sep, header = item.strip().partition("=")
        if not sep or not kind:
            raise StatementError(f"{where}: columns are kind=Header, separated by ';'")
        out.append((kind.strip(), header.strip()))
    return out


def _matched(pattern, line, where, usage):
    """The match of a line of the given form; the usage told when it has another."""
    m = re.match(pattern, line)
    if not m:
        raise StatementError(f"{where}: {usage}")
    return m


def parse(name, text, chart):
    """Reads a source; chart is the set of the model's account numbers."""
    model = Statements(name)
    section = None   # "table", an annex section or a sheet
    sheet = None
    part = None
    for lineno, line in _logical_lines(text):
        where = f"{name}:{lineno}"
        if line.startswith("[") and line.endswith("]"):
            head = line[1:-1].split()
            if head[0] in ANNEX_SECTIONS and len(head) == 1:
                section = head[0]
            elif head[0] == "sheet" and len(head) == 2:
                section = "sheet"
                sheet = Sheet(head[1])
                model.sheets.append(sheet)
                part = None
            else:
                raise StatementError(f"{where}: unknown section {line}")
            continue
        word = line.split()[0]
        if word == "table":
            kind = line.split()[1:]
            if len(kind) != 1 or kind[0] not in ("debit", "credit", "tafire"):
                raise StatementError(f"{where}: table debit, credit or tafire")
            model.tables.append(Table(kind[0]))
            section = "table"
            continue
        if word == "check":
            m = _matched(r"^check (sum|result) ([A-Z0-9_ ]+?) covers ([\d ]+?)(?: except ([\d ]+?))?"
                         r"(?: apart ([\d ]+?))?(?: \| (.+))?$", line, where,
                         "check sum|result LINES covers PREFIXES [except PREFIXES] [apart PREFIXES] [| label]")
            model.checks.append((m.group(1), m.group(2).split(), m.group(3).split(),
                                 (m.group(4) or "").split(), (m.group(5) or "").split(),
                                 (m.group(6) or "").strip(), where))
            continue
        if word == "control":
            m = _matched(r"^control ([A-Z][A-Z0-9_]*) = ([A-Z][A-Z0-9_]*)((?: - [A-Z][A-Z0-9_]*)*) \| (.+)$",
                         line, where, "control LINE = LINE [- LINE ...] | label")
            model.controls.append((m.group(1), m.group(2), m.group(3).replace("-", " ").split(),
                                   m.group(4).strip(), where))
            continue
        if word == "awaiting":
            m = _matched(r"^awaiting ([A-Z][A-Z0-9_]*) ([A-Z][A-Z0-9_]*) carried ([\d ]+?) "
                         r"\| profit ([\d ]+?) \| loss ([\d ]+)$", line, where,
                         "awaiting RESULT LINE carried PREFIXES | profit ACCOUNTS | loss ACCOUNTS")
            model.awaiting.append((m.group(1), m.group(2), m.group(3).split(), m.group(4).split(),
                                   m.group(5).split(), where))
            continue
        if word == "open":
            m = _matched(r"^open ([A-Z][A-Z0-9_]*)(?: (paid|received))? ([\d ]+?) \| ([^|]+?)(?: \| (.+))?$",
                         line, where, "open LINE [paid|received] ACCOUNTS | label [| table]")
            model.opens.append((m.group(1), m.group(3).split(), m.group(4).strip(), where,
                                m.group(2) or "", (m.group(5) or "").strip()))
            model.prefixes.update(m.group(3).split())
            continue
        if word == "protect":
            model.protect += line.split()[1:]
            continue
        if word == "added":
            model.added += line.split()[1:]
            continue
        if word == "cumul":
            if section != "table":
                raise StatementError(f"{where}: cumul inside a table")
            for ref in line.split()[1:]:
                _cumul(ref, model.tables[-1], where, chart, model)
            continue
        if section == "sheet":
            if word == "part":
                title, _, options = line[5:].partition(" source=")
                source = options.strip() or None
                if source is not None and source not in ANNEX_SECTIONS:
                    raise StatementError(f"{where}: no annex {source}")
                part = Part(title.strip(), source)
                sheet.parts.append(part)
                continue
            if part is None:
                raise StatementError(f"{where}: a row before the first part")
            if word == "columns":
                part.columns = _columns(line[len("columns"):], where)
                continue
            style = word if word in ROW_STYLES else ""
            body = line[len(style):].strip() if style else line
            cells = [c.strip() for c in body.split("|")]
            code = cells.pop(0)
            if code == "-":
                shown, ref = "", ""
            elif "=" in code:
                shown, ref = code.split("=", 1)
            else:
                shown, ref = code, code
            part.rows.append(Row(style, shown, ref, cells))
            continue
        m = re.match(r"^([A-Za-z0-9_]+)(@result)?:\s*(.*)$", line)
        if not m:
            raise StatementError(f"{where}: expected REF: terms")
        ref, result, terms = m.group(1), bool(m.group(2)), m.group(3).split()
        if section == "table":
            table = model.tables[-1]
            out = Line(ref, result, where)
            for token in terms:
                out.terms += _statement_term(token, table, where, chart, model)
            table.lines.append(out)
            model.by_ref.setdefault(ref, out)
        elif section in ANNEX_SECTIONS:
            if result:
                raise StatementError(f"{where}: annexes read the balances")
            out = AnnexLine(ref, where)
            for token in terms:
                out.children += _annex_term(token, section, where, chart, model)
            model.annexes[section].append(out)
        else:
            raise StatementError(f"{where}: a line outside a table or an annex")
    _validate(model, chart)
    return model


def _validate(model, chart):
    seen = {}
    for table in model.tables:
        for line in table.lines:
            if line.ref in seen:
                raise StatementError(f"{line.where}: {line.ref} already at {seen[line.ref]}")
            for node, attrs in line.terms:
                ref = attrs.get("ref")
                if ref is not None and ref not in seen:
                    raise StatementError(f"{line.where}: {line.ref} reads {ref}, which is not above it")
            seen[line.ref] = line.where
    for section, lines in model.annexes.items():
        above = set()
        for line in lines:
            for node, attrs in line.children:
                if "ref" in attrs and attrs["ref"] not in above:
                    raise StatementError(f"{line.where}: {attrs['ref']} is not above {line.ref} in {section}")
            above.add(line.ref)
    # The workbook's keys name a value by reference and attribute only: an
    # annex line must not share its reference with a line whose values have
    # names of the same kind.
    statement_refs = set(seen)
    for section, other in (("pmvalues", statement_refs),
                           ("provisions", {line.ref for line in model.annexes["amortissements"]})):
        clash = sorted({line.ref for line in model.annexes[section]} & other)
        if clash:
            raise StatementError(f"{model.name}: {section} lines {clash} share their keys with other lines")
    for first, second, less, _, where in model.controls:
        for ref in [first, second] + less:
            if ref not in seen:
                raise StatementError(f"{where}: control of {ref}, which is no line")
    for result, sheet, carried, profit, loss, where in model.awaiting:
        for ref in (result, sheet):
            if ref not in seen:
                raise StatementError(f"{where}: awaiting names {ref}, which is no line")
        absent = [n for n in carried + profit + loss if n not in chart]
        if absent:
            raise StatementError(f"{where}: accounts not in the chart: {' '.join(absent)}")
    for ref, _, _, where, _, _ in model.opens:
        if ref not in seen:
            raise StatementError(f"{where}: open reading of {ref}, which is no line")
    missing = sorted(p for p in (model.prefixes - set(model.added)) | set(model.protect) if p not in chart)
    if missing:
        raise StatementError(f"{model.name}: accounts not in the chart: {' '.join(missing)}")
    for sheet in model.sheets:
        for part in sheet.parts:
            statics = [k for k, _ in part.columns if k in STATIC_COLUMNS]
            if not part.columns or part.columns[0][0] != "ref" or "label" not in statics:
                raise StatementError(f"{model.name} sheet {sheet.code}: a part starts with ref and has a label")
            known = {line.ref for line in model.annexes[part.source]} if part.source else set(model.by_ref)
            for row in part.rows:
                if len(row.cells) != len(statics) - 1:
                    raise StatementError(f"{model.name} sheet {sheet.code}: row {row.code or row.ref} has "
                                         f"{len(row.cells)} text cells, the part {len(statics) - 1}")
                if row.ref and row.ref not in known:
                    raise StatementError(f"{model.name} sheet {sheet.code}: no line {row.ref}")


# ----------------------------------------------------------------------------
# conf.xml sections

def _node(name, attrs):
    return f"<{name}" + "".join(f" {k}={quoteattr(v)}" for k, v in attrs.items()) + "/>"


def sections_xml(model, indent):
    """The five statement sections, as lines of conf.xml."""
    pad = " " * indent
    out = [pad + "<references>"]
    for table in model.tables:
        out.append(pad + f'  <table type="{table.kind}">')
        for line in table.lines:
            attrs = {"ref": line.ref, "fromResultTable": "true" if line.result else "false"}
            head = pad + "    <element" + "".join(f" {k}={quoteattr(v)}" for k, v in attrs.items())
            report = [t for t in line.terms if t[0] == "report"]
            if report:
                head += f" report={quoteattr(report[0][1]['ref'])}"
            children = [_node(n, a) for n, a in line.terms if n != "report"]
            out.append(head + (">" + "".join(children) + "</element>" if children else "/>"))
        out.append(pad + "  </table>")
    for first, second, less, label, _ in model.controls:
        attrs = {"egal": f"{first} {second}"}
        if less:
            attrs["moins"] = " ".join(less)
        attrs["libelle"] = label
        out.append(pad + "  " + _node("controle", attrs))
    for _, lines, covers, excepted, apart, label, _ in model.checks:
        attrs = {"lignes": " ".join(lines), "comptes": " ".join(covers)}
        if excepted:
            attrs["sauf"] = " ".join(excepted)
        if apart:
            attrs["hors"] = " ".join(apart)
        if label:
            attrs["libelle"] = label
        out.append(pad + "  " + _node("lecture", attrs))
    for result, sheet, carried, profit, loss, _ in model.awaiting:
        out.append(pad + "  " + _node("attente", {"resultat": result, "bilan": sheet, "comptes": " ".join(carried),
                                                  "benefice": " ".join(profit), "perte": " ".join(loss)}))
    for ref, accounts, label, _, direction, table in model.opens:
        attrs = {"ligne": ref, "comptes": " ".join(accounts), "libelle": label}
        if direction:
            attrs["sens"] = {"paid": "payes", "received": "recus"}[direction]
        if table:
            attrs["tableau"] = table
        out.append(pad + "  " + _node("ouverte", attrs))
    out.append(pad + "</references>")
    for section in ANNEX_SECTIONS:
        lines = model.annexes[section]
        if not lines:
            out.append(pad + f"<{section}/>")
            continue
        out.append(pad + f"<{section}>")
        for line in lines:
            children = "".join(_node(n, a) for n, a in line.children)
            out.append(pad + f"  <element ref={quoteattr(line.ref)}>{children}</element>")
        out.append(pad + f"</{section}>")
    return out


# ----------------------------------------------------------------------------
# Coverage of the balance sheet and the income statement

def _leaves(chart):
    """The accounts a book of the chart can hold: the chart's leaves, and those
    a user or an import adds: an account of the chart kept as a leaf ("60"
    with a balance of its own) and a new account under any of them ("6061"),
    written N~ (no rule names it, so it goes by the prefixes of N). A class
    (one digit) and a new division of a class are left out: the statements
    page names such an account when it has a balance."""
    return sorted({n for n in chart if len(n) > 1} | {n + "~" for n in chart if len(n) > 1})


def _expansion(model, leaves):
    """Each line's net value as {(account, side): coefficient}; only the
    balances count (movements and changes are left out)."""
    values = {}
    for table in model.tables:
        for line in table.lines:
            value = {}
            if any(node in ("opening", "minus_opening") for node, _ in line.terms):
                # A change over the year (chg:), not a balance.
                values[line.ref] = value
                continue

            def add(num, side, k):
                for leaf in leaves:
                    if leaf.startswith(num):
                        for s in (("D", "C") if side is None else (side,)):
                            value[(leaf, s)] = value.get((leaf, s), 0) + k

            for node, attrs in line.terms:
                side = {"debiteur": "D", "crediteur": "C"}.get(attrs.get("type_solde"))
                if node in ("brut", "amort", "minus_amort") and "num" in attrs:
                    if node != "brut" and table.kind == "credit":
                        continue
                    add(attrs["num"], side, -1 if node == "minus_amort" else 1)
                elif node == "minus" and "num" in attrs:
                    add(attrs["num"], side, -1)
                elif node in ("sum", "minus") and "ref" in attrs:
                    k = 1 if node == "sum" else -1
                    for key, c in values[attrs["ref"]].items():
                        value[key] = value.get(key, 0) + k * c
            values[line.ref] = {k: c for k, c in value.items() if c}
    return values


LIMIT = 20


def check_coverage(model, chart):
    leaves = _leaves(chart)
    values = _expansion(model, leaves)
    for kind, lines, covers, excepted, _, _, where in model.checks:
        total = {}
        for ref in lines:
            if ref not in values:
                raise StatementError(f"{where}: no line {ref}")
            for key, c in values[ref].items():
                total[key] = total.get(key, 0) + c
        faults = []
        for leaf in leaves:
            inside = any(leaf.startswith(p) for p in covers) and not any(leaf.startswith(e) for e in excepted)
            for side in ("D", "C"):
                got = total.get((leaf, side), 0)
                want = 1 if inside else 0
                if got != want:
                    faults.append(f"{leaf}{'' if side == 'D' else ' (credit)'} x{got}")
        if faults:
            raise StatementError(f"{where}: {' + '.join(lines)} takes " + ", ".join(faults[:LIMIT])
                                 + (" ..." if len(faults) > LIMIT else ""))


# ----------------------------------------------------------------------------
# Sheets

SHEET_HEAD = """<section class="sheet" data-sheet="{code}">
<!--TitleStart <h1 class="sheet-page-title">@PageTitle</h1> TitleEnd-->
<header class="sheet-head">
  <div class="firm">
    <div class="firm-name">{{{{ controller.entreprise.raisonSociale }}}}</div>
    <div>{{{{ controller.entreprise.adresse }}}}</div>
    <div>N° d'identification : {{{{ controller.entreprise.identifiantFiscal }}}}</div>
  </div>
  <div class="period">
    <div>Exercice du {{{{ controller.exercice.debut.Format("d/m/Y") }}}} au {{{{ controller.exercice.fin.Format("d/m/Y") }}}}</div>
    <div>Durée (en mois) : {{{{ controller.exercice.duree }}}}</div>
  </div>
</header>
<h2 class="sheet-title">{title}</h2>
"""


def _text(text):
    return html.escape(text, quote=False)


def _header(text):
    """A column header; {N} and {N-1} become the years, filled by the page script."""
    out = _text(text)
    out = out.replace("{N-1}", '<span data-year="year_n_1"></span>')
    return out.replace("{N}", '<span data-year="year_n"></span>')


def sheet_html(model, sheet, title):
    out = [SHEET_HEAD.format(code=html.escape(sheet.code), title=_text(title))]
    for part in sheet.parts:
        statics = [k for k, _ in part.columns if k in STATIC_COLUMNS]
        data = [k for k, _ in part.columns if k not in STATIC_COLUMNS]
        source = f' data-section="{ANNEX_EXPORT[part.source]}"' if part.source else ""
        out.append(f'<table class="sheet-table"{source}>')
        if part.title:
            out.append(f'  <caption>{_text(part.title)}</caption>')
        cols = "".join(f'<col class="{k if k in STATIC_COLUMNS else "amount"}">' for k, _ in part.columns)
        out.append(f"  <colgroup>{cols}</colgroup>")
        heads = "".join(f'<th class="{k if k in STATIC_COLUMNS else "amount"}">{_header(h)}</th>'
                        for k, h in part.columns)
        out.append(f"  <thead><tr>{heads}</tr></thead>")
        out.append("  <tbody>")
        for row in part.rows:
            cls = f' class="{row.style}"' if row.style else ""
            cells = [f'<td class="ref">{_text(row.code)}</td>']
            texts = dict(zip(statics[1:], row.cells))
            for kind, _ in part.columns[1:]:
                if kind in STATIC_COLUMNS:
                    cells.append(f'<td class="{kind}">{_text(texts[kind])}</td>')
                elif row.style == "head" or not row.ref or _blank(kind):
                    cells.append('<td class="amount"></td>')
                else:
                    column, _, suffix = kind.partition("@")
                    ref = row.ref + suffix
                    if ref not in model.by_ref and not part.source:
                        cells.append('<td class="amount"></td>')
                    else:
                        cells.append(f'<td class="amount" data-ref="{html.escape(ref)}" data-col="{column}"></td>')
            out.append(f"    <tr{cls}>" + "".join(cells) + "</tr>")
        out.append("  </tbody>")
        out.append("</table>")
    out.append("</section>")
    return "\n".join(out) + "\n"
