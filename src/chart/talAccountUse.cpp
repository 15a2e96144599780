/*
 * Finds, for each account in a list, the first place the document still uses it or any of its
 * sub-accounts, and puts that use in a sentence. Every number under each account is first mapped
 * to the account's place in the list. One pass over the kept entries' lines, then one over the
 * opening balance lines, fills the matching slot while a count of accounts still without a use
 * falls. Both scans stop once that count reaches zero.
 */
#include "chart/talAccountUse.h"

#include <unordered_map>

#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "document/talFileFormat.h"

namespace {

// Each number of the account and its sub-accounts, to the account's place in the list.
void collectNumbers(const wxXmlNode* node, std::size_t index, std::unordered_map<wxString, std::size_t>& numbers)
{
    // emplace keeps an existing key, so a number already mapped by an earlier account in the list
    // (an account listed along with its own parent, say) stays with that earlier place.
    wxString number;
    if (node->GetAttribute("num", &number))
        numbers.emplace(number, index);
    // Every descendant is walked, not only direct children, so 40, 401 and 4011 under account 40
    // all map to its index.
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        collectNumbers(child, index, numbers);
}

// Sets the first use of each account still without one; gives how many were found.
std::size_t findInEntries(const std::unordered_map<wxString, std::size_t>& numbers, const talFileFormat& data,
                          std::vector<talAccountUse>& uses, std::size_t missing)
{
    for (const auto& journal : data.getJournals()) {
        const wxXmlNode* node = journal->getNode();
        // A journal marked deleted="true" is left out with all its entries; a journal without a
        // node is still searched.
        if (node && node->GetAttribute("deleted", wxString()) == "true")
            continue;
        for (const auto& entry : journal->getArticles()) {
            if (entry->isDeleted())
                continue;
            for (const auto& line : entry->getMouvements()) {
                const auto found = numbers.find(line->number());
                // Only the first line found counts: once a slot's kind is set, later lines on any
                // of its numbers are passed over.
                if (found == numbers.end() || uses[found->second].kind != talAccountUse::none)
                    continue;
                talAccountUse& use = uses[found->second];
                use.kind = talAccountUse::entryLine;
                // The number kept is the line's, which may be a sub-account of the listed account.
                use.number = line->number();
                use.journal = journal->getName();
                use.description = entry->getDescription();
                use.date = entry->getValueDate();
                // Returning 0 also ends the balance scan, whose loops run only while missing is
                // above zero.
                if (--missing == 0)
                    return 0;
            }
        }
    }
    return missing;
}

void findInBalances(const std::unordered_map<wxString, std::size_t>& numbers, const wxXmlNode* balances,
                    std::vector<talAccountUse>& uses, std::size_t missing)
{
    if (!balances)
        return;
    for (const wxXmlNode* balance = balances->GetChildren(); balance && missing > 0; balance = balance->GetNext()) {
        if (balance->GetName() != "balance")
            continue;
        for (const wxXmlNode* line = balance->GetChildren(); line && missing > 0; line = line->GetNext()) {
            if (line->GetName() != "debit" && line->GetName() != "credit")
                continue;
            const wxString number = line->GetAttribute("num", wxString());
            const auto found = numbers.find(number);
            if (found == numbers.end() || uses[found->second].kind != talAccountUse::none)
                continue;
            talAccountUse& use = uses[found->second];
            use.kind = talAccountUse::openingBalance;
            use.number = number;
            // Only an explicit realisation="false" marks the forecast book; a balance without the
            // attribute counts as the realised one.
            use.forecast = balance->GetAttribute("realisation", wxString()) == "false";
            --missing;
        }
    }
}

}  // namespace

std::vector<talAccountUse> talFindAccountUses(const std::vector<const wxXmlNode*>& accounts,
                                              const talFileFormat& data, const wxXmlNode* balances)
{
    // Each slot starts as kind none, so a null account, or one never found, comes back without a
    // use.
    std::vector<talAccountUse> uses(accounts.size());
    std::unordered_map<wxString, std::size_t> numbers;
    std::size_t missing = 0;
    for (std::size_t i = 0; i < accounts.size(); ++i) {
        if (!accounts[i])
            continue;
        collectNumbers(accounts[i], i, numbers);
        ++missing;
    }
    // With nothing to look for (an empty list or only nulls), the document is not scanned at all.
    if (missing == 0)
        return uses;
    // Entries first: their use is the one the user recognises.
    missing = findInEntries(numbers, data, uses, missing);
    findInBalances(numbers, balances, uses, missing);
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
        // An invalid value date is shown as "?" so the sentence is still complete.
        const wxString date = use.date.IsValid() ? talShownDate(use.date) : wxString("?");
        return wxString::FromUTF8("l'écriture « ") + use.description + wxString::FromUTF8(" » du ") + date +
               " (journal " + use.journal + ") passe sur le compte " + use.number;
    }
    case talAccountUse::openingBalance:
        return wxString::FromUTF8(use.forecast ? "la balance d'ouverture prévisionnelle porte un solde sur le compte "
                                               : "la balance d'ouverture porte un solde sur le compte ") +
               use.number;
    // none gives the empty string, as does any kind not handled above.
    case talAccountUse::none:
        break;
    }
    return wxString();
}
