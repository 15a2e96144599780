#include "document/talSIG.h"

#include <algorithm>
#include <map>
#include <vector>

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "document/talAccounting.h"
#include "document/talFileFormat.h"
#include "document/talFiscalYears.h"
#include "document/talGrandLivreData.h"
#include "document/talJournalPage.h"
#include "document/talJrnData.h"
#include "document/talSIGArticle.h"
#include "document/talSIGDefinition.h"

struct talSIG::Messages {
    const char* noNumber;
    const char* noReference;
    const char* noPrefix;
    const char* noDefinition;
};

namespace {

// Puts the working period's limit date back however the write ends.
class talLimitDateGuard {
public:
    talLimitDateGuard() : m_saved(talUserLimitDate) {}
    ~talLimitDateGuard() { talUserLimitDate = m_saved; }
    talLimitDateGuard(const talLimitDateGuard&) = delete;
    talLimitDateGuard& operator=(const talLimitDateGuard&) = delete;
    const wxDateTime& saved() const { return m_saved; }

private:
    const wxDateTime m_saved;
};

wxDateTime endOfDay(int day, wxDateTime::Month month, int year)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), month, year, 23, 59, 59, 999);
}

void logError(const char* text)
{
    wxLogError("%s", wxString::FromUTF8(text));
}

}  // namespace

talSIG::talSIG(talAccounting& accounting) : m_accounting(accounting) {}

bool talSIG::initialize()
{
    wxXmlDocument& conf = m_accounting.getFso()->getFunc();
    if (!conf.IsOk())
        return false;
    m_definition = talFindSIGDefinition(conf, talCurrentSystem.getModelCode());
    m_hasPage = true;
    return true;
}

talJournalPage* talSIG::getPage() const
{
    return m_hasPage ? m_accounting.getSigJrn() : nullptr;
}

std::size_t talSIG::programClosings() const
{
    const talJournalPage* page = getPage();
    if (page == nullptr)
        return 0;
    const std::vector<talSIGDefinitionArticle> definition = readDefinition(nullptr);
    std::size_t count = 0;
    for (const auto& entry : page->getData().getArticles())
        count += talJrnData::isWritten(*entry) && talIsProgramClosing(*entry, definition) ? 1 : 0;
    return count;
}

std::size_t talSIG::usersEntries() const
{
    const talJournalPage* page = getPage();
    if (page == nullptr)
        return 0;
    std::size_t count = 0;
    for (const auto& entry : page->getData().getArticles())
        count += talJrnData::isWritten(*entry) ? 1 : 0;
    return count - programClosings();
}

std::size_t talSIG::moveUsersEntries(talJournalPage& page)
{
    const std::vector<talSIGDefinitionArticle> definition = readDefinition(nullptr);
    const auto users = [&definition](const talArticle& entry) {
        return talJrnData::isWritten(entry) && !talIsProgramClosing(entry, definition);
    };
    talArticleObjContainer& entries = page.getData().getArticles();
    if (std::none_of(entries.begin(), entries.end(), [&users](const auto& entry) { return users(*entry); }))
        return 0;
    talJournalPage* target = m_accounting.retreiveOrAddJrn(wxString::FromUTF8(talJournalPage::closingUsersJournal));
    if (target == nullptr || target == &page || target->isSpecial()) {
        wxLogError("%s", "E3628 Incohérence interne");
        return 0;
    }
    // Each entry keeps its object: a selection pointing at one stays good.
    std::size_t moved = 0;
    for (auto& entry : entries.releaseAll()) {
        if (users(*entry)) {
            target->adoptArticle(std::move(entry), false);
            ++moved;
        } else {
            entries.adopt(std::move(entry));
        }
    }
    return moved;
}

void talSIG::clear()
{
    m_moved = 0;
    talJournalPage* page = getPage();
    if (page == nullptr) {
        logError("Impossible d'accéder au journal");
        return;
    }
    m_moved = moveUsersEntries(*page);
    if (m_moved > 0)
        m_accounting.getHost()->theDocumentIsModified();
    const bool hadEntries = !page->getData().getArticles().empty();
    page->clear();
    if (hadEntries)
        m_accounting.getHost()->theDocumentIsModified();
    m_accounting.initJournal(true);
}

void talSIG::write()
{
    static const Messages messages = {"Erreur n°24jm: Données corrompues", "Erreur n°24jn: Données corrompues",
                                      "Erreur n°24jo: Données corrompues",
                                      "Erreur n°2782b Impossible d'accéder à la base de donnée des bilans"};
    run(false, messages);
}

void talSIG::writeAndIgnoreLast()
{
    static const Messages messages = {"Erreur n°24jp: Données corrompues", "Erreur n°24jq: Données corrompues",
                                      "Erreur n°24jr: Données corrompues",
                                      "Erreur n°2782c Impossible d'accéder à la base de donnée des bilans"};
    run(true, messages);
}

void talSIG::run(bool ignoreLast, const Messages& messages)
{
    // The closing entries are written up to the period's end: on days of the
    // book's years only, else the former ones stay.
    talAccountingHost* host = m_accounting.getHost();
    if (talUserLimitDate.IsValid() && !talMayStoreDated(talUserLimitDate, [host](const wxString& question) {
            return host && host->askStoreOutsideYears(wxString::FromUTF8("Date hors des exercices"), question);
        }))
        return;
    clear();
    talJournalPage* page = getPage();
    if (page == nullptr) {
        if (!ignoreLast)
            logError("E372 Journal SIG invalide");
        return;
    }

    bool wrote = false;
    bool postedToAClosing = false;
    {
        const talLimitDateGuard guard;
        const wxDateTime& limit = guard.saved();
        const wxDateTime& balanceDate = m_accounting.getBalanceDate();
        if (limit.IsValid() && balanceDate.IsValid()) {
            wxDateTime sigDate = endOfDay(31, wxDateTime::Dec, balanceDate.GetYear());
            for (bool last = false; !last; sigDate.Add(wxDateSpan::Year())) {
                if (sigDate.IsLaterThan(limit)) {
                    if (ignoreLast)
                        break;
                    sigDate = endOfDay(limit.GetDay(), limit.GetMonth(), limit.GetYear());
                    last = true;
                }
                talCurrentSIGDate = sigDate;
                talUserLimitDate = sigDate;
                m_accounting.initJournal(true);
                postedToAClosing = true;
                wrote |= writeArticles(*page, messages);
            }
        }
    }
    // Told once the working period is back: a change is work on the year shown,
    // not on the year a closing is dated in.
    if (wrote)
        m_accounting.getHost()->theDocumentIsModified();
    // Posted to the working period again: the ledger, and the journal pages on
    // screen, which are made again as they are posted, were last those of a
    // closing date (an earlier year's, when the last year is left out).
    if (postedToAClosing)
        m_accounting.initJournal(true);
    page->init(m_accounting.getHost()->getSearchText());
}

std::vector<talSIGDefinitionArticle> talSIG::readDefinition(const Messages* messages) const
{
    return talReadSIGDefinition(m_definition, [messages](talSIGDefinitionFault fault) {
        if (!messages)
            return;
        switch (fault) {
        case talSIGDefinitionFault::noNumber: logError(messages->noNumber); break;
        case talSIGDefinitionFault::noReference: logError(messages->noReference); break;
        case talSIGDefinitionFault::noPrefix: logError(messages->noPrefix); break;
        }
    });
}

std::vector<int> talSIG::staleYears()
{
    talJournalPage* page = getPage();
    talGrandLivreData* ledger = m_accounting.getGrandLivre();
    if (!page || !m_definition || !ledger)
        return {};
    // The days the closings were written for, and the end of every year between,
    // by day number, each at its last instant as the writer dates them.
    std::map<long, wxDateTime> days;
    int first = 0;
    int last = 0;
    const auto addDay = [&days](const wxDateTime& date) {
        days.emplace(static_cast<long>(date.GetDateOnly().GetJDN()),
                     endOfDay(date.GetDay(), date.GetMonth(), date.GetYear()));
    };
    for (const auto& entry : page->getData().getArticles()) {
        const wxDateTime& date = entry->getValueDate();
        if (!talJrnData::isWritten(*entry) || !date.IsValid())
            continue;
        addDay(date);
        first = first == 0 ? date.GetYear() : std::min(first, date.GetYear());
        last = std::max(last, date.GetYear());
    }
    if (days.empty())
        return {};
    for (int year = first; year < last; ++year)
        addDay(wxDateTime(31, wxDateTime::Dec, year));

    // Written afresh, each day's closings leave every closed account nil: what an
    // account moved since the day before, closings included, is nil. (A year
    // left stale carries its balances on; the years after it are not told for it.)
    // What the writer leaves an account at once it has written a day's closings:
    // nil when the last article that touches it closes it; an article's result
    // account keeps the result unless a later article closes it.
    const std::vector<talSIGDefinitionArticle> articles = readDefinition(nullptr);
    const auto closes = [&articles](const wxString& number) {
        bool closed = false;
        for (const talSIGDefinitionArticle& article : articles) {
            for (const wxString& prefix : article.prefixes)
                closed = closed || number.StartsWith(prefix);
            if (number == talSIGArticle::resultAccount(article.number, true)
                || number == talSIGArticle::resultAccount(article.number, false))
                closed = false;
        }
        return closed;
    };
    const wxArrayString noFilter;
    std::map<wxString, double> before;
    std::vector<int> stale;
    {
        const talLimitDateGuard guard;
        for (const auto& day : days) {
            talUserLimitDate = day.second;
            m_accounting.initJournal(true);
            if (ledger->getAccounts().empty())
                continue;
            bool matches = true;
            for (const talAccount* account : ledger->getAccounts()[0]) {
                if (!closes(account->getNumber()))
                    continue;
                double& balance = before[account->getNumber()];
                const double now = account->getSoldeAsDouble(0, noFilter);
                if (talSoldeTypeOf(now - balance) != TAL_SOLDE_ZERO)
                    matches = false;
                balance = now;
            }
            const int year = day.second.GetYear();
            if (!matches && (stale.empty() || stale.back() != year))
                stale.push_back(year);
        }
    }
    // Posted to the working period again, which the page shown is rebuilt with.
    m_accounting.initJournal(true);
    return stale;
}

bool talSIG::writeArticles(talJournalPage& page, const Messages& messages)
{
    if (m_definition == nullptr) {
        logError(messages.noDefinition);
        return false;
    }
    bool wrote = false;
    talGrandLivreData* ledger = m_accounting.getGrandLivre();
    const talAccountArray noAccounts;
    for (const talSIGDefinitionArticle& article : readDefinition(&messages)) {
        // The accounts as the last posting left them (pointers die with the next posting).
        const talAccountArray& accounts =
            ledger != nullptr && !ledger->getAccounts().empty() ? ledger->getAccounts()[0] : noAccounts;
        talSIGArticle closing(article.number, article.prefixes, article.description, accounts);
        wrote = true;
        page.insertArticle(*closing.getArticle(), false);
        m_accounting.getJournal()->updateSIG();
    }
    return wrote;
}
