#include "journal/talJrnPage.h"

#include <wx/defs.h>
#include <wx/log.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "core/talStoppableProgress.h"
#include "core/talTranslate.h"
#include "document/talChartOfAccounts.h"
#include "document/talJrnData.h"
#include "document/talModelRules.h"
#include "journal/talEntryFilter.h"
#include "journal/talJrnHost.h"
#include "journal/talJrnPrintable.h"

namespace {

// Deletions the page makes itself: its rows are already gone, the watcher has nothing to do.
class OwnDeletion {
public:
    explicit OwnDeletion(int& depth) : m_depth(depth) { ++m_depth; }
    ~OwnDeletion() { --m_depth; }
    OwnDeletion(const OwnDeletion&) = delete;
    OwnDeletion& operator=(const OwnDeletion&) = delete;

private:
    int& m_depth;
};

}  // namespace

talJrnPage::talJrnPage(talJrnData& data, bool budget, talJrnHost* host)
    : m_data(&data), m_budget(budget), m_host(host), m_rows(this)
{
    talWatchEntries(this);
}

talJrnPage::CutEntry talJrnPage::s_cut;

talJrnPage::~talJrnPage()
{
    if (s_cut.page == this)
        s_cut = CutEntry();
    talUnwatchEntries(this);
    m_selected = nullptr;
}

void talJrnPage::markModified()
{
    if (m_host)
        m_host->theDocumentIsModified();
}

wxString talJrnPage::searchText() const
{
    return m_host ? m_host->getSearchText() : wxString();
}

wxString talJrnPage::accountName(const wxString& number) const
{
    if (!m_host)
        return wxString();
    return talChartOfAccounts::retrieveName2(m_host->getAccountPlan(), number, 0);
}

// ---------------------------------------------------------------- entries and rows

void talJrnPage::dropRows()
{
    m_selected = nullptr;
    m_rows.clear();
}

void talJrnPage::dispose()
{
    if (m_disposed)
        return;
    if (s_cut.page == this)
        s_cut = CutEntry();
    dropRows();
    m_disposed = true;
    talUnwatchEntries(this);
    viewDispose();
}

talArticleArray talJrnPage::getShownArticles() const
{
    talArticleArray shown;
    shown.reserve(m_rows.getDateItems().size());
    for (const auto& row : m_rows.getDateItems())
        shown.push_back(static_cast<talArticleID*>(row.get())->getArticle());
    return shown;
}

bool talJrnPage::makeTexts(talStoppableProgress* progress)
{
    if (m_textsMade)
        return true;
    m_textsMade = true;
    m_xhtml.clear();
    m_exportText.clear();
    addPageHead();
    const talArticleArray shown = getShownArticles();
    const int count = static_cast<int>(shown.size());
    if (progress)
        progress->start(wxString(), wxString::FromUTF8("Préparation du journal"), count);
    int done = 0;
    for (talArticle* article : shown) {
        ++done;
        if (progress &&
            !progress->update(done, wxString::Format(wxString::FromUTF8("Préparation du journal : écriture %d sur %d"),
                                                     done, count))) {
            // Stopped: made again in full when next asked for.
            m_textsMade = false;
            m_xhtml.clear();
            m_exportText.clear();
            return false;
        }
        if (!article->hasMouvement())
            continue;
        addArticle(article);
        for (const auto& line : article->getMouvements())
            addMouvement(*line);
        addComment(*article);
    }
    m_xhtml += talJournalPageTail();
    return true;
}

void talJrnPage::addPageHead()
{
    m_xhtml += talJournalPageHead(getName());
}

void talJrnPage::addArticle(talArticle* entry)
{
    if (!entry)
        return;
    talAppendJournalDateRow(*entry, m_xhtml, m_exportText);
}

void talJrnPage::addMouvement(const talMouvement& line)
{
    talAppendJournalLineRow(line, *this, m_xhtml, m_exportText);
}

void talJrnPage::addComment(const talArticle& entry)
{
    talAppendJournalDescriptionRow(entry, m_xhtml, m_exportText);
}

wxString talJrnPage::getCode()
{
    makeTexts();
    return m_xhtml;
}

bool talJrnPage::getCode(wxString& code, talStoppableProgress& progress)
{
    if (!makeTexts(&progress))
        return false;
    code = m_xhtml;
    return true;
}

wxString talJrnPage::exporter()
{
    makeTexts();
    return m_exportText;
}

void talJrnPage::purgeEntries()
{
    talArticleObjContainer& articles = m_data->getArticles();
    // Rows of entries about to go (the empty entry a rebuild appended has some).
    for (const auto& article : articles) {
        if (talJrnData::isWritten(*article))
            continue;
        if (talArticleID* row = m_rows.dateRowOf(article.get())) {
            if (m_selected && (m_selected == row || m_selected->getParent() == row))
                m_selected = nullptr;
            m_rows.removeDateRow(row);
        }
    }
    OwnDeletion own(m_ownDeletion);
    m_data->purge();
}

void talJrnPage::init(const wxString& filter)
{
    if (m_disposed)
        return;
    m_allBalanced = true;
    m_allCommented = true;
    m_selected = nullptr;
    m_textsMade = false;
    m_rows.beginRebuild();
    purgeEntries();

    talArticleArray sorted;
    sorted.reserve(m_data->getArticles().size());
    // The balance of the shown entries is tested as their rows are made, the others' below.
    gatherEntries(sorted, false);
    sortArticles(sorted);

    wxDateTime balanceDate;
    if (!m_host || !m_host->getBalanceDate(balanceDate))
        balanceDate = wxDateTime();
    const talEntryWindow::Bounds window(talEntryWindow::current(balanceDate));
    const talEntrySearch search(filter);
    std::vector<talArticleID*> expanded;
    for (talArticle* article : sorted) {
        if (!search.matches(*article) || !window.contains(article->getValueDate())) {
            // Every entry of the journal counts, shown or not.
            if (m_allBalanced && !article->isBalanced())
                m_allBalanced = false;
            continue;
        }
        if (article->isDeleted()) {
            wxLogMessage("%s", "E45 Should not happen");
            continue;
        }
        talArticleID* row = m_rows.appendItem(*article, m_allBalanced, m_allCommented);
        if (article->getIsExpanded()) {
            row->expand();
            expanded.push_back(row);
        }
    }
    m_rows.endRebuild();
    viewExpand(m_rows.getRootId());
    for (talArticleID* row : expanded)
        viewExpand(row);
    if (m_selected)
        viewSelect(m_selected);

    restoreSelection();
    tellIndicators(m_allBalanced, m_allCommented);
    // The closing journal offers no entry to type on: it holds the program's closings only.
    if (m_allBalanced && m_allCommented && !isSpecial())
        newArticle();
    viewEnsureVisible(m_selected);
    viewRebuilt();
}

void talJrnPage::showIndicators() const
{
    if (!m_host)
        return;
    // A deleted journal's page may still be the one shown: its entries are gone.
    if (m_disposed) {
        tellIndicators(true, true);
        return;
    }
    bool balanced = true;
    bool described = true;
    for (const auto& article : m_data->getArticles()) {
        if (article->isDeleted() || !article->hasMouvement())
            continue;
        balanced = balanced && article->isBalanced();
        described = described && article->hasDescription();
        if (!balanced && !described)
            break;
    }
    tellIndicators(balanced, described);
}

void talJrnPage::tellIndicators(bool balanced, bool described) const
{
    if (!m_host)
        return;
    if (balanced)
        m_host->resetEqInfo();
    else
        m_host->displayNonEqInfo();
    if (described)
        m_host->resetCommentInfo();
    else
        m_host->displayNoCommentInfo();
}

void talJrnPage::regularize(talArticleArray& entries, const wxString& /*filter*/)
{
    if (m_disposed)
        return;
    purgeEntries();
    m_allBalanced = true;
    m_allCommented = true;
    gatherEntries(entries, true);
}

void talJrnPage::gatherEntries(talArticleArray& entries, bool testBalance)
{
    const bool sig = isSpecial();
    for (const auto& article : m_data->getArticles()) {
        article->setSIG(sig);
        // Posting leaves out an entry holding a value it could not read, as a
        // journal without page does (talJrnData::collect): a page shown or not
        // posts the same entries.
        if (!testBalance || !article->hasUnreadValues())
            entries.push_back(article.get());
        if (!article->hasDescription())
            m_allCommented = false;
        if (testBalance && m_allBalanced && !article->isBalanced())
            m_allBalanced = false;
    }
}

bool talJrnPage::adoptArticle(std::unique_ptr<talArticle> article, bool rebuild, const wxString& searchText)
{
    markModified();
    if (!article || !article->hasMouvement())
        return true;
    createArticle(*article);
    m_data->getArticles().adopt(std::move(article));
    if (rebuild)
        init(searchText);
    return true;
}

bool talJrnPage::clear()
{
    dropRows();
    OwnDeletion own(m_ownDeletion);
    m_data->clear();
    return true;
}

bool talJrnPage::removeFromModel(talArticle& entry)
{
    talArticleID* row = m_rows.dateRowOf(&entry);
    if (!row) {
        if (entry.hasMouvement() && !entry.isDeleted())
            wxLogMessage("%s", getName() + wxString::FromUTF8(": E457a L'article devrait tre marqué comme supprimé."));
        return false;
    }
    if (m_selected && (m_selected == row || m_selected->getParent() == row))
        m_selected = nullptr;
    m_rows.removeDateRow(row);
    entry.setDeleted(true);
    updateCurrentArticle();
    return true;
}

bool talJrnPage::removeMvtFromModel(talArticle& entry, talMouvement& line)
{
    talArticleID* date = m_rows.dateRowOf(&entry);
    talMouvementID* row = m_rows.lineRowOf(&line);
    // Line rows are made on demand: an entry whose rows were never opened has none yet.
    const bool found = date && (row ? row->getParent() == date
                                    : !date->childrenBuilt() && entry.getMouvements().indexOf(&line) >= 0);
    if (!found) {
        wxLogMessage("%s", wxString::FromUTF8("E457d Incohérence interne: Mouvement non trouvé."));
        return false;
    }
    deleteLine(entry, line);
    updateCurrentArticle();
    return true;
}

void talJrnPage::deleteLine(talArticle& entry, talMouvement& line)
{
    // An open entry's rows are made first, so the table loses the line's row with
    // the line (it counts an open entry's rows from its lines until they are made).
    if (talArticleID* date = m_rows.dateRowOf(&entry); date && date->isExpanded())
        m_rows.buildChildren(date);
    if (talMouvementID* row = m_rows.lineRowOf(&line)) {
        if (m_selected == row)
            m_selected = nullptr;
        m_rows.removeLineRow(row);
    }
    {
        OwnDeletion own(m_ownDeletion);
        entry.removeMouvement(line);
    }
    // What the deletion does to the entry's balance shows at once, as after an amount edit.
    m_rows.refreshEntry(entry);
}

void talJrnPage::addLine(talArticle& entry, talMouvementType side, const wxString& number, const wxString& amount)
{
    wxString stored;
    if (amount.empty() || !readTypedAmount(amount, stored) || stored.empty())
        return;
    entry.add(talMouvement(-1, side, number, stored, wxString(), wxString(), wxString(), wxArrayString(), wxDateTime()));
}

void talJrnPage::entryDeleted(const talArticle& article)
{
    if (s_cut.entry == &article)
        s_cut = CutEntry();
    if (m_ownDeletion > 0 || m_disposed)
        return;
    // Deleted by someone else while shown: the table lets go of every row at once.
    if (m_rows.dateRowOf(&article))
        dropRows();
}

void talJrnPage::lineDeleted(const talMouvement& line)
{
    if (m_ownDeletion > 0 || m_disposed)
        return;
    if (talMouvementID* row = m_rows.lineRowOf(&line)) {
        if (m_selected == row)
            m_selected = nullptr;
        m_rows.removeLineRow(row);
    }
}

void talJrnPage::removeArticle(talArticle& entry)
{
    talArticleObjContainer& articles = m_data->getArticles();
    // Searched from the end, where the entries just added are.
    std::size_t index = articles.size();
    while (index > 0 && &articles[index - 1] != &entry)
        --index;
    if (index == 0)
        return;
    --index;
    if (talArticleID* row = m_rows.dateRowOf(&entry)) {
        // The table lets go of its selection first: rows removed before a
        // selected one would leave the table's selection on a stale row.
        m_selected = nullptr;
        viewSelect(nullptr);
        m_rows.removeDateRow(row);
    }
    m_textsMade = false;
    OwnDeletion own(m_ownDeletion);
    articles.removeAt(index);
}

// ---------------------------------------------------------------- window side defaults

int talJrnPage::askYesNoCancel(const wxString& /*caption*/, const wxString& /*text*/)
{
    return wxCANCEL;
}

bool talJrnPage::askAmount(const wxString& /*caption*/, const wxString& /*message*/, wxString& /*answer*/)
{
    return false;
}

bool talJrnPage::askDebitOrCredit(const wxString& /*account*/, const wxString& /*debitPrefill*/,
                                  const wxString& /*creditPrefill*/, wxString& /*debit*/, wxString& /*credit*/)
{
    return false;
}

bool talJrnPage::askValueDate(const wxDateTime& /*initial*/, wxDateTime& /*entered*/)
{
    return false;
}
