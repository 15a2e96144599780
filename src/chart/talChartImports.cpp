#include "chart/talChartImports.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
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
#include "core/talAmountFormat.h"
#include "core/talGlobals.h"
#include "document/talChartOfAccounts.h"
#include "document/talFileFormat.h"
#include "document/talFiscalYears.h"
#include "document/talModelRules.h"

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

// An entry of the lines into "Journal des imports"; false when it was not added.
// Its date was accepted before (talMayStoreDated).
bool insertEntry(talChartHost& host, const talMouvementObjContainer& lines, const wxDateTime& date,
                 const wxString& description)
{
    if (lines.empty())
        return false;   // an entry without lines is no entry: no journal is made for it
    const talArticle entry(-1, date, talToday(), description, wxString(), wxString(), wxString(), TAL_MVT_DEBIT,
                           lines, false, false, false, false, false, false);
    if (!host.insertImportedEntry(entry)) {
        wxLogError("%s", wxString::FromUTF8("E52353 Incohérence interne"));
        return false;
    }
    return true;
}

// An entry dated outside the fiscal years would show nowhere: only when the user agrees.
bool mayDateEntry(talChartHost& host, const talMouvementObjContainer& lines, const wxDateTime& date,
                  const wxString& description)
{
    return lines.empty() || talMayStoreDated(date, [&](const wxString& question) {
               return host.askYesNo("Importation de la balance", description + "\n" + question);
           });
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

}  // namespace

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
    const wxString nothing = "Importation de \"" + path + wxString::FromUTF8("\" : rien n'a été importé.\n");
    // A line that may be a total or an account is imported only as the user says.
    if (!parsed.doubtful.empty()) {
        std::vector<wxString> names;
        for (const talTrialBalanceRow& row : parsed.doubtful)
            names.push_back(talTrialBalanceLineName(row));
        const wxString question =
            wxString::Format(wxString::FromUTF8("%zu ligne(s) regroupent d'autres lignes du fichier sans que l'on "
                                                "puisse dire si ce sont des totaux ou des comptes : leurs montants "
                                                "sont la somme des lignes qu'elles regroupent dans certaines "
                                                "colonnes, pas dans d'autres.\n"),
                             names.size()) +
            namedLines(names) +
            wxString::FromUTF8("\nVoulez-vous les importer comme des comptes, avec leurs montants ?\n(Non : rien "
                               "n'est importé de ce fichier.)");
        if (!host.askYesNo(caption, question)) {
            wxLogMessage("%s", nothing + wxString::FromUTF8("Lignes dont on ne peut dire si ce sont des totaux ou "
                                                            "des comptes :\n") +
                                   namedLines(names));
            return true;
        }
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
    for (const wxString& line : parsed.ignored)
        notes.push_back(wxString::FromUTF8("Ligne ignorée: ") + line);
    for (const wxString& repeated : parsed.repeated)
        notes.push_back(repeated);

    const talTrialBalanceLines lines = talTrialBalanceLinesOf(parsed, import.elements);
    const wxString name = import.reference.empty() ? wxFileName(path).GetFullName() : import.reference;
    const bool closing = import.elements == 3;
    const bool balances = import.elements == 0 || import.elements == 1 || closing;
    const bool movements = import.elements == 0 || import.elements == 2;
    const wxDateTime& balanceDate = closing ? import.end : import.start;
    const wxString balancesEntry = name + wxString::FromUTF8(": Soldes importés");
    const wxString movementsEntry = name + wxString::FromUTF8(": Mouvements importés");

    // Every question is asked before anything is written: one « Non » and
    // nothing of the file is stored, neither accounts, balances nor entries.
    const wxDateTime lastDay = talExoLastDay;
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
    if (accepted && balances)
        // A later opening balance would hide the entries dated before it: asked first.
        accepted = import.technique == 0 ? talMayMoveOpeningBalance(host, balanceDate, import.forecast)
                                         : mayDateEntry(host, lines.opening, balanceDate, balancesEntry);
    if (accepted && movements)
        accepted = mayDateEntry(host, lines.movements, import.end, movementsEntry);

    bool balanceWritten = false;
    bool movementsWritten = false;
    if (accepted) {
        for (const talTrialBalanceRow& row : parsed.rows)
            talAddAccountByNumber(index, row.number, row.title, &host);
        if (balances && import.technique == 0) {
            host.saveBalance(lines.opening, balanceDate, import.forecast);
            balanceWritten = true;
        } else if (balances) {
            balanceWritten = insertEntry(host, lines.opening, balanceDate, balancesEntry);
        }
        if (movements)
            movementsWritten = insertEntry(host, lines.movements, import.end, movementsEntry);
    } else {
        // Years a date question added wait for an entry that is not stored.
        talExoLastDay = lastDay;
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
    }
    if (movements)
        summary += totalsText(movementsWritten ? "mouvements ont été enregistrés." : "mouvements n'ont pas été enregistrés.",
                              lines.movements.size(), "Total Mouvements Débit: ",
                              lines.totals[TAL_TB_MOVEMENT_DEBIT], "Total Mouvements Crédit: ",
                              lines.totals[TAL_TB_MOVEMENT_CREDIT]);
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
    wxLogMessage("%s", summary);
    return true;
}

void talImportTrialBalanceFiles(talChartHost& host, const talTrialBalanceImport& import,
                                const std::vector<wxString>& paths)
{
    eachFile(host, "Importation de la balance", paths,
             [&](const wxString& path) { talImportTrialBalanceFile(host, import, path); });
}
