// What the accounting controller and its journal list need of the main window.
// talFrame implements talAccountingHost; display-free tests give a fake. The
// dialogs behind the questions are in document/ui/talAccountingDialogs.h.
#pragma once

#include <memory>

#include <cstddef>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/defs.h>
#include <wx/string.h>

class talJournalPage;
class talStoppableProgress;
class talJrnData;
class wxXmlNode;

// A progress window (title, message, range; no parent, not modal, auto-hide).
class talProgress {
public:
    virtual ~talProgress() = default;
    virtual void update(int value, const wxString& message) = 0;
};

// The journal list's needs.
class talJournalHost {
public:
    virtual ~talJournalHost() = default;

    // A journal page over the journal's entries (in the main window, one whose
    // window is made in the page area when the journal is first shown). The list
    // points to it and never deletes it; talJournalPage::dispose lets it go.
    virtual talJournalPage* createJournalPage(talJrnData& data, bool budget) = 0;
    // talFrame::theDocumentIsModified.
    virtual void theDocumentIsModified() = 0;
    // The document's "plan_comptable" and "balances" elements (null when missing).
    virtual wxXmlNode* getAccountPlan() = 0;
    virtual wxXmlNode* getBalancesNode() = 0;
    // A Yes/No/Cancel message box over the main window; gives wxYES, wxNO or wxCANCEL.
    virtual int askYesNoCancel(const wxString& caption, const wxString& message) = 0;
    // A question whose Yes stores entries dated outside the book's years; true
    // only for Yes. The main window makes No its default button.
    virtual bool askStoreOutsideYears(const wxString& caption, const wxString& question)
    {
        return askYesNoCancel(caption, question) == wxYES;
    }
    // A progress window, or null to show none.
    virtual std::unique_ptr<talProgress> startProgress(const wxString& title, const wxString& message,
                                                       int range) = 0;
    // The indicators of unbalanced entries and of entries without description.
    virtual void displayNonEqInfo() = 0;
    virtual void resetEqInfo() = 0;
    virtual void displayNoCommentInfo() = 0;
    virtual void resetCommentInfo() = 0;
};

enum class talReportPageKind { grandLivre, balance, balanceAge };

// The controller's needs: the journal list's, the journal dialogs, the period
// toolbar's search text, and the pages and dialogs of the other areas (ledger,
// balances, statements, opening balance, entry dialogs, notes), which the window
// shows when they exist. The defaults of the latter log "Fonction non disponible".
class talAccountingHost : public talJournalHost {
public:
    // A text-entry dialog (message, caption, empty value, OK/Cancel, centred); false when cancelled.
    virtual bool askText(const wxString& message, const wxString& caption, wxString& answer) = 0;
    // The rename dialog over the names, preset with current; false when cancelled.
    virtual bool askJournalRename(const wxArrayString& names, const wxString& current, wxString& oldName,
                                  wxString& newName) = 0;
    // The delete dialog over the names, preset with current; false when cancelled.
    virtual bool askJournalToDelete(const wxArrayString& names, const wxString& current, wxString& name) = 0;
    // The period toolbar's search text.
    virtual wxString getSearchText() = 0;
    // The display name of the journal whose page is on screen; empty when the
    // page shown is no journal's. The journal dialogs open on it.
    virtual wxString getShownJournalName() { return wxString(); }

    // The opening-balance dialog, modal; save() on OK.
    virtual void editFirstBalance(bool forecast);
    // The find-entries dialog, modal; afficher() on OK.
    virtual void listeSaisies(bool forecast);
    // The voucher form, modal.
    virtual void saisirPiece(bool forecast);
    // A ledger or balance page: with askPeriod the period dialog first (cancel: nothing);
    // then the page's template reloaded and its web view selected under the title.
    virtual void openReportPage(talReportPageKind kind, const wxString& title, bool askPeriod, bool forecast);
    // Statements: true when the system's statements dialog may be offered and was
    // accepted (or was not offered); the statements page's output mode; showing it.
    virtual bool runStatementsDialog();
    virtual int getStatementsOutputMode();
    virtual void exportLiasse(int outputMode);
    virtual void showStatementsPage(const wxString& title);
    // The statements engine's balance-sheet integrity check.
    virtual bool integriteBilan();
    // talFrame::doDateChanged.
    virtual void doDateChanged();
    // Notes: talFrame::resetInstance(kind) (the fresh instance as XML text);
    // talFrame::createInstance (new notes for the year, owned by the caller; may
    // ask which stored year to copy), or null;
    // whether the current page is a web view; running a script in it.
    virtual wxString resetInstance(const wxString& kind);
    virtual wxXmlNode* createInstance(const wxString& kind, const wxString& modelCode, const wxString& year,
                                      const wxString& previousYear);
    virtual bool currentPageIsWebView();
    virtual void runScriptInCurrentPage(const wxString& script);
    // Entries in and out: an open dialog for several existing files (false when
    // cancelled); the separator box (false when cancelled); a save dialog asking
    // before it overwrites (empty when cancelled); a progress the user may stop
    // (null: none shown); the FEC's opening-balance rows from the trial balance
    // (false: stopped or unavailable, nothing to write); a message box.
    virtual bool askOpenFiles(const wxString& title, const wxString& wildcard, wxArrayString& paths);
    virtual bool chooseSeparator(char& separator);
    virtual wxString askSavePath(const wxString& message, const wxString& defaultName, const wxString& wildcard);
    virtual std::unique_ptr<talStoppableProgress> startStoppableProgress();
    virtual bool fecOpeningRows(std::size_t& counter, wxChar separator, wxString& rows);
    virtual void showMessage(const wxString& caption, const wxString& text);
    // The order of a file whose dates are written in both orders: wxYES reads
    // them day first, wxNO month first, wxCANCEL (the default button, and the
    // answer when no one is there to ask) imports nothing of it.
    virtual int askDateOrder(const wxString& caption, const wxString& question);
    // A question whose Yes imports entries the book already holds; true only for
    // Yes. The main window makes No its default button.
    virtual bool askImportAgain(const wxString& caption, const wxString& question);
    // The document's name (talDocument::getDocumentName).
    virtual wxString getDocumentName();
};
