/*
 * Finds, before an import, which of its lines the document already holds. talTrialBalanceHeldLines
 * nets the book's opening balance per account from the "balances" element and from earlier
 * imported balance entries. It also totals, per side and account, the imported movement entries
 * whose period meets the import's. Each opening or movement line is marked held when that figure
 * matches it exactly. The result feeds talTrialBalanceFreshQuestion, which offers the new lines,
 * then talTrialBalanceHeldQuestion for the rest.
 */
#include "chart/talTrialBalanceHeld.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "document/talArticle.h"
#include "document/talEntryImport.h"
#include "document/talJrnData.h"
#include "document/talModelRules.h"

namespace {

// Entries written by an import are recognised only by these description endings.
const char* const kBalancesEntry = ": Soldes importés";
const char* const kMovementsEntry = ": Mouvements importés";

void addAmount(talExactSum& sum, const wxString& amount, bool negate)
{
    // Amounts come in the user's notation and are converted to C before the exact sum reads both
    // text and double.
    const wxString text = talCurrentToCLocale(amount);
    sum.add(std::string_view(text.utf8_str()), talReadAmount(text), negate);
}

wxString lineWords(const char* kind, const talMouvement& line)
{
    // The canonical C text with a comma for the point, as the French questions show amounts.
    wxString amount = talCanonicalAmount(talCurrentToCLocale(line.getValue()));
    amount.Replace(".", ",");
    return wxString::FromUTF8(kind) + " " + line.getNumber()
           + (line.getType() == TAL_MVT_DEBIT ? wxString::FromUTF8(" débit ") : wxString::FromUTF8(" crédit "))
           + amount;
}

long dayOf(const wxDateTime& date)
{
    // Gives a yyyymmdd number, so days compare as longs; wx months start at 0, hence the +1.
    return date.GetYear() * 10000L + (date.GetMonth() + 1) * 100L + date.GetDay();
}

}   // namespace

talTrialBalanceHeld talTrialBalanceHeldLines(const std::vector<const talJrnData*>& journals, const wxXmlNode* balances,
                                             bool forecast, const talMouvementObjContainer& opening,
                                             const talMouvementObjContainer& movements, const wxDateTime& start,
                                             const wxDateTime& end)
{
    talTrialBalanceHeld result;
    // One flag per input line, false until a matching figure is found.
    result.opening.assign(opening.size(), false);
    result.movements.assign(movements.size(), false);
    // The book's balances by account, debits less credits.
    std::unordered_map<wxString, talExactSum> net;
    const wxString book = forecast ? "false" : "true";
    for (const wxXmlNode* balance = balances ? balances->GetChildren() : nullptr; balance;
         balance = balance->GetNext()) {
        // Only the import's book counts; a balance without the attribute matches neither book.
        if (balance->GetName() != "balance" || balance->GetAttribute("realisation", wxString()) != book)
            continue;
        for (const wxXmlNode* line = balance->GetChildren(); line; line = line->GetNext())
            if (line->GetName() == "debit" || line->GetName() == "credit")
                addAmount(net[line->GetAttribute("num", wxString())], line->GetAttribute("solde", wxString()),
                          line->GetName() == "credit");
    }
    // The movement entries, each with its day, to find the periods they stand for.
    struct Moves {
        long day;
        const talArticle* entry;
    };
    std::vector<Moves> moves;
    const wxString balancesEntry = wxString::FromUTF8(kBalancesEntry);
    const wxString movementsEntry = wxString::FromUTF8(kMovementsEntry);
    for (const talJrnData* journal : journals) {
        if (!journal)
            continue;
        for (const auto& entry : journal->getArticles()) {
            // Entries not written or without a valid value date count neither as balances nor as
            // movements.
            if (!talJrnData::isWritten(*entry) || !entry->getValueDate().IsValid())
                continue;
            const wxString description = entry->getDescription();
            if (description.EndsWith(balancesEntry)) {
                for (const auto& line : entry->getMouvements())
                    addAmount(net[line->getNumber()], line->getValue(), line->getType() != TAL_MVT_DEBIT);
            } else if (description.EndsWith(movementsEntry)) {
                moves.push_back({dayOf(entry->getValueDate()), entry.get()});
            }
        }
    }
    // Sorted by day, each movement entry is taken to cover the days after the previous entry's day
    // up to its own.
    std::sort(moves.begin(), moves.end(), [](const Moves& a, const Moves& b) { return a.day < b.day; });
    const long from = start.IsValid() ? dayOf(start) : 0;
    // A missing bound stays open: 0 and 99999999 lie before and after any yyyymmdd day.
    const long to = end.IsValid() ? dayOf(end) : 99999999L;
    std::unordered_map<wxString, talExactSum> moved;   // "d601", "c521"
    long previous = 0;                                  // the day before the entry's period
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // previous changes only when the day does, so entries of one day share a period.
        if (i > 0 && moves[i].day != moves[i - 1].day)
            previous = moves[i - 1].day;
        // An entry counts when its period meets the import's. For example, with entries on day 10
        // and day 20 and an import from day 11 to day 20, the first ends before the start and is
        // skipped, while the second starts after day 10 and counts. With previous at 0 there is no
        // lower end.
        if (moves[i].day < from || (previous != 0 && previous >= to))
            continue;
        for (const auto& line : moves[i].entry->getMouvements())
            addAmount(moved[(line->getType() == TAL_MVT_DEBIT ? "d" : "c") + line->getNumber()], line->getValue(),
                      false);
    }
    const std::size_t shown = 20;
    // Counts every line but keeps at most 20 names per kind for the questions.
    auto tell = [&](bool held, const wxString& words) {
        std::size_t& count = held ? result.held : result.freshCount;
        std::vector<wxString>& names = held ? result.heldNames : result.freshNames;
        if (++count <= shown)
            names.push_back(words);
    };
    for (std::size_t i = 0; i < opening.size(); ++i) {
        const talMouvement& line = opening[i];
        const auto found = net.find(line.getNumber());
        if (found != net.end()) {
            talExactSum difference = found->second;
            // Net less the line: 512 at 70 with an imported debit of 70 gives zero, so the line is
            // held; an account absent from net stays not held.
            addAmount(difference, line.getValue(), line.getType() == TAL_MVT_DEBIT);
            result.opening[i] = difference.isZero();
        }
        tell(result.opening[i], lineWords("solde", line));
    }
    for (std::size_t i = 0; i < movements.size(); ++i) {
        const talMouvement& line = movements[i];
        const auto found = moved.find((line.getType() == TAL_MVT_DEBIT ? "d" : "c") + line.getNumber());
        if (found != moved.end()) {
            talExactSum difference = found->second;
            // The side's total must equal the line exactly, even when it is split over several
            // entries.
            addAmount(difference, line.getValue(), true);
            result.movements[i] = difference.isZero();
        }
        tell(result.movements[i], lineWords("mouvement", line));
    }
    return result;
}

wxString talTrialBalanceFreshQuestion(const talTrialBalanceHeld& held, const wxString& name)
{
    // The total shown is held plus fresh, and the full fresh count goes with at most 20 names.
    return wxString::Format(wxString::FromUTF8("%zu ligne(s) sur %zu de « %s » sont déjà dans le document (même "
                                               "montant sur le même compte, dans la balance d'ouverture ou les "
                                               "écritures d'une balance importée pour une période qui recouvre la "
                                               "sienne) ; %zu n'y sont pas :\n"),
                            held.count(), held.count() + held.fresh(), name, held.fresh())
           + talNamedRows(held.freshNames, held.fresh())
           + wxString::Format(wxString::FromUTF8("\nVoulez-vous importer ces %zu ligne(s) ?\n(Oui : seules celles-ci "
                                                 "sont importées ; la question suivante propose les autres. Non : "
                                                 "rien n'est importé de ce fichier.)"),
                              held.fresh());
}

wxString talTrialBalanceHeldQuestion(const talTrialBalanceHeld& held, const wxString& name)
{
    // Lists the held lines, at most 20 names with their full count.
    return wxString::Format(wxString::FromUTF8("%zu ligne(s) de « %s » sont déjà dans le document (même montant sur "
                                               "le même compte, dans la balance d'ouverture ou les écritures d'une "
                                               "balance importée pour une période qui recouvre la sienne) :\n"),
                            held.count(), name)
           + talNamedRows(held.heldNames, held.count())
           + wxString::FromUTF8("\nVoulez-vous les importer une seconde fois ?\n(Oui : elles sont importées aussi. "
                                "Non : elles ne sont pas importées à nouveau.)");
}
