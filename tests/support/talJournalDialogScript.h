// Answers the journal dialogs (name, rename, deletion) and the message boxes of a
// window test instead of the user: each dialog gets the next answer of the queue
// (cancelled when none is left), so a test never waits.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "document/ui/talAccountingDialogs.h"

class talJournalDialogScript : public wxModalDialogHook {
public:
    talJournalDialogScript() { Register(); }
    ~talJournalDialogScript() override { Unregister(); }

    std::deque<std::function<int(wxDialog*)>> answers;
    std::vector<wxString> titles;

    void typeName(const wxString& name)
    {
        answers.push_back([name](wxDialog* d) {
            dynamic_cast<wxTextEntryDialog&>(*d).SetValue(name);
            return wxID_OK;
        });
    }
    void rename(const wxString& from, const wxString& to)
    {
        answers.push_back([from, to](wxDialog* d) {
            auto& dialog = dynamic_cast<talJournalRenameDialog&>(*d);
            dialog.getNamesCtrl()->SetValue(from);
            dialog.getNewNameCtrl()->SetValue(to);
            return wxID_OK;
        });
    }
    void pickForDeletion(const wxString& name)
    {
        answers.push_back([name](wxDialog* d) {
            dynamic_cast<talJournalDeleteDialog&>(*d).getNamesCtrl()->SetStringSelection(name);
            return wxID_OK;
        });
    }
    void answer(int id)
    {
        answers.push_back([id](wxDialog* d) {
            EXPECT_NE(dynamic_cast<wxMessageDialog*>(d), nullptr);
            return id;
        });
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        titles.push_back(dialog->GetTitle());
        if (answers.empty())
            return wxID_CANCEL;
        auto next = answers.front();
        answers.pop_front();
        return next(dialog);
    }
    void Exit(wxDialog*) override {}
};
