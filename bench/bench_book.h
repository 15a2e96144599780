// What tal_bench's commands that run the program's controller on a book share:
// the main window's part left out of a run without windows.
#pragma once

#include <memory>
#include <vector>

#include <wx/string.h>

#include "document/talAccountingHost.h"
#include "document/talJournalPage.h"
#include "document/talJrnData.h"

// A journal as the journal list holds it, without a window.
class talBenchJournal final : public talJournalPage {
public:
    explicit talBenchJournal(talJrnData& data) : m_data(data) {}
    talJrnData& getData() override { return m_data; }
    bool isBudget() const override { return false; }
    void init(const wxString&) override {}
    void dispose() override {}

private:
    talJrnData& m_data;
};

// The journals without windows; no progress, indicators, journal dialogs or search.
class talBenchWindow : public talAccountingHost {
public:
    talJournalPage* createJournalPage(talJrnData& data, bool) override
    {
        m_journals.push_back(std::make_unique<talBenchJournal>(data));
        return m_journals.back().get();
    }
    void theDocumentIsModified() override {}
    std::unique_ptr<talProgress> startProgress(const wxString&, const wxString&, int) override { return nullptr; }
    void displayNonEqInfo() override {}
    void resetEqInfo() override {}
    void displayNoCommentInfo() override {}
    void resetCommentInfo() override {}
    bool askText(const wxString&, const wxString&, wxString&) override { return false; }
    bool askJournalRename(const wxArrayString&, const wxString&, wxString&, wxString&) override { return false; }
    bool askJournalToDelete(const wxArrayString&, const wxString&, wxString&) override { return false; }
    wxString getSearchText() override { return wxString(); }

private:
    std::vector<std::unique_ptr<talBenchJournal>> m_journals;
};
