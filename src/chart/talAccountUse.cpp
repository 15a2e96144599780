#include "chart/talAccountUse.h"

#include <unordered_map>

#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "document/talFileFormat.h"

namespace {

// Each number of the account and its sub-accounts, to the account's place in the list.
void collectNumbers(const wxXmlNode* node, std::size_t index, std::unordered_map<wxString, std::size_t>& numbers)
{
    wxString number;
    if (node->GetAttribute("num", &number))
        numbers.emplace(number, index);
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        collectNumbers(child, index, numbers);
}

// Calls use with each use of a number, entries first (their use is the one the
// user recognises): the lines of the entries kept in the document's journals
// (deleted entries and journals left out), then the "debit"/"credit" children of
// every "balance" under "balances" (may be null). use gives false to stop.
template <typename Use>
void forEachUse(const talFileFormat& data, const wxXmlNode* balances, Use use)
{
    for (const auto& journal : data.getJournals()) {
        const wxXmlNode* node = journal->getNode();
        if (node && node->GetAttribute("deleted", wxString()) == "true")
            continue;
        for (const auto& entry : journal->getArticles()) {
            if (entry->isDeleted())
                continue;
            for (const auto& line : entry->getMouvements()) {
                const wxString& number = line->number();
                if (!use(number, [&] {
                        talAccountUse found;
                        found.kind = talAccountUse::entryLine;
                        found.number = number;
                        found.journal = journal->getName();
                        found.description = entry->getDescription();
                        found.date = entry->getValueDate();
                        return found;
                    }))
                    return;
            }
        }
    }
    if (!balances)
        return;
    for (const wxXmlNode* balance = balances->GetChildren(); balance; balance = balance->GetNext()) {
        if (balance->GetName() != "balance")
            continue;
        for (const wxXmlNode* line = balance->GetChildren(); line; line = line->GetNext()) {
            if (line->GetName() != "debit" && line->GetName() != "credit")
                continue;
            const wxString number = line->GetAttribute("num", wxString());
            if (!use(number, [&] {
                    talAccountUse found;
                    found.kind = talAccountUse::openingBalance;
                    found.number = number;
                    found.forecast = balance->GetAttribute("realisation", wxString()) == "false";
                    return found;
                }))
                return;
        }
    }
}

}  // namespace

std::vector<talAccountUse> talFindAccountUses(const std::vector<const wxXmlNode*>& accounts,
                                              const talFileFormat& data, const wxXmlNode* balances)
{
    std::vector<talAccountUse> uses(accounts.size());
    std::unordered_map<wxString, std::size_t> numbers;
    std::size_t missing = 0;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        if (!accounts[i])
            continue;
        collectNumbers(accounts[i], i, numbers);
        ++missing;
    }
    if (missing == 0)
        return uses;
    forEachUse(data, balances, [&](const wxString& number, const auto& describe) {
        const auto found = numbers.find(number);
        if (found == numbers.end() || uses[found->second].kind != talAccountUse::none)
            return true;
        uses[found->second] = describe();
        return --missing > 0;
    });
    return uses;
}

std::unordered_map<wxString, talAccountUse> talFirstAccountUses(const talFileFormat& data, const wxXmlNode* balances)
{
    std::unordered_map<wxString, talAccountUse> uses;
    forEachUse(data, balances, [&](const wxString& number, const auto& describe) {
        if (uses.find(number) == uses.end())
            uses.emplace(number, describe());
        return true;
    });
    return uses;
}

talAccountUse talFindAccountUse(const wxXmlNode* account, const talFileFormat& data, const wxXmlNode* balances)
{
    return talFindAccountUses({account}, data, balances).front();
}

wxString talDescribeAccountUse(const talAccountUse& use)
{
    switch (use.kind) {
    case talAccountUse::entryLine: {
        const wxString date = use.date.IsValid() ? talShownDate(use.date) : wxString("?");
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
