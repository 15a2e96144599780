/*
 * Writes the opening balance into the XML document and checks its date. talMakeBalanceNode builds
 * a detached "balance" element from lines netted per account through talLinesByAccount.
 * talStoreBalanceNode hands that element to the document, replacing the earlier balance of the
 * same book. Once stored or refused, the caller no longer owns the element.
 * talMayMoveOpeningBalance checks a new date for the actual book and lets the user decide when
 * entries would fall before it.
 */
#include "chart/talOpeningBalance.h"

#include <vector>

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "chart/talChartHost.h"
#include "chart/talTrialBalance.h"
#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talFiscalYears.h"
#include "document/talWorkingPeriod.h"
#include "document/talModelRules.h"

wxXmlNode* talMakeBalanceNode(const talMouvementObjContainer& lines, const wxDateTime& date, bool forecast)
{
    auto* balance = new wxXmlNode(wxXML_ELEMENT_NODE, "balance");
    balance->AddAttribute("date", talDateToString(date));
    // This attribute tells the two books apart, and talStoreBalanceNode and
    // talTrialBalanceHeldLines both match on it.
    balance->AddAttribute("realisation", forecast ? "false" : "true");
    wxXmlNode* last = nullptr;
    for (const auto& line : talLinesByAccount(lines, true)) {
        auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, line->getType() == TAL_MVT_DEBIT ? "debit" : "credit");
        child->AddAttribute("num", line->number());
        child->AddAttribute("solde", line->value());
        // Inserting after the previous child keeps the accounts in the order talLinesByAccount
        // returns them.
        if (last)
            balance->InsertChildAfter(child, last);
        else
            balance->AddChild(child);
        last = child;
    }
    return balance;
}

wxXmlNode* talStoreBalanceNode(wxXmlDocument& document, wxXmlNode* balances, wxXmlNode* balance, bool forecast)
{
    if (!balances) {
        wxXmlNode* root = document.GetRoot();
        wxXmlNode* exercice = root ? root->GetChildren() : nullptr;
        while (exercice && exercice->GetType() != wxXML_ELEMENT_NODE)
            exercice = exercice->GetNext();
        // Only the root's first element child is examined, after skipping text or comment nodes; a
        // first element with another name is refused like a missing one.
        if (!exercice || exercice->GetName() != "exercice") {
            wxLogError("%s", wxString::FromUTF8("E635 Incohérence interne : le document n'a pas d'exercice, "
                                                "la balance d'ouverture n'est pas enregistrée."));
            // The function owns the element it is given, so on refusal it frees the element and
            // returns null.
            delete balance;
            return nullptr;
        }
        balances = new wxXmlNode(wxXML_ELEMENT_NODE, "balances");
        exercice->AddChild(balances);
    }
    const wxString book = forecast ? "false" : "true";
    for (wxXmlNode* child = balances->GetChildren(); child;) {
        // The next sibling is read before any removal, because the deleted node's link cannot be
        // followed afterwards.
        wxXmlNode* next = child->GetNext();
        wxString realisation;
        // Every balance of the same book is removed, duplicates included; the other book's balance
        // and elements without the attribute stay.
        if (child->GetName() == "balance" && child->GetAttribute("realisation", &realisation) && realisation == book) {
            balances->RemoveChild(child);
            delete child;
        }
        child = next;
    }
    balances->AddChild(balance);
    return balances;
}

bool talMayMoveOpeningBalance(talChartHost& host, const wxDateTime& date, bool forecast)
{
    const talFileFormat* book = host.getDocumentData();
    // A forecast, a missing document or an invalid date is accepted without a question.
    if (forecast || !book || !date.IsValid())
        return true;
    const std::size_t hidden = talEntriesDatedBetween(*book, talFiscalYearsSpan::current().first, date);
    if (hidden == 0)
        return true;
    return host.askYesNo(
        "Balance d'ouverture",
        wxString::Format(wxString::FromUTF8("%zu écriture(s) sont datées avant le %s : avec une balance d'ouverture "
                                            "à cette date, elles seraient hors des exercices du document et "
                                            "n'apparaîtraient dans aucun journal, état ni FEC.\n\n"
                                            "Voulez-vous dater la balance d'ouverture du %s quand même ?"),
                         hidden, talShownDate(date), talShownDate(date)));
}
