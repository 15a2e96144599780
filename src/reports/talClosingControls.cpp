// What the statements say of the book beside their figures, over the last run
// of the engine: the closing controls of the rules that fail (the alerts of
// the statements page, each naming the accounts, their titles and balances and
// the entries an accountant can act on), the result of earlier years the
// balance sheet holds until it is allocated (a note, not a disagreement), and
// the balance-sheet check, which is the page's own control of the two totals.
#include "reports/talReferenceManager.h"

#include <algorithm>
#include <cmath>

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talAmountFormat.h"
#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talChartOfAccounts.h"
#include "document/talFileFormat.h"
#include "document/talGrandLivreData.h"
#include "document/talModelRules.h"

namespace {

wxString utf8(const char* text)
{
    // The French literals are UTF-8 bytes, and FromUTF8 decodes them as such instead of by the
    // current locale.
    return wxString::FromUTF8(text);
}

// "a", "a et b", "a, b et c".
wxString listed(const wxArrayString& items)
{
    // The separator before the last item is " et " and before every other item ", ". For example,
    // {"a", "b", "c"} gives "a, b et c", and an empty array gives an empty string.
    wxString text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text << (i + 1 == items.size() ? " et " : ", ");
        text << items[i];
    }
    return text;
}

bool sameAmount(double a, double b)
{
    // Only magnitudes are compared, so a cause of 100 matches a difference of -100. The sign of a
    // difference depends only on which ref is first.
    return talIsNilAtPrecision(std::fabs(a) - std::fabs(b));
}

bool underAny(const wxString& number, const wxArrayString& prefixes)
{
    // An empty prefix list matches no number.
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const wxString& p) { return number.StartsWith(p); });
}

// The accounts under prefixes outside the statements, in words: "de la classe 9".
wxString apartWords(const wxArrayString& prefixes)
{
    // A one-character prefix is read as a class. {"9"} gives "de la classe 9", and {"90", "91"}
    // gives "des comptes 90 et des comptes 91".
    wxArrayString words;
    for (const wxString& prefix : prefixes)
        words.Add((prefix.length() == 1 ? utf8("de la classe ") : utf8("des comptes ")) + prefix);
    return listed(words);
}

// "le compte …" after "de": "du compte …".
wxString ofPhrase(const wxString& phrase)
{
    // Any phrase that starts with neither article just gets "de " in front, so "la caisse" becomes
    // "de la caisse".
    if (phrase.StartsWith("le "))
        return "du " + phrase.Mid(3);
    if (phrase.StartsWith("les "))
        return "des " + phrase.Mid(4);
    return "de " + phrase;
}

// A label "du bilan" as the subject "le bilan".
wxString subjectOf(const wxString& label)
{
    // "de la balance" becomes "la balance" by dropping its first three characters. A label with
    // none of these articles comes back unchanged.
    if (label.StartsWith("du "))
        return "le " + label.Mid(3);
    if (label.StartsWith("de la "))
        return label.Mid(3);
    if (label.StartsWith("des "))
        return "les " + label.Mid(4);
    return label;
}

// The document's chart ("plan_comptable" of its "exercice"), or null.
const wxXmlNode* chartOf(talFileFormat* fso)
{
    // Returns the first "plan_comptable" of the first "exercice" that has one. A null format
    // object, an invalid XML document or no such element gives null.
    const wxXmlNode* root = fso != nullptr && fso->getXmlDoc().IsOk() ? fso->getXmlDoc().GetRoot() : nullptr;
    for (const wxXmlNode* exercice = root ? root->GetChildren() : nullptr; exercice; exercice = exercice->GetNext()) {
        if (exercice->GetType() != wxXML_ELEMENT_NODE || exercice->GetName() != "exercice")
            continue;
        for (const wxXmlNode* child = exercice->GetChildren(); child; child = child->GetNext())
            if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "plan_comptable")
                return child;
    }
    return nullptr;
}

// One cause an equality's difference may come from: its amount and its words.
struct Cause {
    // This amount is matched against the control's difference by magnitude alone.
    double amount;
    wxString words;
    bool certain;  // an account the statements cannot read right (not a depreciation)
};

}  // namespace

// Linear search where the first match wins, so a duplicated ref resolves to its earlier line.
// Returns null when there are no rules or no such ref.
const talStatementRule* talReferenceManager::findRule(const wxString& ref) const
{
    if (!m_rules)
        return nullptr;
    for (const talStatementRule& rule : m_rules->lines)
        if (rule.ref == ref)
            return &rule;
    return nullptr;
}

// Flattens a line into the account prefixes it reads, each with the sign it carries. Lines in sum
// keep the sign and lines in minus flip it, so a prefix reached through two minus levels reads
// positive again.
void talReferenceManager::balanceTerms(const wxString& ref, int sign, std::vector<BalanceTerm>& terms, int depth) const
{
    const talStatementRule* rule = findRule(ref);
    // The rules name only lines above: a deeper chain is a fault already reported.
    if (rule == nullptr || depth > 64)
        return;
    // Each prefix gets the line's sign times k, so brut prefixes add and minusNum prefixes
    // subtract. Every term carries the line's result flag and the depreciation flag given here.
    const auto add = [&](const talPrefixRules& rules, int k, bool depreciation) {
        for (std::size_t i = 0; i < rules.prefixes.size(); ++i)
            terms.push_back({rules.prefixes[i], rules.sides[i], sign * k, rule->fromResultTable, depreciation});
    };
    add(rule->brut, 1, false);
    add(rule->minusNum, -1, false);
    // Depreciation prefixes become terms only on debit lines that are not tafire. On any other
    // line, amort and minusAmort add nothing.
    if (rule->side == TAL_REFERENCE_DEBIT && !rule->tafire) {
        add(rule->amort, 1, true);
        add(rule->minusAmort, -1, true);
    }
    // A prefix reached through two paths yields two terms, so readCount sees it twice.
    for (const wxString& line : rule->sum)
        balanceTerms(line, sign, terms, depth + 1);
    for (const wxString& line : rule->minus)
        balanceTerms(line, -sign, terms, depth + 1);
}

// Adds up the signs of the terms that take the account. 1 is a single read, 0 means no line reads
// it, 2 a double read and -1 a deduction. The same term under a sum and under a minus cancels to
// 0.
int talReferenceManager::readCount(const std::vector<BalanceTerm>& terms, const wxString& number, double balance)
{
    int reads = 0;
    for (const BalanceTerm& term : terms)
        if (term.takes(number, balance))
            reads += term.sign;
    return reads;
}

double talReferenceManager::printedValue(const wxString& ref, int k) const
{
    // Liabilities and products print positive.
    const talStatementRule* rule = findRule(ref);
    // Controls, causes and notes all use this printed sign, so amounts read as the page shows
    // them. An unknown ref keeps the engine's sign.
    const double net = getNetAmountByReference(ref, k);
    return rule != nullptr && rule->side == TAL_REFERENCE_CREDIT ? -net : net;
}

bool talReferenceManager::readsIncomeStatement(const talReadingControl& control) const
{
    // Its lines read the year's own entries (a result line may add lines that do).
    std::vector<BalanceTerm> terms;
    for (const wxString& line : control.lines)
        balanceTerms(line, 1, terms);
    // True as soon as any term of any line, nested lines included, carries the result flag. An
    // empty lines list gives false.
    return std::any_of(terms.begin(), terms.end(), [](const BalanceTerm& term) { return term.result; });
}

// A non-zero debit or a non-zero credit is enough, so a year whose entries net to nothing still
// counts.
bool talReferenceManager::hasIncomeStatement(int k) const
{
    // A year the book holds as an opening balance alone (no entry of its own)
    // has its result in 13 already and no income statement.
    return !talIsNilAtPrecision(m_totals.debit(false, k, wxString())) ||
           !talIsNilAtPrecision(m_totals.credit(false, k, wxString()));
}

wxString talReferenceManager::yearLabel(int k) const
{
    // When the first fiscal year parses as a number Y, year k is labelled Y − k. Otherwise the
    // labels are "N", "N-1" and so on.
    long current = 0;
    if (!talExoYears.empty() && talExoYears[0].ToLong(&current))
        return wxString::Format("%ld", current - k);
    return k == 0 ? wxString("N") : wxString::Format("N-%d", k);
}

wxString talReferenceManager::accountTitle(const wxString& number, bool& inChart) const
{
    wxString title;
    // inChart reports whether the number was found, apart from the title, because callers treat a
    // found account with an empty title differently from an absent one.
    inChart = talChartOfAccounts::findTitle(chartOf(m_fso), number, title);
    return title;
}

wxString talReferenceManager::accountWords(const wxString& number, double balance) const
{
    bool inChart = false;
    const wxString title = accountTitle(number, inChart);
    // A zero balance is worded as a credit balance, since only a positive one counts as debit.
    const wxString side = balance > 0 ? utf8("solde débiteur ") : utf8("solde créditeur ");
    // Without a chart (rules run alone) nothing is said of it.
    const bool absent = !inChart && chartOf(m_fso) != nullptr;
    wxString text = "le compte " + number;
    if (inChart && !title.empty())
        text += utf8(" « ") + title + utf8(" »");
    // For example, account 471 with a balance of -250, not found in a loaded chart, gives "le
    // compte 471 (absent du plan comptable, solde créditeur 250)", with 250 formatted by
    // talPrintDouble.
    return text + " (" + (absent ? utf8("absent du plan comptable, ") : wxString()) + side +
           talPrintDouble(std::fabs(balance)) + ")";
}

wxString talReferenceManager::entriesWords(const wxString& number, int k) const
{
    // Year k must exist both in the ledger's per-year account lists and in talExoFirstDays,
    // otherwise no entries are named.
    if (m_ledger == nullptr || k < 0 || static_cast<std::size_t>(k) >= m_ledger->getAccounts().size() ||
        static_cast<std::size_t>(k) >= talExoFirstDays.size())
        return wxString();
    const wxDateTime first = talExoFirstDays[static_cast<std::size_t>(k)].GetDateOnly();
    // Index k − 1 holds the following year's first day. Year k's entries therefore run from its
    // own first day up to the next year's, excluded, and year 0 has no upper bound.
    const wxDateTime next = k > 0 ? talExoFirstDays[static_cast<std::size_t>(k - 1)].GetDateOnly() : wxDateTime();
    wxArrayString named;
    std::size_t count = 0;
    // Every account object with this number in the year contributes its operations to the count.
    for (const talAccount* account : m_ledger->getAccounts()[static_cast<std::size_t>(k)]) {
        if (account->getNumber() != number)
            continue;
        for (const talOperation& operation : account->getOperations()) {
            const wxDateTime& date = operation.getDate();
            if (!date.IsValid() || date.IsEarlierThan(first) || (next.IsValid() && !date.IsEarlierThan(next)))
                continue;
            // Only the first three entries are named, the rest only counted. Five entries give
            // three dated labels followed by "2 autres".
            if (++count <= 3)
                named.Add(utf8("du ") + talShownDate(date) + utf8(" « ") + operation.getLabel() + utf8(" »"));
        }
    }
    if (count == 0)
        return wxString();
    if (count > named.size())
        named.Add(wxString::Format(utf8("%zu autres"), count - named.size()));
    // The article agrees with the count: one entry gives "l'écriture du …", several give "les
    // écritures …".
    return (count == 1 ? utf8("l'écriture ") : utf8("les écritures ")) + listed(named);
}

std::unique_ptr<talReferenceManager::ControlFailure> talReferenceManager::equalityFailure(
    const talEqualityControl& control, int k) const
{
    // The held result applies only when the control has no less lines and pairs an awaiting
    // result's result line with its balance-sheet line, in either order.
    const talAwaitingResult* awaiting = awaitingOf(control);
    double first = printedValue(control.ref1, k);
    double second = printedValue(control.ref2, k);
    // Each less line is subtracted from the second side at its printed value.
    for (const wxString& line : control.less)
        second -= printedValue(line, k);
    // The result awaiting its allocation is read apart: the income statement's
    // result plus it is the balance sheet's.
    const double held = awaiting != nullptr ? awaitingAmount(*awaiting, k) : 0.0;
    // The held amount goes to the result side so both sides stand for the balance-sheet figure.
    // For example, with result 800, balance sheet 1000 and held 200, 800 + 200 equals 1000 and no
    // failure is returned.
    if (awaiting != nullptr && awaiting->result == control.ref1)
        first += held;
    else if (awaiting != nullptr)
        second += held;
    // Sides that agree at the program's precision return null, meaning no failure.
    if (talIsNilAtPrecision(first - second))
        return nullptr;

    auto failure = std::make_unique<ControlFailure>();
    failure->year = k;
    failure->ref1 = control.ref1;
    failure->ref2 = control.ref2;
    // The difference keeps its sign, first minus second, and every cause is matched against it.
    failure->difference = first - second;
    // Each side as the page shows its lines, the result awaiting its allocation beside the year's.
    const auto side = [&](const wxString& ref, const wxArrayString& less, double value) {
        wxString text = ref;
        for (const wxString& line : less)
            text << utf8(" − ") << line;
        // On the result side the value is split back into the year's own figure and the held part,
        // so the text shows "800 + 200 en instance d'affectation" instead of 1000.
        const bool withHeld = awaiting != nullptr && awaiting->result == ref && !talIsNilAtPrecision(held);
        text << " " << talPrintDouble(withHeld ? value - held : value);
        if (withHeld)
            text << (held > 0 ? " + " : utf8(" − ")) << talPrintDouble(std::fabs(held))
                 << utf8(" en instance d'affectation");
        return text;
    };
    wxString text = "Exercice " + yearLabel(k) + utf8(" : ") +
                    (control.label.empty() ? control.ref1 + " et " + control.ref2 : control.label) +
                    utf8(" ne concordent pas : ") + side(control.ref1, {}, first) + ", " +
                    side(control.ref2, control.less, second) + utf8(", écart ") + talPrintDouble(failure->difference) +
                    ".";

    // What the difference may come from: accounts the statements cannot read
    // right (outside every line, apart from the statements, apart and moved by
    // the cash), and the depreciation the control's lines deduct.
    std::vector<Cause> causes;
    // Only readings without a result term are searched for causes.
    for (const talReadingControl& reading : m_rules->readings) {
        if (readsIncomeStatement(reading))
            continue;
        std::vector<BalanceTerm> terms;
        for (const wxString& line : reading.lines)
            balanceTerms(line, 1, terms);
        wxArrayString unread;
        double unreadTotal = 0;
        for (const wxString& prefix : reading.prefixes) {
            // These readings read no result term, so balances are taken with the flag false, as
            // closingControls does for them.
            for (const auto& [number, balance] : m_totals.balances(false, k, prefix)) {
                if (underAny(number, reading.excepted))
                    continue;
                // Only accounts that no line reads at all become this cause. Accounts read twice
                // or deducted are left to the reading controls' own alerts.
                if (readCount(terms, number, balance) == 0) {
                    unread.Add(accountWords(number, balance));
                    unreadTotal += balance;
                }
            }
        }
        if (!unread.empty())
            causes.push_back({unreadTotal, utf8("le solde ") + ofPhrase(listed(unread)) + utf8(", qu'aucun poste ") +
                                               (reading.label.empty() ? utf8("des états") : reading.label) +
                                               utf8(" ne reprend"),
                              true});
        wxArrayString apart, paid;
        double apartTotal = 0, paidTotal = 0;
        for (const wxString& prefix : reading.apart) {
            for (const auto& [number, balance] : m_totals.balances(false, k, prefix)) {
                apart.Add(accountWords(number, balance));
                apartTotal += balance;
                // An apart account moved against cash shows up in two causes: once through its
                // balance among the apart accounts, and once through that cash, which is a cause
                // of its own.
                const double cash = m_totals.cashDebit(k, number) + m_totals.cashCredit(k, number);
                if (!talIsNilAtPrecision(cash)) {
                    paid.Add(accountWords(number, balance));
                    paidTotal += cash;
                }
            }
        }
        // An apart total of zero means the apart accounts balance among themselves and cannot
        // explain the difference.
        if (!apart.empty() && !talIsNilAtPrecision(apartTotal))
            causes.push_back({apartTotal, utf8("le solde ") + ofPhrase(listed(apart)) + ", " +
                                              apartWords(reading.apart) +
                                              (paid.empty() ? utf8(", passé contre un compte des états")
                                                            : utf8(", passé contre la trésorerie")),
                              true});
        if (!paid.empty())
            causes.push_back({paidTotal, utf8("la trésorerie payée ou reçue contre ") + listed(paid) + ", " +
                                             apartWords(reading.apart) + utf8(", que les états ne reprennent pas"),
                              true});
    }
    // Every line of the control is read with sign 1, because here only the depreciation prefixes
    // matter, not how the lines combine.
    std::vector<BalanceTerm> terms;
    balanceTerms(control.ref1, 1, terms);
    balanceTerms(control.ref2, 1, terms);
    for (const wxString& line : control.less)
        balanceTerms(line, 1, terms);
    wxArrayString depreciated;
    wxArrayString seen;
    double depreciation = 0;
    for (const BalanceTerm& term : terms) {
        // Result terms are skipped, and seen keeps each account to one count even when several
        // terms take it.
        if (!term.depreciation || term.result)
            continue;
        for (const auto& [number, balance] : m_totals.balances(false, k, term.prefix)) {
            if (!term.takes(number, balance) || seen.Index(number) != wxNOT_FOUND)
                continue;
            seen.Add(number);
            depreciated.Add(accountWords(number, balance));
            depreciation += balance;
        }
    }
    if (!depreciated.empty())
        causes.push_back({depreciation, utf8("la dépréciation portée sur ") + listed(depreciated) +
                                            utf8(" : le bilan la déduit, sans mouvement de trésorerie"),
                          false});

    // The first cause whose magnitude matches the difference is named as its origin. Causes are
    // tried in the order built: per reading, unread accounts, then apart accounts, then cash, with
    // depreciation last.
    const auto explains = std::find_if(causes.begin(), causes.end(),
                                       [&](const Cause& c) { return sameAmount(c.amount, failure->difference); });
    if (explains != causes.end()) {
        text += utf8(" L'écart vient ") + ofPhrase(explains->words) + ".";
    } else {
        // Without a match, depreciation is left out because its certain flag is false. With no
        // certain cause at all, the text points at the program's rules.
        wxArrayString possible;
        for (const Cause& cause : causes)
            if (cause.certain)
                possible.Add(cause.words);
        text += possible.empty() ? utf8(" Aucun compte du livre n'explique cet écart à lui seul : les règles des "
                                        "états du programme sont peut-être en cause, signalez-le.")
                                 : utf8(" L'écart peut venir ") + ofPhrase(listed(possible)) + ".";
    }
    failure->text = text;
    return failure;
}

const talAwaitingResult* talReferenceManager::awaitingOf(const talEqualityControl& control) const
{
    // Returns the first awaiting result that fits. A control with less lines never gets one.
    for (const talAwaitingResult& awaiting : m_rules->awaiting)
        if (control.less.empty() && ((awaiting.result == control.ref1 && awaiting.balanceSheet == control.ref2) ||
                                     (awaiting.result == control.ref2 && awaiting.balanceSheet == control.ref1)))
            return &awaiting;
    return nullptr;
}

double talReferenceManager::awaitingAmount(const talAwaitingResult& awaiting, int k) const
{
    // Read from the accounts: what the accounts of the results carried hold at
    // the close (13), and what the accounts of the income statement hold
    // beyond the year's own entries (the earlier years' not closed, less the
    // year's own once it is closed into 13).
    double held = 0;
    // Each carried prefix adds its whole balance.
    for (const wxString& prefix : awaiting.carried)
        held += m_totals.balance(false, k, prefix);
    for (const talReadingControl& reading : m_rules->readings) {
        if (reading.lines.empty() || reading.lines[0] != awaiting.result)
            continue;
        // Only readings whose first line is the awaiting result's line contribute.
        for (const wxString& prefix : reading.prefixes)
            held += m_totals.balance(false, k, prefix) - m_totals.balance(true, k, prefix);
    }
    const talStatementRule* sheet = findRule(awaiting.balanceSheet);
    // On a credit balance-sheet line the amount is flipped, as printedValue flips the net, so it
    // adds directly to printed figures.
    return sheet != nullptr && sheet->side == TAL_REFERENCE_CREDIT ? -held : held;
}

std::vector<talReferenceManager::ControlFailure> talReferenceManager::closingControls() const
{
    std::vector<ControlFailure> failures;
    if (!m_rules)
        return failures;
    // At most the current year and the previous one are checked, and only one when the totals hold
    // a single year.
    const int years = std::min(2, m_totals.years());
    for (int k = 0; k < years; ++k) {
        const wxString year = "Exercice " + yearLabel(k) + utf8(" : ");
        // The result of a year held as an opening balance alone is in 13 already: not compared.
        const bool incomeStatement = hasIncomeStatement(k);
        for (const talEqualityControl& control : m_rules->equalities) {
            std::vector<BalanceTerm> terms;
            balanceTerms(control.ref1, 1, terms);
            balanceTerms(control.ref2, 1, terms);
            // For a year held only as an opening balance, controls that read any result term are
            // skipped, while balance-sheet-only controls still run.
            if (!incomeStatement &&
                std::any_of(terms.begin(), terms.end(), [](const BalanceTerm& term) { return term.result; }))
                continue;
            if (auto failure = equalityFailure(control, k))
                failures.push_back(std::move(*failure));
        }
        for (const talReadingControl& control : m_rules->readings) {
            const bool result = readsIncomeStatement(control);
            // A reading with no label is named by its lines, so lines {"BA", "BB"} give "des
            // lignes BA et BB".
            const wxString where = control.label.empty() ? utf8("des lignes ") + listed(control.lines) : control.label;
            std::vector<BalanceTerm> terms;
            for (const wxString& line : control.lines)
                balanceTerms(line, 1, terms);
            ControlFailure failure;
            failure.year = k;
            failure.lines = control.lines;
            wxArrayString sentences;
            for (const wxString& prefix : control.prefixes) {
                // Readings of the income statement take balances with the flag true and the others
                // with false. The apart accounts below use the same flag.
                for (const auto& [number, balance] : m_totals.balances(result, k, prefix)) {
                    if (underAny(number, control.excepted))
                        continue;
                    const int reads = readCount(terms, number, balance);
                    // Only a single read is correct. At 0 the text asks to move the balance and
                    // names its entries, or "solde d'ouverture" when the year has none. Counts
                    // above 1, or negative ones, blame the rules.
                    if (reads == 1)
                        continue;
                    failure.accounts.Add(number + " (" + talPrintDouble(balance) + ")");
                    const wxString account = accountWords(number, balance);
                    if (reads == 0) {
                        const wxString entries = entriesWords(number, k);
                        sentences.Add(account + utf8(" n'entre dans aucun poste ") + where +
                                      utf8(" : virez son solde sur le compte du plan qui convient (") +
                                      (entries.empty() ? utf8("solde d'ouverture") : utf8("mouvementé par ") + entries) +
                                      ")");
                    }
                    else
                        sentences.Add(account +
                                      (reads > 1 ? wxString::Format(utf8(" est repris %d fois dans les postes "), reads)
                                                 : utf8(" est déduit des postes ")) +
                                      where +
                                      utf8(" : les règles des états du programme sont en cause, signalez-le"));
                }
            }
            // The accounts apart from the statements balance among themselves.
            double apartTotal = 0;
            std::vector<std::pair<wxString, double>> apart;
            for (const wxString& prefix : control.apart) {
                for (const auto& account : m_totals.balances(result, k, prefix)) {
                    apartTotal += account.second;
                    apart.push_back(account);
                }
            }
            // Apart accounts whose balances cancel out pass. A non-zero total gives one sentence
            // for each apart account with a balance.
            if (!talIsNilAtPrecision(apartTotal)) {
                for (const auto& [number, balance] : apart) {
                    const wxString entries = entriesWords(number, k);
                    failure.accounts.Add(number + " (" + talPrintDouble(balance) + ")");
                    sentences.Add(accountWords(number, balance) + ", " + apartWords(control.apart) +
                                  utf8(" que les états ne reprennent pas, a été passé contre un compte des états, ce "
                                       "qui déséquilibre ") +
                                  subjectOf(where) + utf8(" : passez ") +
                                  (entries.empty() ? utf8("ce solde") : entries) + utf8(" contre un autre compte ") +
                                  apartWords(control.apart));
                }
            }
            // A reading that produced no sentence adds no failure, even though failure was already
            // filled in.
            if (sentences.empty())
                continue;
            // Sentences after the first are joined with ". " and have their first letter
            // upper-cased, so the alert reads as one paragraph after the year prefix.
            wxString text = year + sentences[0];
            for (std::size_t i = 1; i < sentences.size(); ++i)
                text << ". " << sentences[i].Mid(0, 1).Upper() << sentences[i].Mid(1);
            failure.text = text + ".";
            failures.push_back(std::move(failure));
        }
    }
    return failures;
}

std::vector<talReferenceManager::ClosingNote> talReferenceManager::closingNotes() const
{
    std::vector<ClosingNote> notes;
    if (!m_rules)
        return notes;
    // Uses the same two-year window as closingControls. The continue below skips a year without an
    // income statement entirely, including its cash notes.
    const int years = std::min(2, m_totals.years());
    for (int k = 0; k < years; ++k) {
        if (!hasIncomeStatement(k))
            continue;
        for (const talAwaitingResult& awaiting : m_rules->awaiting) {
            const double amount = awaitingAmount(awaiting, k);
            if (talIsNilAtPrecision(amount))
                continue;
            const bool profit = amount > 0;
            // Which years: the latest results not allocated, back to the
            // result the opening balance carried.
            wxArrayString named;
            double left = amount;
            // Walks back from year k + 1, subtracting each year's printed figure until the amount
            // is used up. A year with an income statement subtracts its result line and the walk
            // goes on, while an opening-balance year subtracts its balance-sheet line and stops.
            // Held 300 against a year k + 1 result of 300 names only that year.
            for (int j = k + 1; j < m_totals.years() && !talIsNilAtPrecision(left); ++j) {
                const bool own = hasIncomeStatement(j);
                left -= printedValue(own ? awaiting.result : awaiting.balanceSheet, j);
                named.Add(yearLabel(j));
                if (!own)
                    break;
            }
            // If the years walked do not add up to the amount, none is named and the text speaks
            // of earlier years in general.
            if (!talIsNilAtPrecision(left))
                named.Clear();
            // Reversed so the years read oldest first.
            std::reverse(named.begin(), named.end());
            const wxString which = named.empty() ? utf8("le résultat des exercices antérieurs")
                                   : named.size() == 1 ? utf8("le résultat de l'exercice ") + named[0]
                                                       : utf8("les résultats des exercices ") + listed(named);
            wxString text = "Exercice " + yearLabel(k) + utf8(" : ") + which + ", " +
                            (profit ? utf8("bénéficiaire") : utf8("déficitaire")) + utf8(" de ") +
                            talPrintDouble(std::fabs(amount)) +
                            (named.size() > 1 ? utf8(" au total, attendent leur affectation. ")
                                              : utf8(", attend son affectation. ")) +
                            utf8("Le bilan le porte avec le résultat de l'exercice : ") + awaiting.balanceSheet + " " +
                            talPrintDouble(printedValue(awaiting.balanceSheet, k)) + " = " + awaiting.result + " " +
                            talPrintDouble(printedValue(awaiting.result, k)) + (profit ? " + " : utf8(" − ")) +
                            talPrintDouble(std::fabs(amount)) + utf8(" en instance d'affectation. ");

            // Where it is: the accounts of the results carried, and the
            // income-statement accounts of earlier years not closed.
            // A profit sits in credit on a line of the liabilities.
            const talStatementRule* sheet = findRule(awaiting.balanceSheet);
            // inCredit is true for a profit on a credit line or a loss on a debit line. Only
            // carried accounts whose balance lies on that side are named as holding the amount.
            const bool inCredit = profit == (sheet != nullptr && sheet->side == TAL_REFERENCE_CREDIT);
            wxArrayString accounts, held;
            for (const wxString& prefix : awaiting.carried)
                for (const auto& [number, balance] : m_totals.balances(false, k, prefix))
                    if ((balance < 0) == inCredit) {
                        accounts.Add(number);
                        held.Add(accountWords(number, balance));
                    }
            // Opening balances of the result readings' prefixes are what earlier years left
            // unclosed on income-statement accounts.
            double unclosed = 0;
            for (const talReadingControl& reading : m_rules->readings)
                if (!reading.lines.empty() && reading.lines[0] == awaiting.result)
                    for (const wxString& prefix : reading.prefixes)
                        unclosed += m_totals.opening(false, k, prefix);
            if (!talIsNilAtPrecision(unclosed))
                held.Add(utf8("les comptes de charges et de produits ") +
                         (named.empty() ? utf8("des exercices antérieurs") : utf8("de l'exercice ") + listed(named)) +
                         utf8(", que la clôture n'a pas soldés"));
            if (!held.empty())
                text += utf8("Il est resté sur ") + listed(held) + ". ";
            // The entry that clears it: the account of the result of that sign
            // when the earlier years were not closed.
            if (accounts.empty() || !talIsNilAtPrecision(unclosed)) {
                for (const wxString& prefix : awaiting.carried) {
                    bool inChart = false;
                    accountTitle(prefix + (profit ? "1" : "9"), inChart);
                    accounts.Add(inChart ? prefix + (profit ? "1" : "9") : prefix);
                    break;
                }
            }
            wxArrayString targets;
            for (const wxString& number : profit ? awaiting.profit : awaiting.loss) {
                bool inChart = false;
                const wxString title = accountTitle(number, inChart);
                targets.Add(number + (inChart && !title.empty() ? utf8(" « ") + title + utf8(" »") : wxString()));
            }
            wxArrayString cleared;
            for (const wxString& number : accounts) {
                bool inChart = false;
                const wxString title = accountTitle(number, inChart);
                cleared.Add(number + (inChart && !title.empty() ? utf8(" « ") + title + utf8(" »") : wxString()));
            }
            wxString choices;
            // Targets are joined with " ou " before the last, so three targets give "a, b ou c".
            for (std::size_t i = 0; i < targets.size(); ++i)
                choices << (i == 0 ? "" : i + 1 == targets.size() ? " ou " : ", ") << targets[i];
            text += utf8("L'écriture d'affectation le solde : ") +
                    (profit ? utf8("au débit de ") : utf8("au crédit de ")) + listed(cleared) + utf8(" pour ") +
                    talPrintDouble(std::fabs(amount)) +
                    (targets.empty() ? wxString()
                                     : (profit ? utf8(", au crédit de ") : utf8(", au débit de ")) + choices) +
                    utf8(", selon la décision d'affectation.");
            notes.push_back({k, text});
        }
        // The cash a line reads against accounts the forms give no line.
        for (const talOpenReading& open : m_rules->openReadings) {
            for (const wxString& prefix : open.prefixes) {
                // Each account under the prefix with cash moved in the reading's direction gets
                // its own note. A positive net is worded as paid, otherwise as received.
                for (const auto& [number, net] : m_totals.cashAccounts(k, prefix, open.direction)) {
                    bool inChart = false;
                    const wxString title = accountTitle(number, inChart);
                    const wxString entries = entriesWords(number, k);
                    notes.push_back(
                        {k, "Exercice " + yearLabel(k) + utf8(" : ") + talPrintDouble(std::fabs(net)) +
                                (net > 0 ? utf8(" payés") : utf8(" reçus")) + " contre le compte " + number +
                                (inChart && !title.empty() ? utf8(" « ") + title + utf8(" »") : wxString()) +
                                utf8(", pour lequel ") +
                                (open.table.empty() ? utf8("le tableau des flux") : open.table) +
                                utf8(" n'a pas de ligne, sont portés en ") +
                                open.line + (open.label.empty() ? wxString() : " (" + open.label + ")") +
                                (entries.empty() ? wxString() : utf8(" : ") + entries) + "."});
                }
            }
        }
    }
    return notes;
}

bool talReferenceManager::integriteBilan()
{
    // generate(false) runs before any rule or reference is read, and only year 0 is checked.
    generate(false);
    if (!m_rules->hasReferences) {
        wxLogError("%s", utf8("Contrôle du bilan impossible : ce système comptable n'a pas de règles d'états "
                              "financiers."));
        return false;
    }
    const talReference* assetsLine = findReference("BZ");
    const talReference* liabilitiesLine = findReference("DZ");
    if (assetsLine == nullptr || liabilitiesLine == nullptr) {
        const wxString missing = assetsLine == nullptr && liabilitiesLine == nullptr
                                     ? utf8("BZ (total de l'actif) ni de ligne DZ (total du passif)")
                                 : assetsLine == nullptr ? utf8("BZ (total de l'actif)")
                                                         : utf8("DZ (total du passif)");
        wxLogError("%s", utf8("Contrôle du bilan impossible : les règles des états financiers n'ont pas de ligne ") +
                             missing + ".");
        return false;
    }
    // The page's control of the two totals: the rules' own (a line that is
    // another alone stands for it: the minimal system's BZ is its GZ), else
    // the program's.
    const auto alias = [this](wxString ref) {
        // Follows a line made of exactly one summed line and nothing else (no prefixes, minus
        // lines or report) down to the line it stands for, at most 64 steps.
        for (int depth = 0; depth < 64; ++depth) {
            const talStatementRule* rule = findRule(ref);
            if (rule == nullptr || rule->sum.size() != 1 || !rule->brut.prefixes.empty() ||
                !rule->minusNum.prefixes.empty() || !rule->amort.prefixes.empty() || !rule->minus.empty() ||
                !rule->report.empty())
                break;
            ref = rule->sum[0];
        }
        return ref;
    };
    const talEqualityControl own{"BZ", "DZ", {}, utf8("Le total de l'actif (BZ) et celui du passif (DZ)")};
    const talEqualityControl* control = &own;
    // The last equality whose refs alias to BZ and DZ, in that order and without less lines,
    // replaces the built-in control.
    for (const talEqualityControl& equality : m_rules->equalities)
        if (equality.less.empty() && alias(equality.ref1) == alias("BZ") && alias(equality.ref2) == alias("DZ"))
            control = &equality;
    // A failure is logged as a message, not as an error, and makes the check return false.
    const auto failure = equalityFailure(*control, 0);
    if (!failure)
        return true;
    wxLogMessage("%s", failure->text);
    return false;
}
