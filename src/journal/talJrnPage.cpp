#include "journal/talJrnPage.h"

#include <wx/defs.h>
#include <wx/log.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talChartOfAccounts.h"
#include "document/talJrnData.h"
#include "document/talModelRules.h"
#include "journal/talEntryFilter.h"
#include "journal/talJrnHost.h"
#include "journal/talJrnPrintable.h"

namespace {

talArticleID* asEntryRow(talArticleModelBase* row)
{
    return row && (row->isDateLine() || row->isReferenceLine()) ? static_cast<talArticleID*>(row) : nullptr;
}

talMouvementID* asLineRow(talArticleModelBase* row)
{
    return row && row->isMouvementLine() ? static_cast<talMouvementID*>(row) : nullptr;
}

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

talJrnPage::~talJrnPage()
{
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

void talJrnPage::load(talJrnData& data)
{
    dropRows();
    m_data = &data;
    m_unread = false;
}

void talJrnPage::dropRows()
{
    m_selected = nullptr;
    m_rows.clear();
}

void talJrnPage::dispose()
{
    if (m_disposed)
        return;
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

void talJrnPage::makeTexts()
{
    if (m_textsMade)
        return;
    m_textsMade = true;
    m_xhtml = talJournalPageHead(getName());
    m_exportText.clear();
    for (talArticle* article : getShownArticles())
        if (article->hasMouvement())
            talAppendJournalEntry(*article, *this, m_xhtml, m_exportText);
    m_xhtml += talJournalPageTail();
}

wxString talJrnPage::getCode()
{
    makeTexts();
    return m_xhtml;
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
    talSortByDates(sorted);

    wxDateTime balanceDate;
    if (!m_host || !m_host->getBalanceDate(balanceDate))
        balanceDate = wxDateTime();
    const talEntryWindow::Bounds window(talEntryWindow::current(balanceDate));
    const talEntrySearch search(filter);
    std::vector<talArticleID*> expanded;
    for (talArticle* article : sorted) {
        if (!search.matches(*article) || !window.contains(article->getValueDate())) {
            // Every entry of the journal counts, shown or not.
            if (m_allBalanced && !talIsBalancedSum(article->getSolde()))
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
    if (m_host) {
        if (m_allBalanced)
            m_host->resetEqInfo();
        else
            m_host->displayNonEqInfo();
        if (m_allCommented)
            m_host->resetCommentInfo();
        else
            m_host->displayNoCommentInfo();
    }
    if (m_allBalanced && m_allCommented)
        newArticle();
    viewEnsureVisible(m_selected);
    viewRebuilt();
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
        entries.push_back(article.get());
        if (article->getDescription().empty())
            m_allCommented = false;
        if (testBalance && m_allBalanced && !talIsBalancedSum(article->getSolde()))
            m_allBalanced = false;
    }
}

bool talJrnPage::insertArticle(const talArticle& article, bool rebuild, const wxString& searchText)
{
    markModified();
    if (!article.hasMouvement())
        return true;
    talArticle copy(article);
    createArticle(copy);
    m_data->getArticles().add(copy);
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
    if (talMouvementID* row = m_rows.lineRowOf(&line)) {
        if (m_selected == row)
            m_selected = nullptr;
        m_rows.removeLineRow(row);
    }
    OwnDeletion own(m_ownDeletion);
    entry.removeMouvement(line);
}

void talJrnPage::addLine(talArticle& entry, talMouvementType side, const wxString& number, const wxString& amount)
{
    entry.add(talMouvement(-1, side, number, talCurrentToCLocale(amount), wxString(), wxString(), wxString(),
                           wxArrayString(), wxDateTime()));
}

void talJrnPage::entryDeleted(const talArticle& article)
{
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

// ---------------------------------------------------------------- selection

void talJrnPage::select(talArticleModelBase* row)
{
    m_selected = row;
    if (!m_rows.inRebuild())
        viewSelect(row);
}

void talJrnPage::onSelectionChanged(talArticleModelBase* row)
{
    m_selected = row;
    if (!row || row->isFirstLine())
        return;
    bool changed = false;
    if (talMouvementID* lineRow = asLineRow(row)) {
        if (lineRow->getArticle() != talCurrentArticle) {
            talCurrentArticle = lineRow->getArticle();
            changed = true;
        }
        if (lineRow->getMouvement() != talCurrentMvt || changed) {
            talCurrentMvt = lineRow->getMouvement();
            viewShowMouvement(talCurrentMvt, talCurrentArticle);
        }
    } else if (talArticleID* entryRow = asEntryRow(row)) {
        if (entryRow->getArticle() != talCurrentArticle) {
            talCurrentArticle = entryRow->getArticle();
            changed = true;
        }
        talCurrentMvt = nullptr;
        viewShowArticle(talCurrentArticle);
    }
    if (changed)
        updatePossibilities();
}

void talJrnPage::saveSelection()
{
    if (!isShownPage() || !m_selected)
        return;
    if (talMouvementID* lineRow = asLineRow(m_selected)) {
        if (!lineRow->getMouvement())
            wxLogError("%s", "E272b Mouvement invalide");
        else
            talCurrentMvt = lineRow->getMouvement();
        talCurrentArticle = lineRow->getArticle();
    } else if (talArticleID* entryRow = asEntryRow(m_selected)) {
        talCurrentArticle = entryRow->getArticle();
    }
}

void talJrnPage::restoreSelection()
{
    if (!isShownPage())
        return;
    updateCurrentArticle();
    for (const auto& child : m_rows.getDateItems()) {
        talArticleID* row = asEntryRow(child.get());
        if (!row) {
            wxLogError("%s", wxString::FromUTF8("E356 Incohérence interne n°3383"));
            continue;
        }
        if (!row->getArticle()) {
            wxLogError("%s", "E2626 Article invalide");
            continue;
        }
        if (row->getArticle() == talCurrentArticle) {
            select(row);
            break;
        }
    }
}

void talJrnPage::updateCurrentArticle()
{
    if (!m_selected || m_selected->isFirstLine()) {
        talCurrentArticle = nullptr;
        talCurrentMvt = nullptr;
        return;
    }
    if (talMouvementID* lineRow = asLineRow(m_selected)) {
        talCurrentArticle = lineRow->getArticle();
        talCurrentMvt = lineRow->getMouvement();
    } else if (talArticleID* entryRow = asEntryRow(m_selected)) {
        // Another entry's row: the current entry follows the row, the line is dropped.
        if (entryRow->getArticle() != talCurrentArticle) {
            talCurrentArticle = entryRow->getArticle();
            talCurrentMvt = nullptr;
        }
    }
}

// ---------------------------------------------------------------- editing

void talJrnPage::onActivateAccount(const wxString& number)
{
    onDebitOrCredit(number);
    init(searchText());
}

void talJrnPage::onDebitOrCredit(const wxString& number)
{
    saveSelection();
    talArticle* entry = talCurrentArticle;
    if (!entry) {
        wxLogWarning("%s", talXTranslate("No entry selected."));
        return;
    }
    if (!m_host) {
        wxLogError("%s", "E2662 Fenetre invalide");
        return;
    }
    bool askForAmount = true;
    std::size_t i = 0;
    while (i < entry->getMouvements().size()) {
        talMouvement& line = entry->getMouvements()[i];
        if (line.number() != number) {
            ++i;
            continue;
        }
        const bool debit = line.getType() == TAL_MVT_DEBIT;
        const wxString text = talXTranslate("Are you sure you want to remove account") + " " + number + " "
                              + talXTranslate("with amount") + " " + line.value() + " "
                              + talXTranslate(debit ? "from debited accounts list?" : "from credited accounts list?");
        const int answer = askYesNoCancel(talXTranslate(debit ? "Cancel debit movement" : "Cancel credit movement"), text);
        if (answer == wxYES) {
            deleteLine(*entry, line);
            askForAmount = false;
            continue;
        }
        if (answer != wxNO)
            askForAmount = false;
        ++i;
    }
    if (askForAmount) {
        if (!m_host->canDebit(number)) {
            wxLogMessage("%s", talXTranslate("This account can't be used. Please check your input."));
            return;
        }
        // The amount that balances the entry; a rounding residue is no amount to offer.
        const double balance = entry->getSolde();
        wxString debitPrefill;
        wxString creditPrefill;
        if (!talIsBalancedSum(balance)) {
            if (balance > 0)
                creditPrefill = wxString::Format("%.6g", balance);
            else
                debitPrefill = wxString::Format("%.6g", -balance);
        }
        wxString debit;
        wxString credit;
        if (askDebitOrCredit(number, debitPrefill, creditPrefill, debit, credit)) {
            if (!debit.empty() && talIsCurrentLocalDouble(debit))
                addLine(*entry, TAL_MVT_DEBIT, number, debit);
            if (!credit.empty() && talIsCurrentLocalDouble(credit))
                addLine(*entry, TAL_MVT_CREDIT, number, credit);
        }
    }
    markModified();
}

void talJrnPage::onDebit(const wxString& number)
{
    onSingleSide(number, TAL_MVT_DEBIT);
}

void talJrnPage::onCredit(const wxString& number)
{
    onSingleSide(number, TAL_MVT_CREDIT);
}

void talJrnPage::onSingleSide(const wxString& number, talMouvementType side)
{
    const bool debit = side == TAL_MVT_DEBIT;
    saveSelection();
    talArticle* entry = talCurrentArticle;
    if (!entry) {
        wxLogWarning("%s", talXTranslate("No entry selected."));
        return;
    }
    if (!m_host) {
        if (debit)
            wxLogError("%s", "E2662 Fenetre invalide");
        else
            wxLogWarning("%s", "E736 Fenetre inacessible.");
        return;
    }
    for (const auto& line : entry->getMouvements()) {
        if (line->number() != number || line->getType() != side)
            continue;
        const wxString text = talXTranslate("Are you sure you want to remove account") + " " + number + " "
                              + talXTranslate(debit ? "from debited accounts list?" : "from credited accounts list?");
        if (askYesNoCancel(talXTranslate(debit ? "Cancel debit movement" : "Cancel credit movement"), text) == wxYES)
            deleteLine(*entry, *line);
        markModified();
        return;
    }
    if (!(debit ? m_host->canDebit(number) : m_host->canCredit(number))) {
        wxLogMessage("%s", talXTranslate(debit ? "This account can't be debited. Please check your input."
                                               : "This account can't be credited. Please check your input."));
        return;
    }
    wxString answer;
    // Cancel or an empty answer adds no line: a line without amount is no input.
    if (askAmount(talXTranslate("Operation amount"),
                  talXTranslate("Please enter the amount for the account:") + " " + number, answer)
        && !answer.empty() && talIsCurrentLocalDouble(answer))
        addLine(*entry, side, number, answer);
    markModified();
}

void talJrnPage::onSetMvtAttribute(const wxString& name, const wxString& value)
{
    if (!talCurrentArticle) {
        wxLogWarning("%s", talXTranslate("No entry selected."));
        return;
    }
    if (!talCurrentMvt) {
        wxLogError("%s", talXTranslate("No line selected."));
        return;
    }
    markModified();
    setMvtAttribute(name, value, talCurrentMvt);
}

void talJrnPage::onSetRowMvtAttribute(talMouvementID& row, const wxString& name, const wxString& value)
{
    markModified();
    setMvtAttribute(name, value, row.getMouvement());
}

bool talJrnPage::setMvtAttribute(const wxString& name, const wxString& value, talMouvement* line)
{
    if (!line) {
        wxLogError("%s", wxString::FromUTF8("E635 Incohérence interne: Mouvement nul"));
        return false;
    }
    if (!m_host) {
        wxLogError("%s", "E2662 Fenetre invalide");
        return false;
    }
    if (name == "number") {
        if (line->getType() == TAL_MVT_DEBIT && !m_host->canDebit(value)) {
            wxLogMessage("%s", talXTranslate("This account can't be debited. Please check your input."));
            return false;
        }
        if (line->getType() == TAL_MVT_CREDIT && !m_host->canCredit(value)) {
            wxLogMessage("%s", talXTranslate("This account can't be credited. Please check your input."));
            return false;
        }
    }
    line->setAttribute(name, value);
    markModified();
    return true;
}

bool talJrnPage::setArticleAttribute(const wxString& name, const wxString& value, talArticle* entry)
{
    if (!entry) {
        wxLogError("%s", wxString::FromUTF8("E636 Incohérence interne: Article nul"));
        return false;
    }
    entry->setAttribute(name, value);
    markModified();
    return true;
}

bool talJrnPage::setDescription(talArticle* entry, const wxString& text)
{
    if (!entry) {
        wxLogError("%s", wxString::FromUTF8("E636 Incohérence interne: Article nul"));
        return false;
    }
    updateCurrentArticle();
    entry->setDescription(text);
    markModified();
    return true;
}

bool talJrnPage::onModifyingValue(talArticleModelBase* row, unsigned column, const wxString& value)
{
    talArticleModelBase* target = row ? row : m_selected;
    if (!target || target->isFirstLine())
        return true;
    m_oldEditingValue = value;
    m_accountEditing = column == 0 || column == 1;
    if (!value.empty())
        return false;
    const bool dataColumn = column == 0 || column == 1 || column == 4 || column == 5;
    if (target->isDateLine()) {
        if (dataColumn) {
            wxLogMessage("%s", talXTranslate("This line is reserved for the current journal entry's date."));
        } else if (column == 3 && target->isExpanded()) {
            // A dialog instead of an editor: the page is rebuilt when the date changes.
            if (talArticle* entry = static_cast<talArticleID*>(target)->getArticle())
                changeValueDate(*entry);
            return true;
        }
    } else if (target->isReferenceLine() && dataColumn) {
        wxLogMessage("%s", talXTranslate("This line is reserved for the references of the current journal entry."));
    }
    return false;
}

void talJrnPage::changeValueDate(talArticle& entry)
{
    wxDateTime entered;
    if (!askValueDate(entry.getValueDate(), entered))
        return;
    talUserLastDate = entered;
    wxDateTime balanceDate;
    if (m_host && m_host->getBalanceDate(balanceDate) && balanceDate.IsValid()
        && talCompareDates(talUserLastDate, balanceDate) < 0) {
        wxLogWarning("%s", talXTranslate("The date, you've entered (") + talDateToString(entered)
                               + talXTranslate(")is earlier than the first balance's one (")
                               + talDateToString(balanceDate)
                               + talXTranslate("). The first balance's date has been retained for this journal entry."));
        talUserLastDate = balanceDate;
    }
    setArticleAttribute("valueDate", talDateToString(talUserLastDate), &entry);
    if (m_host)
        m_host->setUserLimitDate(talUserLastDate);
    init(searchText());
}

void talJrnPage::onExpanding(talArticleModelBase* row)
{
    if (!row || row->isFirstLine() || !row->isDateLine())
        return;
    row->expand();
    m_rows.rowChanged(row);
}

void talJrnPage::onCollapsing(talArticleModelBase* row)
{
    if (!row || row->isFirstLine() || !row->isDateLine())
        return;
    row->collapse();
    m_rows.rowChanged(row);
}

int talJrnPage::nextEditColumn(int column, bool right)
{
    int next = right ? column + 1 : column - 1;
    if (next < 0)
        next = 0;
    if (next > 5)
        next = 5;
    if (next == 2)
        next = right ? 3 : 1;
    return next;
}

// ---------------------------------------------------------------- entry commands

void talJrnPage::newArticle()
{
    talArticle& stored = m_data->getArticles().add(talArticle(-1, wxString(), wxString(), wxString()));
    m_allBalanced = true;
    m_allCommented = false;
    m_rows.appendItem(stored, m_allBalanced, m_allCommented);
}

void talJrnPage::copyArticle()
{
    if (!talCurrentArticle) {
        wxLogWarning("%s", talXTranslate("Please select an article before clicking on copy."));
        return;
    }
    if (talCurrentArticle->isDeleted() || !talCurrentArticle->hasMouvement()) {
        wxLogWarning("%s", talXTranslate("Please select an article before clicking on cut or on copy"));
        return;
    }
    talCopiedArticle = *talCurrentArticle;
    talCopiedArticle.reset();
}

void talJrnPage::cutArticle()
{
    if (!talCurrentArticle) {
        wxLogWarning("%s", talXTranslate("Please select an article before clicking on cut."));
        return;
    }
    copyArticle();
    removeFromModel(*talCurrentArticle);
    updateCurrentArticle();
    markModified();
}

void talJrnPage::pasteArticle()
{
    talArticle copy(talCopiedArticle);
    copy.setDeleted(false);
    createArticle(copy);
    m_data->getArticles().add(copy);
    init(searchText());
    markModified();
}

bool talJrnPage::createArticle(talArticle& entry)
{
    entry.setExpanded(true);
    if (talCurrentArticle)
        talCurrentArticle->setExpanded(true);
    return true;
}

void talJrnPage::removeLastArticle()
{
    talArticleObjContainer& articles = m_data->getArticles();
    if (articles.empty())
        return;
    if (talArticleID* row = m_rows.dateRowOf(&articles.back())) {
        if (m_selected && (m_selected == row || m_selected->getParent() == row))
            m_selected = nullptr;
        m_rows.removeDateRow(row);
    }
    OwnDeletion own(m_ownDeletion);
    articles.removeAt(articles.size() - 1);
}

void talJrnPage::onDelete()
{
    if (talCurrentMvt) {
        if (!talCurrentArticle) {
            wxLogMessage("%s", wxString::FromUTF8("E526 Erreur d'incohérence interne: Article invalide."));
            return;
        }
        removeMvtFromModel(*talCurrentArticle, *talCurrentMvt);
    } else if (talCurrentArticle) {
        removeFromModel(*talCurrentArticle);
    } else {
        wxLogMessage("%s", "No entry selected.");
        return;
    }
    talCurrentArticle = nullptr;
    talCurrentMvt = nullptr;
    markModified();
}

void talJrnPage::onContrePasser()
{
    talArticle* entry = talCurrentArticle;
    if (!entry) {
        wxLogError("%s", talXTranslate("Please select an article before clicking Reverse"));
        return;
    }
    if (!m_host) {
        wxLogError("%s", "E2662b Fenetre invalide");
        return;
    }
    talArticle reversal(*entry);
    reversal.contrePasser();
    createArticle(reversal);
    m_data->getArticles().add(reversal);
    init(searchText());
    markModified();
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
