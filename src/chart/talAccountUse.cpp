#include "chart/talAccountUse.h"

#include <unordered_set>

#include <wx/xml/xml.h>

#include "document/talFileFormat.h"

namespace {

void collectNumbers(const wxXmlNode* node, std::unordered_set<wxString>& numbers)
{
    wxString number;
    if (node->GetAttribute("num", &number))
        numbers.insert(number);
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        collectNumbers(child, numbers);
}

talAccountUse findInEntries(const std::unordered_set<wxString>& numbers, const talFileFormat& data)
{
    talAccountUse use;
    for (const auto& journal : data.getJournals()) {
        const wxXmlNode* node = journal->getNode();
        if (node && node->GetAttribute("deleted", wxString()) == "true")
            continue;
        for (const auto& entry : journal->getArticles()) {
            if (entry->isDeleted())
                continue;
            for (const auto& line : entry->getMouvements()) {
                if (numbers.count(line->number()) == 0)
                    continue;
                use.kind = talAccountUse::entryLine;
                use.number = line->number();
                use.journal = journal->getName();
                use.description = entry->getDescription();
                use.date = entry->getValueDate();
                return use;
            }
        }
    }
    return use;
}

talAccountUse findInBalances(const std::unordered_set<wxString>& numbers, const wxXmlNode* balances)
{
    talAccountUse use;
    if (!balances)
        return use;
    for (const wxXmlNode* balance = balances->GetChildren(); balance; balance = balance->GetNext()) {
        if (balance->GetName() != "balance")
            continue;
        for (const wxXmlNode* line = balance->GetChildren(); line; line = line->GetNext()) {
            if (line->GetName() != "debit" && line->GetName() != "credit")
                continue;
            const wxString number = line->GetAttribute("num", wxString());
            if (numbers.count(number) == 0)
                continue;
            use.kind = talAccountUse::openingBalance;
            use.number = number;
            use.forecast = balance->GetAttribute("realisation", wxString()) == "false";
            return use;
        }
    }
    return use;
}

}  // namespace

talAccountUse talFindAccountUse(const wxXmlNode* account, const talFileFormat& data, const wxXmlNode* balances)
{
    if (!account)
        return {};
    std::unordered_set<wxString> numbers;
    collectNumbers(account, numbers);
    talAccountUse use = findInEntries(numbers, data);
    if (use.kind == talAccountUse::none)
        use = findInBalances(numbers, balances);
    return use;
}

wxString talDescribeAccountUse(const talAccountUse& use)
{
    switch (use.kind) {
    case talAccountUse::entryLine: {
        const wxString date = use.date.IsValid() ? use.date.Format("%d/%m/%Y") : wxString("?");
        return wxString::FromUTF8("l'écriture « ") + use.description + wxString::FromUTF8(" » du ") + date +
               " (journal " + use.journal + ") passe sur le compte " + use.number;
    }
    case talAccountUse::openingBalance:
        return wxString::FromUTF8(use.forecast ? "la balance d'ouverture prévisionnelle porte un solde sur le compte "
                                               : "la balance d'ouverture porte un solde sur le compte ") +
               use.number;
    case talAccountUse::none:
        break;
    }
    return wxString();
}
