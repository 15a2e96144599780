#include "reports/talReportRows.h"

#include <cmath>

#include <wx/xml/xml.h>

#include "core/talAmountFormat.h"
#include "core/talGlobals.h"
#include "document/talModelRules.h"

talAccountFigures talFiguresOf(const talAccount& account)
{
    talAccountFigures figures;
    account.getBalance(wxArrayString(), &figures.initial, &figures.final, &figures.debit, &figures.credit);
    return figures;
}

bool talIsZeroAmount(double amount)
{
    return talIsBalancedSum(amount);
}

wxString talSoldeTypeName(double balance)
{
    switch (talSoldeTypeOf(balance)) {
    case TAL_SOLDE_DEBIT:
        return "SOLDE_DEBITEUR";
    case TAL_SOLDE_CREDIT:
        return "SOLDE_CREDITEUR";
    default:
        return "SOLDE_NUL";
    }
}

wxString talDisplayAmount(double amount)
{
    return talPrintDouble(amount, -1, 'g', false);
}

talAccountFilter::talAccountFilter(const wxString& text) : m_lower(text.Lower()) {}

bool talAccountFilter::shows(const talAccount& account) const
{
    if (m_lower.empty())
        return true;
    return account.getNumber().Lower().StartsWith(m_lower) || account.getName().Lower().Contains(m_lower);
}

bool talHasOperationFromDay(const talAccount& account, const wxDateTime& day)
{
    const wxDateTime first = day.IsValid() ? day.GetDateOnly() : wxDateTime();
    for (const talOperation& operation : account.getOperations()) {
        if (talCompareDates(operation.getDate(), first) >= 0)
            return true;
    }
    return false;
}

wxDateTime talWorkingStartDay()
{
    return talUserStartDate.IsValid() ? talUserStartDate.GetDateOnly() : wxDateTime();
}

void talChildAppender::append(wxXmlNode* child)
{
    m_parent->InsertChildAfter(child, m_last);
    m_last = child;
}

wxXmlNode* talNewAccountElement(const talAccount& account, const talAccountFigures& figures)
{
    auto* compte = new wxXmlNode(wxXML_ELEMENT_NODE, "compte");
    compte->AddAttribute("number", account.getNumber());
    compte->AddAttribute("name", account.getName());
    compte->AddAttribute("typeSoldeANouveau", talSoldeTypeName(figures.initial));
    compte->AddAttribute("soldeANouveau", talDisplayAmount(std::fabs(figures.initial)));
    return compte;
}

void talAddFinalBalance(wxXmlNode* element, const talAccountFigures& figures)
{
    element->AddAttribute("typeSoldeFinal", talSoldeTypeName(figures.final));
    element->AddAttribute("soldeFinal", talDisplayAmount(std::fabs(figures.final)));
}

void talAddAmountAttribute(wxXmlNode* element, const char* name, double amount)
{
    if (!talIsZeroAmount(amount))
        element->AddAttribute(name, talDisplayAmount(amount));
}

void talAddToSides(double balance, double& debitTotal, double& creditTotal)
{
    if (balance > 0)
        debitTotal += balance;
    else if (balance < 0)
        creditTotal -= balance;
}
