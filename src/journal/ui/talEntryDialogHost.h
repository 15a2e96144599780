// What the voucher form and the find-entries and period dialogs need of the main
// window and of its accounting controller. The main window's side forwards to
// talFrame and its controller (talFrameEntryDialogHost, made through the factory
// the main window sets); window tests give a fake.
#pragma once

#include <functional>
#include <memory>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

class talDocument;
class talTreeCtrlBase;
class talJournalPage;
class wxSearchCtrl;
class wxWindow;
class wxXmlNode;

class talEntryDialogHost {
public:
    virtual ~talEntryDialogHost() = default;

    // The open document's chart of accounts ("plan_comptable"), or null.
    virtual wxXmlNode* getAccountPlan() = 0;
    // Fills an account tree with the chart (talFrame::createAccountsTree): a title
    // item first, then one item per account carrying its talAccountData.
    virtual void createAccountsTree(talTreeCtrlBase* tree) = 0;

    // The controller's journal names in list order; all false leaves out the special journals.
    virtual wxArrayString getJrnNameList(bool all) = 0;
    // The page of that journal, added when the list has none; null when there is none.
    virtual talJournalPage* retreiveOrAddJrn(const wxString& name) = 0;
    // Marks the open document modified (talFrame::theDocumentIsModified).
    virtual void theDocumentIsModified() = 0;
    // An entry went into the page's journal: the page, when it is the one shown
    // behind the form, shows it at once.
    virtual void entryStored(talJournalPage& /*page*/) {}
    // Shows a journal page alone in the page area under the label, then lets it
    // prepare itself for the working period (talJrn::goingToShow with its name).
    virtual void showJournalPage(talJournalPage* page, const wxString& label) = 0;

    // The amount dialog of the journal editor (talDebitOrCreditDialog) for an
    // account, child of parent, its two fields starting with debit and credit;
    // on OK they hold what was typed. False when cancelled.
    virtual bool askDebitOrCredit(wxWindow* parent, const wxString& account, wxString& debit,
                                  wxString& credit) = 0;

    // Applies a working period as the period toolbar does (talFrame::applyPeriod):
    // false when it is refused, and then nothing changed, the toolbar's fields
    // included.
    virtual bool applyPeriod(const wxDateTime& start, const wxDateTime& end) = 0;
    // The period toolbar's search box, or null.
    virtual wxSearchCtrl* getSearchCtrl() = 0;
};

using talEntryDialogHostFactory =
    std::function<std::unique_ptr<talEntryDialogHost>(wxWindow* parent, talDocument* document)>;

// The main window's host for an entry dialog, from the factory last set: the
// document's main window, else the application's top window when it is one;
// null ("E2662 Fenetre invalide" logged) when there is none.
std::unique_ptr<talEntryDialogHost> talMakeEntryDialogHost(wxWindow* parent, talDocument* document);
void talSetEntryDialogHostFactory(talEntryDialogHostFactory factory);
