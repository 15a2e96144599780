// The main window's side of the entry dialogs: talEntryDialogHost forwarded to
// talFrame, its accounting controller and its journal pages.
#pragma once

#include "journal/ui/talEntryDialogHost.h"

class talFrame;

class talFrameEntryDialogHost : public talEntryDialogHost {
public:
    explicit talFrameEntryDialogHost(talFrame& frame) : m_frame(frame) {}

    wxXmlNode* getAccountPlan() override;
    void createAccountsTree(talTreeCtrlBase* tree) override;
    wxArrayString getJrnNameList(bool all) override;
    talJournalPage* retreiveOrAddJrn(const wxString& name) override;
    void theDocumentIsModified() override;
    void showJournalPage(talJournalPage* page, const wxString& label) override;
    bool askDebitOrCredit(wxWindow* parent, const wxString& account, wxString& debit, wxString& credit) override;
    void setUserStartDate(const wxDateTime& date) override;
    void setUserLimitDate(const wxDateTime& date) override;
    void doDateChanged() override;
    wxSearchCtrl* getSearchCtrl() override;

private:
    talFrame& m_frame;
};
