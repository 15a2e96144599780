#include "chart/talChartImports.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <string_view>
#include <unordered_set>

#include <wx/defs.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "chart/talAccountUse.h"
#include "chart/talChartFile.h"
#include "chart/talChartHost.h"
#include "chart/talChartSetup.h"
#include "chart/talOpeningBalance.h"
#include "chart/talTrialBalance.h"
#include "chart/talTrialBalanceHeld.h"
#include "core/talAmountFormat.h"
#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talChartOfAccounts.h"
#include "document/talEntryImport.h"
#include "document/talFileFormat.h"
#include "document/talFiscalYears.h"
#include "document/talJrnData.h"
#include "document/talModelRules.h"
#include "document/talWorkingPeriod.h"

namespace {

const char* const kCannotOpen = "Erreur 850b: Impossible d'ouvrir le fichier";

// The title of a chart import's questions: the file's name, not where it lies.
wxString importCaption(const wxString& path)
{
    return wxString::FromUTF8("Importation de «\u00A0") + wxFileName(path).GetFullName() + wxString::FromUTF8("\u00A0»");
}

// The file's text; a file that cannot be opened or is refused is told, one that
// cannot be read is not. Lines that held bytes that are not UTF-8 are told.
bool readFile(const wxString& path, wxString& text)
{
    talImportFileNotes notes;
    switch (talReadImportFile(path, text, &notes)) {
    case talImportFileRead::ok:
        if (!notes.invalidLines.empty())
            wxLogWarning("%s", talInvalidBytesNotice(path, notes.invalidLines));
        return true;
    case talImportFileRead::cannotOpen:
        wxLogError("%s", kCannotOpen);
        return false;
    case talImportFileRead::refused:
        wxLogError("%s", notes.refusal);
        return false;
    case talImportFileRead::unreadable:
        break;
    }
    return false;
}

template <typename ImportOne>
void eachFile(talChartHost& host, const wxString& title, const std::vector<wxString>& paths, ImportOne importOne)
{
    std::unique_ptr<talProgress> progress = host.startProgress(title, wxString(), static_cast<int>(paths.size()));
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (progress)
            progress->update(static_cast<int>(i),
                             wxString::FromUTF8("Importation de « ") + wxFileName(paths[i]).GetFullName() +
                                 wxString::FromUTF8(" »…"));
        importOne(paths[i]);
    }
    if (progress)
        progress->update(static_cast<int>(paths.size()), wxString());
}

talExactSum signedSum(const talMouvementObjContainer& lines, double& debit, double& credit)
{
    debit = 0;
    credit = 0;
    talExactSum sum;
    for (const auto& line : lines) {
        const double amount = talReadAmount(line->value());
        (line->getType() == TAL_MVT_DEBIT ? debit : credit) += amount;
        sum.add(line->getType() == TAL_MVT_DEBIT ? amount : -amount);
    }
    return sum;
}

// The lines named, one a line (the first twenty, then how many more).
wxString namedLines(const std::vector<wxString>& names)
{
    wxString text;
    const std::size_t shown = 20;
    for (std::size_t i = 0; i < names.size() && i < shown; ++i)
        text += "  " + names[i] + "\n";
    if (names.size() > shown)
        text += wxString::Format(wxString::FromUTF8("  … et %zu autre(s).\n"), names.size() - shown);
    return text;
}

// The summary of a file of which nothing was stored.
wxString nothingImported(const wxString& path)
{
    return "Importation de \"" + path + wxString::FromUTF8("\" : rien n'a été importé.\n");
}

// Asks about the lines of a file named in the question (head, the names, then
// ask), « Non » storing nothing of it; true for « Oui ». On « Non », the summary
// says nothing was imported and names them under title.
bool agreedForLines(talChartHost& host, const wxString& caption, const wxString& path, const wxString& head,
                    const std::vector<wxString>& names, const wxString& ask, const wxString& title)
{
    if (host.askYesNo(caption, head + namedLines(names) + "\n" + ask +
                                   wxString::FromUTF8("\n(Non : rien n'est importé de ce fichier.)")))
        return true;
    wxLogMessage("%s", nothingImported(path) + title + namedLines(names));
    return false;
}

// True when the lines balance or the user wants them written all the same; the
// question names the lines left out as group totals, which may be why.
bool balancedOrAccepted(talChartHost& host, const talMouvementObjContainer& lines, const wxString& what,
                        const std::vector<wxString>& totals)
{
    double debit = 0;
    double credit = 0;
    const talExactSum sum = signedSum(lines, debit, credit);
    if (talIsBalancedSum(sum))
        return true;
    const double difference = debit - credit;
    wxString message = what + wxString::FromUTF8(" ne sont pas équilibrés :\nTotal débit : ") +
                       talPrintDouble(debit) + wxString::FromUTF8("\nTotal crédit : ") + talPrintDouble(credit) +
                       wxString::FromUTF8("\nÉcart : ") + talPrintDouble(difference);
    if (!totals.empty())
        message += wxString::Format(wxString::FromUTF8("\n\n%zu ligne(s) ont été lues comme des totaux de comptes "
                                                       "de regroupement et laissées de côté (leurs montants sont la "
                                                       "somme des lignes qu'elles regroupent) :\n"),
                                    totals.size())
                   + namedLines(totals);
    message += wxString::FromUTF8("\n\nVoulez-vous les enregistrer quand même ?");
    return host.askYesNo("Importation de la balance", message);
}

// The entry into "Journal des imports"; false when it was not added. Its date
// was accepted before (talMayStoreDated).
bool insertEntry(talChartHost& host, const talArticle& entry)
{
    if (!host.insertImportedEntry(entry)) {
        wxLogError("%s", wxString::FromUTF8("E52353 Incohérence interne"));
        return false;
    }
    return true;
}

wxString totalsText(const char* counted, std::size_t count, const char* debitLabel, double debit,
                     const char* creditLabel, double credit)
{
    return wxString::Format("%lu ", static_cast<unsigned long>(count)) + wxString::FromUTF8(counted) + "\n" +
           wxString::FromUTF8(debitLabel) + talPrintDouble(debit) + "\n" +
           wxString::FromUTF8(creditLabel) + talPrintDouble(credit) + "\n";
}

// The numbers that are not to be added: those a file would add under a leaf
// account carrying entry lines or an opening balance, which would then take no
// more entries, unless the user agrees (as the chart setup asks). Empty when no
// such leaf is met or the user agreed.
std::unordered_set<wxString> numbersKeptOut(talChartHost& host, const talChartIndex& chart,
                                            const wxArrayString& numbers, const wxString& caption)
{
    std::unordered_set<wxString> out;
    const talFileFormat* data = host.getDocumentData();
    if (!chart.chart() || !data)
        return out;
    std::vector<const wxXmlNode*> leaves;
    std::unordered_map<const wxXmlNode*, std::size_t> leafIndex;
    std::vector<const wxXmlNode*> leafOf(numbers.size(), nullptr);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i].empty() || chart.find(numbers[i]))
            continue;
        // The account of the chart the missing one would be added under.
        const wxXmlNode* ancestor = chart.findAncestor(numbers[i]);
        if (!ancestor || ancestor->GetChildren() || ancestor->GetName() != "compt")
            continue;
        leafOf[i] = ancestor;
        if (leafIndex.emplace(ancestor, leaves.size()).second)
            leaves.push_back(ancestor);
    }
    if (leaves.empty())
        return out;
    const std::vector<talAccountUse> uses = talFindAccountUses(leaves, *data, host.getBalancesNode());
    wxString list;
    std::size_t used = 0;
    for (std::size_t l = 0; l < leaves.size(); ++l) {
        if (uses[l].kind == talAccountUse::none)
            continue;
        if (++used <= 10)
            list += wxString::FromUTF8("- le compte ") + leaves[l]->GetAttribute("num", wxString()) + " : " +
                    talDescribeAccountUse(uses[l]) + ";\n";
    }
    if (used == 0)
        return out;
    if (used > 10)
        list += wxString::Format(wxString::FromUTF8("- … et %lu autre(s).\n"), static_cast<unsigned long>(used - 10));
    const wxString question =
        wxString::FromUTF8("Le fichier ajoute des sous-comptes à des comptes utilisés :\n") + list +
        wxString::FromUTF8("Un compte qui a des sous-comptes ne reçoit plus d'écritures ; ses montants devront être "
                           "reportés sur un sous-compte.\n\nVoulez-vous quand même leur ajouter ces sous-comptes ?\n"
                           "(Non : ces sous-comptes ne sont pas importés.)");
    if (host.askYesNo(caption, question))
        return out;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (!leafOf[i])
            continue;
        if (uses[leafIndex.at(leafOf[i])].kind != talAccountUse::none)
            out.insert(numbers[i]);
    }
    return out;
}

// What a chart import that replaces the chart keeps of it: the accounts an entry
// line or an opening balance names, those the system protects (which the chart
// setup refuses to delete), and the parents of both.
class ChartKeeper {
public:
    explicit ChartKeeper(talChartHost& host)
    {
        if (talFileFormat* data = host.getDocumentData()) {
            m_uses = talFirstAccountUses(*data, host.getBalancesNode());
            talProtectedAccounts(data->getFunc(), talCurrentSystem.getModelCode(), m_protected);
        }
    }

    // Removes the node's sub-accounts that nothing keeps; true when the node stays.
    bool prune(wxXmlNode* node)
    {
        bool keep = false;
        if (node->GetName() == "compt") {
            const wxString number = node->GetAttribute("num", wxString());
            const auto use = m_uses.find(number);
            if (use != m_uses.end())
                m_reasons.push_back(wxString::FromUTF8("- le compte ") + number + " : "
                                    + talDescribeAccountUse(use->second) + ";\n");
            else if (talIsProtectedAccount(m_protected, number))
                m_reasons.push_back(wxString::FromUTF8("- le compte ") + number
                                    + wxString::FromUTF8(" : le système comptable le protège (il sert aux états "
                                                         "financiers);\n"));
            keep = use != m_uses.end() || talIsProtectedAccount(m_protected, number);
        }
        for (wxXmlNode* child = node->GetChildren(); child;) {
            wxXmlNode* next = child->GetNext();
            if (child->GetName() == "compt") {
                if (prune(child)) {
                    keep = true;
                } else {
                    node->RemoveChild(child);
                    delete child;
                }
            }
            child = next;
        }
        return keep;
    }

    // The accounts kept for themselves, one line each (the first ten, then how many more).
    wxString reasons() const
    {
        wxString text;
        const std::size_t shown = 10;
        for (std::size_t i = 0; i < m_reasons.size() && i < shown; ++i)
            text += m_reasons[i];
        if (m_reasons.size() > shown)
            text += wxString::Format(wxString::FromUTF8("- … et %zu autre(s).\n"), m_reasons.size() - shown);
        return text;
    }
    std::size_t count() const { return m_reasons.size(); }

private:
    std::unordered_map<wxString, talAccountUse> m_uses;
    wxArrayString m_protected;
    std::vector<wxString> m_reasons;
};

// Whether a row brings amounts to the columns the import takes.
bool bringsAmounts(const talTrialBalanceRow& row, int elements)
{
    std::vector<int> columns;
    if (elements == 0 || elements == 1)
        columns.insert(columns.end(), {TAL_TB_OPENING_DEBIT, TAL_TB_OPENING_CREDIT});
    if (elements == 0 || elements == 2)
        columns.insert(columns.end(), {TAL_TB_MOVEMENT_DEBIT, TAL_TB_MOVEMENT_CREDIT});
    if (elements == 3)
        columns.insert(columns.end(), {TAL_TB_CLOSING_DEBIT, TAL_TB_CLOSING_CREDIT});
    for (int column : columns)
        if (row.amounts[column] != 0)
            return true;
    return false;
}

const wxXmlNode* firstAccountChild(const wxXmlNode* node)
{
    for (const wxXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext())
        if (child->GetName() == "compt")
            return child;
    return nullptr;
}

// The accounts of the file's rows that will have sub-accounts once the file's
// accounts are in the chart (the chart's own, or the file's: 601 above 6011),
// and the leaf that takes each one's amounts: the first leaf under it, the
// chart's first, else the file's lowest number.
class GroupAccounts {
public:
    GroupAccounts(const talChartIndex& chart, const std::vector<talTrialBalanceRow>& rows) : m_chart(chart)
    {
        for (const talTrialBalanceRow& row : rows) {
            m_numbers.push_back(row.number);
            m_titles.emplace(row.number, row.title);
        }
        std::sort(m_numbers.begin(), m_numbers.end());
        m_numbers.erase(std::unique(m_numbers.begin(), m_numbers.end()), m_numbers.end());
    }
    // The leaf that takes the account's amounts, or empty when it will be a leaf
    // itself; named: the leaf as the question names it.
    wxString leafFor(const wxString& number, wxString& named) const
    {
        wxString at = number;
        const wxXmlNode* node = m_chart.find(number);
        for (;;) {
            if (const wxXmlNode* child = firstAccountChild(node)) {
                node = child;
                at = child->GetAttribute("num", wxString());
                continue;
            }
            const wxString below = fileBelow(at);
            if (below.empty())
                break;
            at = below;
            node = m_chart.find(below);
        }
        if (at == number)
            return wxString();
        named = nameOf(at, node);
        return at;
    }
    // "5 (Trésorerie)": the chart's title, else the file's.
    wxString named(const wxString& number) const { return nameOf(number, m_chart.find(number)); }
    // Every account under the number that will take amounts once the file's
    // accounts are in: the chart's leaves under it that the file gives no
    // sub-account, then the file's numbers under it that head no other, each once.
    std::vector<wxString> leavesUnder(const wxString& number) const
    {
        std::vector<wxString> leaves;
        const auto headsFileNumber = [this](const wxString& at) {
            const wxString below = fileBelow(at);
            return !below.empty() && below != at;
        };
        const wxXmlNode* node = m_chart.find(number);
        if (talChartOfAccounts::hasSubAccounts(node)) {
            wxArrayString numbers;
            wxArrayString titles;
            talChartOfAccounts::parcourtPrefixe(node, numbers, titles);
            for (const wxString& leaf : numbers)
                if (!leaf.empty() && !headsFileNumber(leaf))
                    leaves.push_back(leaf);
        }
        for (auto at = std::upper_bound(m_numbers.begin(), m_numbers.end(), number);
             at != m_numbers.end() && at->StartsWith(number); ++at)
            if (!headsFileNumber(*at) && !talChartOfAccounts::hasSubAccounts(m_chart.find(*at))
                && std::find(leaves.begin(), leaves.end(), *at) == leaves.end())
                leaves.push_back(*at);
        return leaves;
    }

private:
    wxString nameOf(const wxString& number, const wxXmlNode* account) const
    {
        wxString title = account ? account->GetAttribute("nom", wxString()) : wxString();
        if (title.empty()) {
            const auto found = m_titles.find(number);
            title = found != m_titles.end() ? found->second : wxString();
        }
        return title.empty() ? number : number + " (" + title + ")";
    }

    // The lowest number of the file under the number, or empty.
    wxString fileBelow(const wxString& number) const
    {
        auto at = std::upper_bound(m_numbers.begin(), m_numbers.end(), number);
        return at != m_numbers.end() && at->StartsWith(number) ? *at : wxString();
    }

    const talChartIndex& m_chart;
    std::vector<wxString> m_numbers;
    std::unordered_map<wxString, wxString> m_titles;
};

// The accounts of a file's rows that the chart lacks, which the import would
// add: asked about first, named with the file's title and the chart's account
// that would hold each; « Non » leaves their rows out, so nothing is stored on
// them. The summary names them whatever the answer.
class NewAccounts {
public:
    // Asks about the rows' accounts the chart lacks (nothing when there is none)
    // and, on « Non », takes their rows out.
    NewAccounts(talChartHost& host, const talChartIndex& chart, std::vector<talTrialBalanceRow>& rows,
                const wxString& caption)
    {
        std::unordered_set<wxString> seen;
        if (!chart.chart())
            return;   // a book without chart gets no account
        for (const talTrialBalanceRow& row : rows) {
            if (row.number.empty() || chart.find(row.number) || !seen.insert(row.number).second)
                continue;
            wxString named = row.number + (row.title.empty() ? wxString()
                                                             : wxString::FromUTF8(" «\u00A0") + row.title
                                                                   + wxString::FromUTF8("\u00A0»"));
            if (const wxXmlNode* holder = chart.findAncestor(row.number)) {
                const wxString title = holder->GetAttribute("nom", wxString());
                named += ", sous " + holder->GetAttribute("num", wxString())
                         + (title.empty() ? wxString() : " (" + title + ")");
            } else {
                named += wxString::FromUTF8(", à la racine du plan comptable");
            }
            m_named.push_back(named);
        }
        if (m_named.empty())
            return;
        m_agreed = host.askYesNo(
            caption,
            wxString::Format(wxString::FromUTF8("Le fichier porte %zu compte(s) absent(s) du plan comptable, qui "
                                                "seraient créés :\n"),
                             m_named.size())
                + namedLines(m_named)
                + wxString::FromUTF8("\nUn compte mal saisi dans la balance serait créé et recevrait son solde.\n\n"
                                     "Voulez-vous créer ces comptes et importer leurs montants ?\n(Non : ces comptes "
                                     "ne sont pas créés et leurs lignes ne sont pas importées.)"));
        if (m_agreed)
            return;
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&](const talTrialBalanceRow& row) { return seen.count(row.number) > 0; }),
                   rows.end());
    }

    // What the summary says of them: added when the file's accounts were, else not.
    wxString summary(bool added) const
    {
        if (m_named.empty())
            return wxString();
        const wxString what = m_agreed && added ? wxString::FromUTF8("%zu compte(s) ajouté(s) au plan comptable :\n")
                              : m_agreed ? wxString::FromUTF8("%zu compte(s) absent(s) du plan comptable, non "
                                                              "créé(s) :\n")
                                         : wxString::FromUTF8("%zu compte(s) absent(s) du plan comptable, non créé(s) "
                                                              "et dont les lignes n'ont pas été importées :\n");
        return wxString::Format(what, m_named.size()) + namedLines(m_named);
    }

private:
    std::vector<wxString> m_named;
    bool m_agreed = false;
};

// Amounts by side and account ("D521"), in the order first met.
struct SideSums {
    std::vector<wxString> order;
    std::unordered_map<wxString, double> sums;
    void add(bool debit, const wxString& number, double amount)
    {
        const wxString key = (debit ? "D" : "C") + number;
        if (sums.emplace(key, 0).second)
            order.push_back(key);
        sums[key] += amount;
    }
};

// The balances of the book's opening balance (of the book asked) that the lines
// would not keep as they are, as "57 débit 1 000"; existing: how many it holds.
std::vector<wxString> balancesThatWouldGo(const wxXmlNode* balances, bool forecast,
                                          const talMouvementObjContainer& lines, std::size_t& existing)
{
    const wxString book = forecast ? "false" : "true";
    SideSums held;
    for (const wxXmlNode* balance = balances ? balances->GetChildren() : nullptr; balance; balance = balance->GetNext()) {
        if (balance->GetName() != "balance" || balance->GetAttribute("realisation", wxString()) != book)
            continue;
        for (const wxXmlNode* line = balance->GetChildren(); line; line = line->GetNext())
            if (line->GetName() == "debit" || line->GetName() == "credit")
                held.add(line->GetName() == "debit", line->GetAttribute("num", wxString()),
                         talReadAmount(line->GetAttribute("solde", wxString())));
    }
    SideSums next;
    for (const auto& line : lines)
        next.add(line->getType() == TAL_MVT_DEBIT, line->getNumber(), talReadAmount(line->value()));
    existing = held.order.size();
    std::vector<wxString> going;
    for (const wxString& key : held.order) {
        const double amount = held.sums.at(key);
        const auto kept = next.sums.find(key);
        if (kept != next.sums.end() && kept->second == amount)
            continue;
        going.push_back(key.Mid(1) + (key[0] == 'D' ? wxString::FromUTF8(" débit ") : wxString::FromUTF8(" crédit "))
                        + talPrintDouble(amount));
    }
    return going;
}

// What dating the opening balance `date` does to the book's first day, named:
// empty when it stays.
wxString firstDayMoveText(const talFiscalYearsSpan& years, const wxDateTime& date)
{
    if (!years.first.IsValid() || !date.IsValid() || talCompareDates(years.first, date) == 0)
        return wxString();
    wxString text = wxString::FromUTF8("Le premier jour du document passerait du ") + talShownDate(years.first)
                    + wxString::FromUTF8(" au ") + talShownDate(date);
    const int from = date.GetYear();
    const int to = years.first.GetYear() - 1;
    if (from < to)
        text += wxString::Format(wxString::FromUTF8(" : les %d exercices de %d à %d seraient ajoutés au document"),
                                 to - from + 1, from, to);
    else if (from == to)
        text += wxString::Format(wxString::FromUTF8(" : l'exercice %d serait ajouté au document"), from);
    return text + ".";
}

}  // namespace

wxString talTrialBalanceDatesRefusal(int elements, const wxDateTime& start, const wxDateTime& end)
{
    if (elements != 0 || !start.IsValid() || !end.IsValid() || talCompareDates(start, end) <= 0)
        return wxString();
    return wxString::FromUTF8("La date de début (") + talShownDate(start)
           + wxString::FromUTF8(") est postérieure à la date de fin (") + talShownDate(end)
           + wxString::FromUTF8(") : les mouvements seraient datés avant la balance d'ouverture, où aucune page ni "
                                "aucun état ne les montrerait.\nChoisissez une date de fin postérieure à la date de "
                                "début.");
}

bool talImportChartFile(talChartHost& host, const wxString& path, bool several, char separator)
{
    wxString text;
    if (!readFile(path, text))
        return false;
    const talChartFileContent content = talParseChartText(text, separator);
    wxXmlNode* chart = host.getAccountPlan();

    bool replace = false;
    if (chart && chart->GetChildren() && !content.accounts.empty() && !several) {
        const int answer = host.askYesNoCancel(
            importCaption(path),
            wxString::FromUTF8("Voulez-vous supprimer les comptes existants avant d'importer ceux-ci\u00A0? Cliquez sur "
                               "«\u00A0Non\u00A0» si vous voulez fusionner les plans comptables."));
        if (answer == wxCANCEL)
            return false;
        replace = answer == wxYES;
    }
    // Replacing keeps what the book uses and what the system protects.
    std::unique_ptr<ChartKeeper> keeper;
    if (replace) {
        keeper = std::make_unique<ChartKeeper>(host);
        keeper->prune(chart);
    }
    talChartIndex index(chart);
    wxArrayString numbers;
    for (const talChartFileAccount& account : content.accounts)
        numbers.Add(account.number);
    const std::unordered_set<wxString> keptOut = numbersKeptOut(host, index, numbers, importCaption(path));
    // Emptying the chart tells no account hook; each account added tells its own.
    if (replace)
        host.theDocumentIsModified();
    std::size_t added = 0;
    if (chart)
        for (const talChartFileAccount& account : content.accounts)
            if (keptOut.count(account.number) == 0)
                added += talAddAccountByNumber(index, account.number, account.title, &host);

    wxString summary = "Importation de \"" + path + wxString::FromUTF8("\" terminée :\n");
    if (keeper && keeper->count() == 0)
        summary += wxString::FromUTF8("les comptes existants ont été supprimés ;\n");
    else if (keeper)
        summary += wxString::Format(wxString::FromUTF8("les comptes existants ont été supprimés, sauf %zu conservé(s) "
                                                       "avec leurs comptes de regroupement :\n"),
                                    keeper->count())
                   + keeper->reasons();
    summary += wxString::Format(wxString::FromUTF8("%lu comptes ajoutés au plan comptable,\n%lu lignes ignorées "
                                                   "(sans numéro de compte)."),
                                static_cast<unsigned long>(added), static_cast<unsigned long>(content.skipped));
    if (!keptOut.empty())
        summary += wxString::Format(wxString::FromUTF8("\n%lu comptes non importés : ils auraient fait d'un compte "
                                                       "utilisé un compte de regroupement."),
                                    static_cast<unsigned long>(keptOut.size()));
    if (!content.refused.empty()) {
        summary += wxString::Format(wxString::FromUTF8("\n%zu ligne(s) refusée(s) :"), content.refused.size());
        const std::size_t shown = 20;
        for (std::size_t i = 0; i < content.refused.size() && i < shown; ++i)
            summary += "\n  " + content.refused[i];
        if (content.refused.size() > shown)
            summary += wxString::Format(wxString::FromUTF8("\n  … et %zu autre(s)."), content.refused.size() - shown);
    }
    if (!chart)
        summary += wxString::FromUTF8("\nLe document n'a pas de plan comptable : aucun compte n'a été ajouté.");
    wxLogMessage("%s", summary);
    return true;
}

void talImportChartFiles(talChartHost& host, const std::vector<wxString>& paths, char separator)
{
    const bool several = paths.size() > 1;
    eachFile(host, "Importation du plan comptable", paths,
             [&](const wxString& path) { talImportChartFile(host, path, several, separator); });
}

bool talImportTrialBalanceFile(talChartHost& host, const talTrialBalanceImport& import, const wxString& path)
{
    wxString text;
    if (!readFile(path, text))
        return false;
    talTrialBalanceText parsed = talParseTrialBalance(text, import.separator);
    const wxString caption = importCaption(path);
    const wxString nothing = nothingImported(path);
    // A line that may be a total or an account is imported only as the user says.
    if (!parsed.doubtful.empty()) {
        std::vector<wxString> names;
        for (const talTrialBalanceRow& row : parsed.doubtful)
            names.push_back(talTrialBalanceLineName(row));
        const wxString head =
            wxString::Format(wxString::FromUTF8("%zu ligne(s) regroupent d'autres lignes du fichier sans que l'on "
                                                "puisse dire si ce sont des totaux ou des comptes : leurs montants "
                                                "sont la somme des lignes qu'elles regroupent dans certaines "
                                                "colonnes, pas dans d'autres.\n"),
                             names.size());
        if (!agreedForLines(host, caption, path, head, names,
                            wxString::FromUTF8("Voulez-vous les importer comme des comptes, avec leurs montants ?"),
                            wxString::FromUTF8("Lignes dont on ne peut dire si ce sont des totaux ou des comptes :\n")))
            return true;
        parsed.rows.insert(parsed.rows.end(), parsed.doubtful.begin(), parsed.doubtful.end());
        std::stable_sort(parsed.rows.begin(), parsed.rows.end(),
                         [](const talTrialBalanceRow& a, const talTrialBalanceRow& b) { return a.line < b.line; });
    }
    // An account that would turn a leaf in use into a group comes in only if the user agrees.
    wxArrayString numbers;
    for (const talTrialBalanceRow& row : parsed.rows)
        numbers.Add(row.number);
    talChartIndex index(host.getAccountPlan());
    const std::unordered_set<wxString> keptOut = numbersKeptOut(host, index, numbers, caption);
    std::vector<wxString> notes;
    parsed.rows.erase(std::remove_if(parsed.rows.begin(), parsed.rows.end(),
                                     [&](const talTrialBalanceRow& row) {
                                         if (keptOut.count(row.number) == 0)
                                             return false;
                                         notes.push_back(wxString::FromUTF8("Compte non importé, avec ses "
                                                                            "montants : ") + row.number);
                                         return true;
                                     }),
                      parsed.rows.end());
    // The accounts the file would add to the chart, asked about.
    const NewAccounts newAccounts(host, index, parsed.rows, caption);
    for (const wxString& line : parsed.ignored)
        notes.push_back(wxString::FromUTF8("Ligne ignorée: ") + line);
    for (const wxString& repeated : parsed.repeated)
        notes.push_back(repeated);

    // The accounts are made as the file names them; amounts go only on
    // accounts without sub-accounts, the only ones that take them.
    std::vector<std::pair<wxString, wxString>> accounts;
    for (const talTrialBalanceRow& row : parsed.rows)
        accounts.emplace_back(row.number, row.title);
    {
        const GroupAccounts groups(index, parsed.rows);
        std::vector<talTrialBalanceRow*> moved;
        std::vector<talSubAccountChoice> choices;
        for (talTrialBalanceRow& row : parsed.rows) {
            if (!bringsAmounts(row, import.elements))
                continue;
            wxString leafName;
            const wxString leaf = groups.leafFor(row.number, leafName);
            if (leaf.empty())
                continue;
            // Every sub-account that could take the amounts, none chosen: the
            // user picks one.
            talSubAccountChoice choice;
            choice.account = groups.named(row.number);
            for (const wxString& under : groups.leavesUnder(row.number)) {
                choice.numbers.Add(under);
                choice.names.Add(groups.named(under));
            }
            if (choice.numbers.Index(leaf) == wxNOT_FOUND) {
                choice.numbers.Insert(leaf, 0);
                choice.names.Insert(leafName, 0);
            }
            moved.push_back(&row);
            choices.push_back(choice);
        }
        if (!moved.empty()) {
            const wxString head =
                wxString::Format(wxString::FromUTF8("Le plan comptable donne des sous-comptes à %zu compte(s) du "
                                                    "fichier : un compte qui a des sous-comptes ne reçoit ni solde ni "
                                                    "écriture, et la balance d'ouverture ne le montre pas. Leurs "
                                                    "montants iraient sur un de leurs sous-comptes :\n"),
                                 moved.size());
            // « Oui » takes the amounts where the user put each; a line left
            // without its sub-account stores nothing of the file.
            const bool agreed = host.askSubAccounts(
                caption, head,
                wxString::FromUTF8("Choisissez le sous-compte de chacun. Voulez-vous importer leurs montants sur ces "
                                   "sous-comptes\u00A0?\n(Non : rien n'est importé de ce fichier.)"),
                choices);
            const bool eachChosen = std::all_of(choices.begin(), choices.end(), [](const talSubAccountChoice& c) {
                return c.chosen >= 0 && static_cast<std::size_t>(c.chosen) < c.numbers.size();
            });
            if (!agreed || !eachChosen) {
                wxLogMessage("%s", nothingImported(path)
                                       + (agreed ? wxString::FromUTF8("Aucun sous-compte n'a été choisi pour un "
                                                                      "compte qui a des sous-comptes :\n")
                                                 : wxString::FromUTF8("Comptes qui ont des sous-comptes :\n"))
                                       + talSubAccountLines(choices) + newAccounts.summary(false));
                return true;
            }
            for (std::size_t m = 0; m < moved.size(); ++m) {
                const talSubAccountChoice& choice = choices[m];
                const wxString leaf = choice.numbers[static_cast<std::size_t>(choice.chosen)];
                notes.push_back(wxString::FromUTF8("Montants du compte ") + moved[m]->number +
                                wxString::FromUTF8(" portés sur son sous-compte ") + leaf);
                moved[m]->number = leaf;
            }
        }
    }

    const talTrialBalanceLines lines = talTrialBalanceLinesOf(parsed, import.elements);
    const wxString name = import.reference.empty() ? wxFileName(path).GetFullName() : import.reference;
    const bool closing = import.elements == 3;
    const bool balances = import.elements == 0 || import.elements == 1 || closing;
    const bool movements = import.elements == 0 || import.elements == 2;
    const wxDateTime& balanceDate = closing ? import.end : import.start;
    // The opening balance is replaced only by balances: a file without any leaves it as it is.
    const bool replacesBalance = balances && import.technique == 0 && !lines.opening.empty();
    // The entries the import would make, each dated.
    talArticleObjContainer entries;
    std::vector<bool> ofMovements;
    auto entryOf = [&](const talMouvementObjContainer& entryLines, const wxDateTime& date, const wxString& description,
                       bool ofTheMovements) {
        // An entry without lines is no entry: no journal is made for it.
        if (entryLines.empty())
            return;
        entries.add(talArticle(-1, date, talToday(), description, wxString(), wxString(), wxString(), TAL_MVT_DEBIT,
                               entryLines, false, false, false, false, false, false));
        ofMovements.push_back(ofTheMovements);
    };
    if (balances && import.technique == 1)
        entryOf(lines.opening, balanceDate, name + wxString::FromUTF8(": Soldes importés"), false);
    if (movements)
        entryOf(lines.movements, import.end, name + wxString::FromUTF8(": Mouvements importés"), true);

    // Every question is asked before anything is written: one « Non » and
    // nothing of the file is stored, neither accounts, balances nor entries.
    bool accepted = true;
    if (balances)
        accepted = balancedOrAccepted(host, lines.opening,
                                      wxString::FromUTF8("Les soldes importés de « ") + name + wxString::FromUTF8(" »"),
                                      parsed.totals);
    if (accepted && movements)
        accepted = balancedOrAccepted(host, lines.movements,
                                      wxString::FromUTF8("Les mouvements importés de « ") + name +
                                          wxString::FromUTF8(" »"),
                                      parsed.totals);
    // The entries go into the book's years as this import leaves them: from the
    // opening balance's date when it moves it (nothing before the first day it
    // sets: no page would show it).
    talFiscalYearsSpan years = talFiscalYearsSpan::current();
    if (replacesBalance && years.first.IsValid()) {
        years.first = balanceDate;
        if (talCompareDates(years.last, balanceDate) < 0)
            years.last = wxDateTime(31, wxDateTime::Dec, balanceDate.GetYear());
    }
    for (const auto& entry : entries)
        accepted = accepted && talMayStoreDated(entry->getValueDate(), years, [&](const wxString& question) {
                       return host.askYesNo("Importation de la balance", entry->getDescription() + "\n" + question);
                   });
    // A later opening balance would hide the entries dated before it.
    const talFiscalYearsSpan bookYears = talFiscalYearsSpan::current();
    const talFileFormat* bookData = host.getDocumentData();
    const bool hides = replacesBalance && !import.forecast && bookYears.first.IsValid() && bookData
                       && talCompareDates(bookYears.first, balanceDate) < 0
                       && talEntriesDatedBetween(*bookData, bookYears.first, balanceDate) > 0;
    if (accepted && hides)
        accepted = talMayMoveOpeningBalance(host, balanceDate, import.forecast);
    // What the file's balance moves and what of the file is refused, said in
    // the question that lets it replace the book's.
    const wxString moves = replacesBalance && !import.forecast ? firstDayMoveText(bookYears, balanceDate) : wxString();
    const wxString refusedLines =
        parsed.refused.empty()
            ? wxString()
            : wxString::Format(wxString::FromUTF8("\n%zu ligne(s) du fichier sont refusées, sans rien en importer :\n"),
                               parsed.refused.size())
                  + namedLines(parsed.refused);
    // The balances the book holds that the file's would replace.
    if (accepted && replacesBalance) {
        std::size_t existing = 0;
        const std::vector<wxString> going =
            balancesThatWouldGo(host.getBalancesNode(), import.forecast, lines.opening, existing);
        if (!going.empty())
            accepted = host.askYesNo(
                caption,
                wxString::Format(wxString::FromUTF8("La balance d'ouverture du document compte %zu solde(s) de "
                                                    "comptes, que celle de « %s » remplace : %zu solde(s) de la "
                                                    "balance d'ouverture actuelle seraient remplacés ou supprimés :\n"),
                                 existing, name, going.size()) +
                    namedLines(going) + (moves.empty() ? wxString() : "\n" + moves + "\n") + refusedLines +
                    wxString::FromUTF8("\nVoulez-vous remplacer la balance d'ouverture par celle du fichier ?\n(Non "
                                       ": rien n'est importé de ce fichier.)"));
        else if (!moves.empty() && !hides)
            accepted = host.askYesNo(
                caption, moves + "\n" + refusedLines +
                             wxString::FromUTF8("\nVoulez-vous dater la balance d'ouverture du ") +
                             talShownDate(balanceDate) +
                             wxString::FromUTF8(" ?\n(Non : rien n'est importé de ce fichier.)"));
    }
    // What the book already holds of the file, account by account: its balances
    // in an entry a trial balance made or, as an entry, in the opening balance
    // in place; its movements in entries a trial balance made for a period that
    // overlaps the file's, whatever the file's name or reference. Only the
    // lines it lacks come in, when the user says so; those it holds on a « Oui »
    // of their own.
    talMouvementObjContainer openingKept = lines.opening;
    std::size_t heldCount = 0;
    if (accepted && (replacesBalance || !entries.empty())) {
        const talFileFormat* data = host.getDocumentData();
        const talTrialBalanceHeld held = talTrialBalanceHeldLines(
            data ? talShownJournals(*data) : std::vector<const talJrnData*>(),
            balances && import.technique == 1 ? host.getBalancesNode() : nullptr, import.forecast,
            balances ? lines.opening : talMouvementObjContainer(),
            movements ? lines.movements : talMouvementObjContainer(), import.start, import.end);
        if (held.count() > 0) {
            if (held.fresh() > 0)
                accepted = host.askYesNo(caption, talTrialBalanceFreshQuestion(held, name));
            const bool takeHeld = accepted && host.askYesNo(caption, talTrialBalanceHeldQuestion(held, name));
            if (accepted && !takeHeld) {
                heldCount = held.count();
                talMouvementObjContainer movesKept;
                openingKept = talMouvementObjContainer();
                for (std::size_t i = 0; i < lines.opening.size() && balances; ++i)
                    if (!held.opening[i])
                        openingKept.add(lines.opening[i]);
                for (std::size_t i = 0; i < lines.movements.size() && movements; ++i)
                    if (!held.movements[i])
                        movesKept.add(lines.movements[i]);
                entries.clear();
                ofMovements.clear();
                if (balances && import.technique == 1)
                    entryOf(openingKept, balanceDate, name + wxString::FromUTF8(": Soldes importés"), false);
                if (movements)
                    entryOf(movesKept, import.end, name + wxString::FromUTF8(": Mouvements importés"), true);
            }
        }
    }

    bool balanceWritten = false;
    bool movementsWritten = false;
    if (accepted) {
        for (const auto& [number, title] : accounts)
            talAddAccountByNumber(index, number, title, &host);
        if (replacesBalance && !openingKept.empty()) {
            host.saveBalance(openingKept, balanceDate, import.forecast);
            balanceWritten = true;
        }
        for (std::size_t e = 0; e < entries.size(); ++e) {
            if (!insertEntry(host, entries[e]))
                continue;
            (ofMovements[e] ? movementsWritten : balanceWritten) = true;
            // A year the user agreed to add is in the period bar's reach at once.
            talYearsReach(entries[e].getValueDate());
        }
    }
    const bool posted = movementsWritten || (balanceWritten && import.technique == 1);

    for (const wxString& note : notes)
        wxLogMessage("%s", note);
    // A file of which nothing was stored never reads as done.
    const wxString head = balanceWritten || movementsWritten
                              ? "Importation de \"" + path + wxString::FromUTF8("\" terminée:\n")
                          : accepted ? "Importation de \"" + path +
                                           wxString::FromUTF8("\" : aucun solde ni mouvement n'a été importé.\n")
                                     : nothing;
    wxString summary = head +
                       wxString::Format("Le fichier comporte %lu lignes.\n",
                                        static_cast<unsigned long>(parsed.lineCount));
    if (balances) {
        const double* totals = lines.totals + (closing ? TAL_TB_CLOSING_DEBIT : TAL_TB_OPENING_DEBIT);
        summary += totalsText(balanceWritten ? "soldes de comptes ont été enregistrés."
                                             : "soldes de comptes n'ont pas été enregistrés.",
                              lines.opening.size(), "Total Débit: ", totals[0], "Total Crédit: ", totals[1]);
        if (import.technique == 0 && !balanceWritten)
            summary += wxString::FromUTF8("La balance d'ouverture du document est inchangée.\n");
    }
    if (movements)
        summary += totalsText(movementsWritten ? "mouvements ont été enregistrés." : "mouvements n'ont pas été enregistrés.",
                              lines.movements.size(), "Total Mouvements Débit: ",
                              lines.totals[TAL_TB_MOVEMENT_DEBIT], "Total Mouvements Crédit: ",
                              lines.totals[TAL_TB_MOVEMENT_CREDIT]);
    if (heldCount > 0)
        summary += wxString::Format(wxString::FromUTF8("%zu ligne(s) déjà dans le document, non importée(s) à "
                                                       "nouveau.\n"),
                                    heldCount);
    summary += newAccounts.summary(accepted);
    if (!accepted)
        summary += wxString::FromUTF8("Aucun compte n'a été ajouté au plan comptable.\n");
    if (!parsed.totals.empty())
        summary += wxString::Format(wxString::FromUTF8("%lu ligne(s) lue(s) comme des totaux de comptes de "
                                                       "regroupement, sans en importer les montants (le fichier "
                                                       "porte leurs sous-comptes) :\n"),
                                    static_cast<unsigned long>(parsed.totals.size())) +
                   namedLines(parsed.totals);
    if (!parsed.refused.empty()) {
        summary += wxString::Format(wxString::FromUTF8("%lu ligne(s) refusée(s), sans rien en importer :\n"),
                                    static_cast<unsigned long>(parsed.refused.size())) +
                   namedLines(parsed.refused);
    }
    if (posted)
        host.postAllJournals();
    host.showSummary("Importation de la balance", summary);
    return true;
}

void talImportTrialBalanceFiles(talChartHost& host, const talTrialBalanceImport& import,
                                const std::vector<wxString>& paths)
{
    eachFile(host, "Importation de la balance", paths,
             [&](const wxString& path) { talImportTrialBalanceFile(host, import, path); });
}
