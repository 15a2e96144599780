/*
 * Checks the entries of a page against the chart of accounts and the document's fiscal years, and
 * turns the results into French text for the check's window. collectNumbers first gathers every
 * account number of the chart, and separately those with no sub-account. talCheckJournalEntries
 * then tests balance, description, accounts and date for each entry that has lines. It keeps a
 * finding only when there is a problem. The text functions build the summary sentence and one line
 * per finding from the result.
 */
#include "journal/talJournalCheck.h"

#include <unordered_set>

#include <wx/xml/xml.h>

#include "core/talAmountFormat.h"
#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talModelRules.h"

namespace {

// all holds every number in the chart. leaves holds only those without sub-accounts, the only ones
// a line may use.
struct ChartNumbers {
    std::unordered_set<wxString> all;
    std::unordered_set<wxString> leaves;
};

void collectNumbers(const wxXmlNode* node, ChartNumbers& numbers)
{
    // A null chart yields no numbers, so every non-empty account on a line is then reported as
    // absent from the chart.
    for (const wxXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != "compt")
            continue;
        const wxString number = child->GetAttribute("num", wxString());
        numbers.all.insert(number);
        bool hasAccount = false;
        // An account is a leaf when none of its direct child elements is "compt", and the scan
        // stops at the first one found. Only non-leaves are descended into, so nested accounts are
        // collected at any depth.
        for (const wxXmlNode* sub = child->GetChildren(); sub && !hasAccount; sub = sub->GetNext())
            hasAccount = sub->GetType() == wxXML_ELEMENT_NODE && sub->GetName() == "compt";
        if (hasAccount)
            collectNumbers(child, numbers);
        else
            numbers.leaves.insert(number);
    }
}

wxString quoted(const wxString& text)
{
    return wxString::FromUTF8("« ") + text + wxString::FromUTF8(" »");
}

}  // namespace

std::vector<talJournalFinding> talCheckJournalEntries(const talArticleArray& entries, const wxXmlNode* chart,
                                                      const talFiscalYearsSpan& years)
{
    ChartNumbers numbers;
    collectNumbers(chart, numbers);
    std::vector<talJournalFinding> findings;
    for (talArticle* entry : entries) {
        if (!entry || !entry->hasMouvement())
            continue;
        // The finding copies the entry's date, reference and description, keeps a pointer to the
        // entry, and records whether the date falls outside the document's years.
        talJournalFinding finding{entry->getValueDate(), entry->getReference(), entry->getDescription(), {},
                                  entry, !years.contains(entry->getValueDate())};
        // The debit and credit doubles only feed the message. Whether the entry balances is judged
        // on the separate exact sum.
        double debit = 0.0;
        double credit = 0.0;
        talExactSum difference;
        for (const auto& line : entry->getMouvements()) {
            (line->getType() == TAL_MVT_DEBIT ? debit : credit) += line->amount();
            line->addSignedAmountTo(difference);
        }
        if (!talIsBalancedSum(difference))
            finding.problems.push_back(wxString::FromUTF8("écriture déséquilibrée (débit ") + talPrintDouble(debit)
                                       + wxString::FromUTF8(", crédit ") + talPrintDouble(credit) + ")");
        // A description made only of spaces counts as missing.
        if (entry->getDescription().Strip(wxString::both).empty())
            finding.problems.push_back(wxString::FromUTF8("écriture sans libellé"));
        // Each account number is reported at most once per entry, even when several lines use it.
        // Leaf numbers are skipped before insertion and never reported.
        std::unordered_set<wxString> reported;
        for (const auto& line : entry->getMouvements()) {
            const wxString& number = line->number();
            if (numbers.leaves.count(number) || !reported.insert(number).second)
                continue;
            // An empty number is reported as a line without account. A number known to the chart
            // but not a leaf is a grouping account. Any other number is absent from the chart.
            if (number.empty())
                finding.problems.push_back(wxString::FromUTF8("ligne sans numéro de compte"));
            else if (numbers.all.count(number))
                finding.problems.push_back("compte " + number
                                           + wxString::FromUTF8(" : compte de regroupement, pas un compte de détail"));
            else
                finding.problems.push_back("compte " + number + wxString::FromUTF8(" absent du plan comptable"));
        }
        if (finding.outsideYears)
            finding.problems.push_back(wxString::FromUTF8("date hors des exercices du document (") + years.describe()
                                       + wxString::FromUTF8(") : l'écriture n'apparaît dans aucun journal ni état"));
        // An entry with no problems produces no finding, so a sound journal gives an empty vector.
        if (!finding.problems.empty())
            findings.push_back(std::move(finding));
    }
    return findings;
}

namespace {

// « 2024 », « 2023 et 2024 », « 2022, 2023 et 2024 ».
wxString yearsText(const std::vector<int>& years)
{
    // An empty list gives an empty text.
    wxString text;
    for (std::size_t i = 0; i < years.size(); ++i)
        text += (i == 0 ? "" : i + 1 == years.size() ? " et " : ", ") + wxString::Format("%d", years[i]);
    return text;
}

}  // namespace

wxString talJournalCheckSummary(const talJournalCheckResult& result)
{
    const std::size_t checked = result.checked;
    // The singular is used for exactly one entry. For example, 0 gives "0 écritures contrôlées".
    const wxString counted = checked == 1 ? wxString::FromUTF8("1 écriture contrôlée")
                                          : wxString::Format(wxString::FromUTF8("%zu écritures contrôlées"), checked);
    wxString summary =
        result.findings.empty()
            ? "Le journal " + quoted(result.journal) + " est correct : " + counted + ", aucune anomalie."
            : "Journal " + quoted(result.journal) + " : " + counted + ", "
                  + (result.findings.size() == 1
                         ? wxString::FromUTF8("1 écriture à corriger")
                         : wxString::Format(wxString::FromUTF8("%zu écritures à corriger"), result.findings.size()))
                  + ".";
    // The stale closing years go on a new line after either sentence, whether or not there are
    // findings.
    if (!result.staleClosingYears.empty())
        summary += wxString::FromUTF8("\nLes écritures de clôture des SIG de ") + yearsText(result.staleClosingYears)
                   + wxString::FromUTF8(" ne correspondent plus aux journaux : « Écrire les SIG » les écrit de nouveau.");
    return summary;
}

wxString talJournalFindingDate(const talJournalFinding& finding)
{
    // An invalid date, as on an entry without value date, shows as "sans date".
    return finding.date.IsValid() ? talShownDate(finding.date) : wxString::FromUTF8("sans date");
}

wxString talJournalFindingProblems(const talJournalFinding& finding)
{
    wxString text;
    for (std::size_t i = 0; i < finding.problems.size(); ++i)
        text += (i ? " ; " : "") + finding.problems[i];
    return text;
}

wxString talJournalFindingText(const talJournalFinding& finding)
{
    wxString text = talJournalFindingDate(finding) + ", ";
    // An empty reference shows as "sans référence". The description is added in parentheses only
    // when it is not empty.
    text += finding.reference.empty() ? wxString::FromUTF8("sans référence") : wxString::FromUTF8("pièce ") + finding.reference;
    if (!finding.description.empty())
        text += " (" + finding.description + ")";
    return text + " : " + talJournalFindingProblems(finding);
}
