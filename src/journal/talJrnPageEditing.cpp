// The journal page's selection and editing: the table's selection and the
// program-wide current entry and line, the chart tree's account activation, cell
// edits, the value date and the expansion of date rows.
#include "journal/talJrnPage.h"

#include <wx/defs.h>
#include <wx/log.h>

#include "core/talAmountFormat.h"
#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talJrnData.h"
#include "document/talModelRules.h"
#include "document/talFiscalYears.h"
#include "journal/talJrnHost.h"
#include "journal/talJrnPrintable.h"
#include "journal/talVoucher.h"

// Stores the row as the page's selection in every case, but tells the view to select it only when
// m_rows is not in a rebuild; during a rebuild only the stored pointer changes.
void talJrnPage::select(talArticleModelBase* row)
{
    m_selected = row;
    if (!m_rows.inRebuild())
        viewSelect(row);
}

// Keeps the program-wide current entry and line in step with the table's selection. A null row or
// the first line is still stored in m_selected but changes nothing else. updatePossibilities runs
// only when the current entry itself changed, not when only the line did.
void talJrnPage::onSelectionChanged(talArticleModelBase* row)
{
    m_selected = row;
    if (!row || row->isFirstLine())
        return;
    bool changed = false;
    if (talMouvementID* lineRow = talAsLineRow(row)) {
        if (lineRow->getArticle() != talCurrentArticle) {
            talCurrentArticle = lineRow->getArticle();
            changed = true;
        }
        // When the entry changed, the line is shown again even if the line pointer is the same, so
        // the view always shows the line together with its new entry.
        if (lineRow->getMouvement() != talCurrentMvt || changed) {
            talCurrentMvt = lineRow->getMouvement();
            viewShowMouvement(talCurrentMvt, talCurrentArticle);
        }
    } else if (talArticleID* entryRow = talAsEntryRow(row)) {
        if (entryRow->getArticle() != talCurrentArticle) {
            talCurrentArticle = entryRow->getArticle();
            changed = true;
        }
        // An entry row has no line of its own, so the current line is dropped and the entry is
        // shown each time, even when it was already current.
        talCurrentMvt = nullptr;
        viewShowArticle(talCurrentArticle);
    }
    if (changed)
        updatePossibilities();
}

// Copies the selection into talCurrentArticle and talCurrentMvt before an edit uses them; pages
// that are not shown leave the globals alone. Unlike updateCurrentArticle, an entry row here keeps
// whatever current line was set before.
void talJrnPage::saveSelection()
{
    if (!isShownPage() || !m_selected)
        return;
    if (talMouvementID* lineRow = talAsLineRow(m_selected)) {
        // A line row without a line logs the error and keeps the former current line, but its
        // entry still becomes the current entry below.
        if (!lineRow->getMouvement())
            wxLogError("%s", "E272b Mouvement invalide");
        else
            talCurrentMvt = lineRow->getMouvement();
        talCurrentArticle = lineRow->getArticle();
    } else if (talArticleID* entryRow = talAsEntryRow(m_selected)) {
        talCurrentArticle = entryRow->getArticle();
    }
}

// Recomputes the current entry from m_selected, then selects the first date item whose entry is
// that entry. Items that are not entry rows, or that have no entry, are logged and skipped. When
// no item matches, select is not called and the selection stays as it was.
void talJrnPage::restoreSelection()
{
    if (!isShownPage())
        return;
    updateCurrentArticle();
    for (const auto& child : m_rows.getDateItems()) {
        talArticleID* row = talAsEntryRow(child.get());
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

// Without a selection, or on the first line, both globals are cleared. A line row sets both from
// the row. An entry row of the entry that is already current keeps the current line.
void talJrnPage::updateCurrentArticle()
{
    if (!m_selected || m_selected->isFirstLine()) {
        talCurrentArticle = nullptr;
        talCurrentMvt = nullptr;
        return;
    }
    if (talMouvementID* lineRow = talAsLineRow(m_selected)) {
        talCurrentArticle = lineRow->getArticle();
        talCurrentMvt = lineRow->getMouvement();
    } else if (talArticleID* entryRow = talAsEntryRow(m_selected)) {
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
    // After the debit-or-credit dialogs, the page is rebuilt with the search text still applied.
    onDebitOrCredit(number);
    init(searchText());
}

// Each existing line on this account, on either side, is offered for removal first. Only when
// every such line is answered No, or none exists, is a new amount asked for. markModified runs on
// every path that gets past the checks, even when nothing was deleted or added.
void talJrnPage::onDebitOrCredit(const wxString& number)
{
    if (refusesUserEntries())
        return;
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
        // After Yes the index is not advanced, so the loop looks at index i again. No moves on to
        // the next line and keeps the amount question open. Cancel, or any other answer, moves on
        // but closes the amount question.
        const bool debit = line.getType() == TAL_MVT_DEBIT;
        const int answer =
            askYesNoCancel(talVoucher::removalCaption(debit), talVoucher::removalQuestion(number, line.amount(), debit));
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
        // A line stores its entry: on a day of the book's years only.
        if (!mayStoreOn(entry->getValueDate()))
            return;
        // The amount that balances the entry, with the document's decimals.
        const double balance = entry->getSolde();
        wxString debitPrefill;
        wxString creditPrefill;
        // A positive balance prefills the credit and a negative one prefills the debit with its
        // opposite. For example, a balance of 120 prefills the credit with "120", and -45.5
        // prefills the debit with "45.5". A balanced entry prefills neither.
        if (!entry->isBalanced()) {
            if (balance > 0)
                creditPrefill = talPrintDouble(balance, -1, 'g', true);
            else
                debitPrefill = talPrintDouble(-balance, -1, 'g', true);
        }
        wxString debit;
        wxString credit;
        // askDebitOrCredit fills both strings; each is handed to addLine for its own side.
        if (askDebitOrCredit(number, debitPrefill, creditPrefill, debit, credit)) {
            addLine(*entry, TAL_MVT_DEBIT, number, debit);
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

// Only lines on this account and on this side count. The first such line is offered for removal,
// and the call then ends with markModified whatever the answer, so no amount is asked while such a
// line exists. A missing host is logged as an error for a debit and as a warning for a credit.
void talJrnPage::onSingleSide(const wxString& number, talMouvementType side)
{
    const bool debit = side == TAL_MVT_DEBIT;
    if (refusesUserEntries())
        return;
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
        if (askYesNoCancel(talVoucher::removalCaption(debit), talVoucher::removalQuestion(number, line->amount(), debit))
            == wxYES)
            deleteLine(*entry, *line);
        markModified();
        return;
    }
    if (!(debit ? m_host->canDebit(number) : m_host->canCredit(number))) {
        wxLogMessage("%s", talXTranslate(debit ? "This account can't be debited. Please check your input."
                                               : "This account can't be credited. Please check your input."));
        return;
    }
    if (!mayStoreOn(entry->getValueDate()))
        return;
    wxString answer;
    // Cancel or an empty answer adds no line: a line without amount is no input.
    if (askAmount(talXTranslate("Operation amount"),
                  talXTranslate("Please enter the amount for the account:") + " " + number, answer))
        addLine(*entry, side, number, answer);
    markModified();
}

// The row only supplies its line; the checks and the refresh are in setMvtAttribute.
bool talJrnPage::onSetMvtAttribute(talMouvementID& row, const wxString& name, const wxString& value)
{
    return setMvtAttribute(name, value, row.getMouvement());
}

// A number that cannot be read gets the generic message, and any other refusal gets its own
// message. stored is written only on success, so on refusal the caller keeps its copy of the typed
// text.
bool talJrnPage::readTypedAmount(const wxString& typed, wxString& stored)
{
    const talEnteredAmount read = talReadEnteredAmount(typed);
    if (read.isRefused()) {
        wxLogMessage("%s", read.why == talEnteredAmount::Refusal::unreadable ? talXTranslate("Please enter a valid number")
                                                                             : read.message());
        return false;
    }
    stored = read.text;
    return true;
}

// The order of steps matters. The line and host are checked first, then the value is turned into
// its stored form: amounts are normalised and labels lose the shown description. Account numbers
// are checked against the line's side before anything is written. false means nothing was stored;
// after a write the call always returns true, even when no entry's rows could be found to refresh.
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
    wxString stored = value;
    if (name == "value" && !readTypedAmount(value, stored))
        return false;
    // The row shows the line's own description after its label: not part of what was typed.
    if (name == "label")
        stored = talTypedLineLabel(value, *line);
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
    // A label that was the former account's title becomes the new account's.
    const bool titled = name == "number" && !line->label().empty() && line->label() == accountName(line->number());
    line->setAttribute(name, stored);
    if (titled)
        line->setAttribute("label", accountName(stored));
    markModified();
    // What the edit does to the entry's balance shows at once.
    if (talCurrentArticle && talCurrentArticle->getMouvements().indexOf(line) >= 0) {
        m_rows.refreshEntry(*talCurrentArticle);
        return true;
    }
    if (talMouvementID* row = m_rows.lineRowOf(line)) {
        m_rows.refreshEntry(*row->getArticle());
        return true;
    }
    for (const auto& entry : m_data->getArticles()) {
        if (entry->getMouvements().indexOf(line) >= 0) {
            m_rows.refreshEntry(*entry);
            break;
        }
    }
    return true;
}

// The question is asked through askStoreOutsideYears; whether a date is refused, asked about or
// accepted is decided by talMayStoreDated.
bool talJrnPage::mayStoreOn(const wxDateTime& date)
{
    return talMayStoreDated(date, [this](const wxString& question) {
        return askStoreOutsideYears(wxString::FromUTF8("Date hors des exercices"), question);
    });
}

// Only valueDate goes through a check; every other attribute is stored as given. false is returned
// only for a null entry or a date that was not accepted.
bool talJrnPage::setArticleAttribute(const wxString& name, const wxString& value, talArticle* entry)
{
    if (!entry) {
        wxLogError("%s", wxString::FromUTF8("E636 Incohérence interne: Article nul"));
        return false;
    }
    if (name == "valueDate") {
        // A date outside the fiscal years would hide the entry: refused before
        // the first day, asked after the last year, as the voucher form does.
        wxDateTime date;
        if (date.ParseFormat(value, talDateFormat) && !mayStoreOn(date))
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
    // The current entry is brought back in line with the selection before the description changes,
    // since a description edit may come without a saveSelection.
    updateCurrentArticle();
    entry->setDescription(text);
    markModified();
    return true;
}

// true is returned for no target, the first line, refusesUserEntries and the date dialog in column
// 3. Every other path returns false, including a non-empty value and the two reserved-line
// messages.
bool talJrnPage::onModifyingValue(talArticleModelBase* row, unsigned column, const wxString& value)
{
    talArticleModelBase* target = row ? row : m_selected;
    if (!target || target->isFirstLine())
        return true;
    // The closings are the program's: written again, never typed over.
    if (refusesUserEntries())
        return true;
    // Both are recorded before the empty-value test, so a non-empty value also sets them. Columns
    // 0 and 1 are the account columns.
    m_oldEditingValue = value;
    m_accountEditing = column == 0 || column == 1;
    if (!value.empty())
        return false;
    // Columns 2 and 3 are left out of dataColumn; nextEditColumn also never stops on column 2.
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

// Cancelling the dialog changes nothing. talUserLastDate is updated, and the page rebuilt, only
// when setArticleAttribute stores the date.
void talJrnPage::changeValueDate(talArticle& entry)
{
    wxDateTime entered;
    if (!askValueDate(entry.getValueDate(), entered))
        return;
    // The working period stays: one entry's date is no choice of what the pages show.
    // A date before the opening balance is refused there, as in the voucher form.
    if (setArticleAttribute("valueDate", talDateToString(entered), &entry)) {
        talUserLastDate = entered;
        init(searchText());
    }
}

// Only date rows other than the first line expand; rowChanged lets the table redraw the row.
void talJrnPage::onExpanding(talArticleModelBase* row)
{
    if (!row || row->isFirstLine() || !row->isDateLine())
        return;
    row->expand();
    m_rows.rowChanged(row);
}

// Mirrors onExpanding: the same rows are accepted, and the table is told after the row collapses.
void talJrnPage::onCollapsing(talArticleModelBase* row)
{
    if (!row || row->isFirstLine() || !row->isDateLine())
        return;
    row->collapse();
    m_rows.rowChanged(row);
}

// Moves one column right or left, clamps the result to 0..5 and skips column 2. For example, 1
// going right gives 2, then 3; 3 going left gives 2, then 1; 0 going left stays at 0; and 5 going
// right stays at 5.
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
