// The main window's side of the entry dialogs: talEntryDialogHost forwarded to
// talFrame, its accounting controller and its journal pages.
#pragma once

#include <memory>

#include "journal/ui/talEntryDialogHost.h"

class talFrame;

// The entry dialogs' host factory: the document's main window, else the
// application's top window when it is one; null when there is none.
std::unique_ptr<talEntryDialogHost> talMakeFrameEntryDialogHost(wxWindow* parent, talDocument* document);

class talFrameEntryDialogHost : public talEntryDialogHost {
public:
    explicit talFrameEntryDialogHost(talFrame& frame) : m_frame(frame) {}

    wxXmlNode* getAccountPlan() override;
    void createAccountsTree(talTreeCtrlBase* tree) override;
    wxArrayString getJrnNameList(bool all) override;
    talJournalPage* retreiveOrAddJrn(const wxString& name) override;
    void theDocumentIsModified() override;
    void entryStored(talJournalPage& page) override;
    void showJournalPage(talJournalPage* page, const wxString& label) override;
    bool askDebitOrCredit(wxWindow* parent, const wxString& account, wxString& debit, wxString& credit) override;
    bool applyPeriod(const wxDateTime& start, const wxDateTime& end) override;
    wxSearchCtrl* getSearchCtrl() override;

private:
    talFrame& m_frame;
};
