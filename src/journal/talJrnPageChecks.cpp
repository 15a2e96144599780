// The journal page's check and its self-tests of the debug mode.
#include "journal/talJrnPage.h"

#include <wx/log.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talJrnData.h"
#include "journal/talJournalCheck.h"
#include "journal/talJournalSelfTests.h"
#include "journal/talJrnHost.h"

namespace {

// talCheckingJournal is set for as long as the check runs, however it ends.
class CheckingJournal {
public:
    CheckingJournal() { talCheckingJournal = true; }
    ~CheckingJournal() { talCheckingJournal = false; }
    CheckingJournal(const CheckingJournal&) = delete;
    CheckingJournal& operator=(const CheckingJournal&) = delete;
};

}  // namespace

talJournalCheckResult talJrnPage::checkJournal()
{
    // First, as it posts the journals (and the page shown is rebuilt).
    std::vector<int> staleClosings = m_host ? m_host->staleClosingYears() : std::vector<int>();
    const talArticleArray shown = getShownArticles();
    {
        CheckingJournal checking;
        // Each shown entry becomes the current one in turn; only the last stays
        // selected, so the table is told once.
        for (talArticle* entry : shown) {
            talCurrentArticle = entry;
            updatePossibilities();
        }
        if (!m_rows.getDateItems().empty())
            select(m_rows.getDateItems().back().get());
    }
    // The journal's entries dated outside the book's years show in no page: they are checked too.
    const talFiscalYearsSpan years = talFiscalYearsSpan::current();
    talArticleArray checkedEntries = shown;
    for (const auto& entry : m_data->getArticles())
        if (talJrnData::isWritten(*entry) && !years.contains(entry->getValueDate()))
            checkedEntries.push_back(entry.get());
    std::size_t checked = 0;
    for (const talArticle* entry : checkedEntries)
        if (entry->hasMouvement())
            ++checked;
    return {getName(), checked,
            talCheckJournalEntries(checkedEntries, m_host ? m_host->getAccountPlan() : nullptr, years),
            std::move(staleClosings)};
}

bool talJrnPage::peupler(unsigned seed)
{
    const talArticle entry = talPopulateEntry(talSelfTestAccounts(m_host ? m_host->getAccountPlan() : nullptr), seed);
    if (!entry.hasMouvement())
        return false;
    return insertArticle(entry, true, searchText());
}

std::vector<talStressStep> talJrnPage::eprouver(unsigned seed, const std::function<bool()>& balanceSheetHolds,
                                                         const std::function<void()>& postAgain)
{
    std::vector<talStressStep> steps;
    const auto entries = talStressEntries(talSelfTestAccounts(m_host ? m_host->getAccountPlan() : nullptr), seed);
    for (const talStressEntry& test : entries) {
        // Added without marking the document: the entry goes again below.
        talArticle copy(test.entry);
        copy.setExpanded(true);
        talArticle& stored = m_data->getArticles().add(copy);
        init(searchText());
        if (m_data->getArticles().indexOf(&stored) < 0) {
            wxLogError("%s", "Something went wrong");
            break;
        }
        const bool balanced = balanceSheetHolds ? balanceSheetHolds() : true;
        if (!balanced)
            wxLogMessage("%s", talXTranslate("The balance sheet integrity test fail after use account") + " "
                                   + test.account);
        steps.push_back({test.account, balanced});
        removeArticle(stored);
    }
    init(searchText());
    if (postAgain)
        postAgain();
    return steps;
}
