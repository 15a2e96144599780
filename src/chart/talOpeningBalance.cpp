#include "chart/talOpeningBalance.h"

#include <string_view>
#include <unordered_map>
#include <vector>

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "chart/talChartHost.h"
#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talFiscalYears.h"
#include "document/talWorkingPeriod.h"
#include "document/talModelRules.h"

namespace {

// An account's amounts: its lines added together by side, exactly, and the
// text of a side that one line alone brings (kept as written).
struct Sum {
    wxString number;
    talExactSum sums[2];   // debit, credit
    wxString single[2];
    int lines[2] = {0, 0};
};

void addLine(talMouvementObjContainer& lines, bool debit, const wxString& number, const wxString& amount)
{
    lines.add(talMouvement(-1, debit ? TAL_MVT_DEBIT : TAL_MVT_CREDIT, number, amount, wxString(), wxString(),
                           wxString(), wxArrayString(), wxDateTime()));
}

}  // namespace

talMouvementObjContainer talLinesByAccount(const talMouvementObjContainer& lines, bool netted)
{
    std::vector<Sum> sums;
    std::unordered_map<wxString, std::size_t> index;
    for (const auto& line : lines) {
        if (line->value().empty())
            continue;
        const bool debit = line->getType() == TAL_MVT_DEBIT;
        if (!debit && line->getType() != TAL_MVT_CREDIT)
            continue;
        const wxString text = talCurrentToCLocale(line->value());
        const auto [at, added] = index.emplace(line->number(), sums.size());
        if (added) {
            sums.emplace_back();
            sums.back().number = line->number();
        }
        Sum& sum = sums[at->second];
        const int side = debit ? 0 : 1;
        sum.sums[side].add(std::string_view(text.utf8_str()), talReadAmount(text), false);
        sum.single[side] = text;
        ++sum.lines[side];
    }
    talMouvementObjContainer result;
    for (const Sum& sum : sums) {
        if (!netted) {
            for (const int side : {0, 1})
                if (sum.lines[side] > 0 && !sum.sums[side].isZero())
                    addLine(result, side == 0, sum.number,
                            sum.lines[side] == 1 ? sum.single[side] : sum.sums[side].text());
            continue;
        }
        // One balance per account: its debits less its credits, on the greater side.
        talExactSum net = sum.sums[0];
        net.subtract(sum.sums[1]);
        if (net.isZero())
            continue;
        const int side = net.sign() > 0 ? 0 : 1;
        const bool asWritten = sum.lines[1 - side] == 0 && sum.lines[side] == 1 && !sum.single[side].StartsWith("-");
        addLine(result, side == 0, sum.number, asWritten ? sum.single[side] : net.magnitudeText());
    }
    return result;
}

wxXmlNode* talMakeBalanceNode(const talMouvementObjContainer& lines, const wxDateTime& date, bool forecast)
{
    auto* balance = new wxXmlNode(wxXML_ELEMENT_NODE, "balance");
    balance->AddAttribute("date", talDateToString(date));
    balance->AddAttribute("realisation", forecast ? "false" : "true");
    wxXmlNode* last = nullptr;
    for (const auto& line : talLinesByAccount(lines, true)) {
        auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, line->getType() == TAL_MVT_DEBIT ? "debit" : "credit");
        child->AddAttribute("num", line->number());
        child->AddAttribute("solde", line->value());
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
        if (!exercice || exercice->GetName() != "exercice") {
            wxLogError("%s", wxString::FromUTF8("E635 Incohérence interne : le document n'a pas d'exercice, "
                                                "la balance d'ouverture n'est pas enregistrée."));
            delete balance;
            return nullptr;
        }
        balances = new wxXmlNode(wxXML_ELEMENT_NODE, "balances");
        exercice->AddChild(balances);
    }
    const wxString book = forecast ? "false" : "true";
    for (wxXmlNode* child = balances->GetChildren(); child;) {
        wxXmlNode* next = child->GetNext();
        wxString realisation;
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
