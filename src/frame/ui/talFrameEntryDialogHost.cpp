/*
 * Adapts talFrame to the entry dialogs' talEntryDialogHost interface. Each override forwards to
 * the frame, its journal, its accounting controller or its cage control, and gives an empty list
 * or null when the frame lacks them. The factory finds the frame first, so a host only exists with
 * a frame behind it. The host keeps only a reference, so it must not outlive that frame. Stored
 * entries and shown journals reach the screen through the talJrnOnDemand windows of the journal
 * pages.
 */
#include "frame/ui/talFrameEntryDialogHost.h"

#include <wx/app.h>

#include "chart/ui/talAccountTree.h"
#include "document/talAccounting.h"
#include "document/talJournal.h"
#include "document/talJournalPage.h"
#include "document/ui/talDocument.h"
#include "frame/ui/talCageControl.h"
#include "frame/ui/talFrame.h"
#include "journal/ui/talDebitOrCreditDialog.h"
#include "journal/ui/talJrn.h"
#include "journal/ui/talJrnOnDemand.h"

std::unique_ptr<talEntryDialogHost> talMakeFrameEntryDialogHost(wxWindow* /*parent*/, talDocument* document)
{
    // The document's own frame comes first. The application's top window is used only when it is a
    // talFrame; otherwise no host is made.
    talFrame* frame = document ? dynamic_cast<talFrame*>(document->getFrame()) : nullptr;
    if (!frame)
        frame = dynamic_cast<talFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    if (!frame)
        return nullptr;
    return std::make_unique<talFrameEntryDialogHost>(*frame);
}

wxXmlNode* talFrameEntryDialogHost::getAccountPlan()
{
    return m_frame.getAccountPlan();
}

void talFrameEntryDialogHost::createAccountsTree(talTreeCtrlBase* tree)
{
    talCreateAccountsTree(tree, m_frame.getAccountPlan(), m_frame.getTreeImages());
}

wxArrayString talFrameEntryDialogHost::getJrnNameList(bool all)
{
    talJournal* journal = m_frame.getJournal(false);
    return journal ? journal->getJrnNameList(all) : wxArrayString();
}

talJournalPage* talFrameEntryDialogHost::retreiveOrAddJrn(const wxString& name)
{
    talAccounting* accounting = m_frame.getRDavove();
    return accounting ? accounting->retreiveOrAddJrn(name) : nullptr;
}

void talFrameEntryDialogHost::theDocumentIsModified()
{
    m_frame.theDocumentIsModified();
}

void talFrameEntryDialogHost::entryStored(talJournalPage& page)
{
    // With false, a journal whose window was never made gets none here. A window is rebuilt only
    // when it is the page on show, using the search text in force, so the new entry is filtered
    // like the rest.
    talJrn* window = talJrnOnDemand::windowOf(&page, false);
    if (window && m_frame.getCurrentPage() == window)
        window->init(m_frame.getSearchText());
}

void talFrameEntryDialogHost::showJournalPage(talJournalPage* page, const wxString& label)
{
    // The journal's window is made when it is first shown.
    talJrn* window = talJrnOnDemand::windowOf(page, true);
    if (!window) {
        // A page without window (no journal page window yet): its entries are rebuilt only.
        page->init(m_frame.getSearchText());
        return;
    }
    // The page is selected before goingToShow, so the window is already current when it prepares
    // itself under its own name.
    m_frame.selectPage(window, label, wxString(), wxNullBitmap);
    window->goingToShow(window->getName());
}

bool talFrameEntryDialogHost::askDebitOrCredit(wxWindow* parent, const wxString& account, wxString& debit,
                                               wxString& credit)
{
    talDebitOrCreditDialog dialog(parent, account, debit, credit);
    // On cancel, debit and credit keep the values passed in.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    debit = dialog.getDebitVal();
    credit = dialog.getCreditVal();
    return true;
}

bool talFrameEntryDialogHost::applyPeriod(const wxDateTime& start, const wxDateTime& end)
{
    return m_frame.applyPeriod(start, end);
}

wxSearchCtrl* talFrameEntryDialogHost::getSearchCtrl()
{
    talCageControl* cage = m_frame.getCageControl();
    // Without a cage control there is no search field, and null is returned.
    return cage ? cage->getSearchCtrl() : nullptr;
}
