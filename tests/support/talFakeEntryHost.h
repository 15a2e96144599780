// A stand-in for the main window behind the entry dialogs: a small chart, a few
// journals with their entries, the period toolbar's search box and scripted
// answers to the amount dialog. It serves the journal pages too (talFakeJrnHost).
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <wx/frame.h>
#include <wx/mstream.h>
#include <wx/srchctrl.h>
#include <wx/xml/xml.h>

#include "chart/ui/talAccountTree.h"
#include "core/talGlobals.h"
#include "document/talChartOfAccounts.h"
#include "document/talJournalPage.h"
#include "document/talJrnData.h"
#include "journal/talJrnPage.h"
#include "journal/ui/talEntryDialogHost.h"
#include "talFakeJrnHost.h"

// The journal page without its window (the one the journal page window derives
// from), recording its rebuilds. Its entries live beside it, as a document's do.
struct talJrnDataHolder {
    // data is built with a null first argument and the journal name, which page lookups later
    // compare against.
    explicit talJrnDataHolder(const wxString& name) : data(nullptr, name) {}
    talJrnData data;
};

// talJrnDataHolder is listed first among the bases, so its data exists before talJrnPage's
// constructor receives a reference to it; reversing the bases would hand over unbuilt data.
class talRecordingJrnPage : private talJrnDataHolder, public talJrnPage {
public:
    talRecordingJrnPage(const wxString& name, talJrnHost* host) : talJrnDataHolder(name), talJrnPage(data, false, host) {}
    // Records the search text, then runs the real rebuild, so a test sees both the request and its
    // effect.
    void init(const wxString& searchText) override
    {
        rebuilds.push_back(searchText);
        talJrnPage::init(searchText);
    }
    std::vector<wxString> rebuilds;
};

class talFakeEntryHost : public talEntryDialogHost, public talFakeJrnHost {
public:
    // Chart: 6 > 60 > 601, 6011 ; 4 > 40 > 401 ; 5 > 52 > 521.
    talFakeEntryHost()
    {
        const char* chart = R"(<?xml version="1.0" encoding="UTF-8"?>
<plan_comptable>
  <compt num="6" nom="Charges"><compt num="60" nom="Achats">
    <compt num="601" nom="Achats de marchandises"/><compt num="6011" nom="Achats dans la région"/>
  </compt></compt>
  <compt num="4" nom="Tiers"><compt num="40" nom="Fournisseurs"><compt num="401" nom="Fournisseurs, dettes"/></compt></compt>
  <compt num="5" nom="Trésorerie"><compt num="52" nom="Banques"><compt num="521" nom="Banques locales"/></compt></compt>
</plan_comptable>)";
        wxMemoryInputStream stream(chart, std::strlen(chart));
        // m_chartDoc owns the parsed tree, so plan stays valid exactly as long as the host.
        m_chartDoc.Load(stream);
        plan = m_chartDoc.GetRoot();
        balanceDate = wxDateTime(1, wxDateTime::Jan, 2024);
        // Two journals exist from the start, "Achats" then "Banque", both ordinary, non-special
        // pages.
        for (const char* name : {"Achats", "Banque"})
            addJournal(name);
        // The search box is a child of the frame and goes with it when the destructor destroys the
        // frame.
        frame = new wxFrame(nullptr, wxID_ANY, "main");
        search = new wxSearchCtrl(frame, wxID_ANY);
    }
    ~talFakeEntryHost() override { frame->Destroy(); }

    // The returned reference stays valid while the host lives, because pages holds unique_ptrs.
    talRecordingJrnPage& addJournal(const wxString& name)
    {
        pages.push_back(std::make_unique<talRecordingJrnPage>(name, this));
        return *pages.back();
    }
    // Linear search returning the first page with that name, or null.
    talRecordingJrnPage* page(const wxString& name)
    {
        for (auto& p : pages)
            if (p->getName() == name)
                return p.get();
        return nullptr;
    }

    wxXmlNode* getAccountPlan() override { return plan; }
    void createAccountsTree(talTreeCtrlBase* tree) override
    {
        talCreateAccountsTree(tree, getAccountPlan(), nullptr);
    }
    // With all false, special journals are left out of the list.
    wxArrayString getJrnNameList(bool all) override
    {
        wxArrayString names;
        for (auto& p : pages)
            if (all || !p->isSpecial())
                names.Add(p->getName());
        return names;
    }
    // Every name asked is recorded, even when noPages makes the answer null; an unknown name makes
    // a new journal page rather than failing.
    talJournalPage* retreiveOrAddJrn(const wxString& name) override
    {
        asked.push_back(name);
        if (noPages)
            return nullptr;
        if (talRecordingJrnPage* found = page(name))
            return found;
        return &addJournal(name);
    }
    // Rebuilds the page with the search box's current text, so a recording page logs that text;
    // shownPage must not be null.
    void showJournalPage(talJournalPage* shownPage, const wxString& label) override
    {
        shown.push_back(label);
        shownPage->init(search->GetValue());
    }
    // The prefills are recorded before answering; with no amountAnswer set the dialog counts as
    // cancelled and debit and credit stay unchanged.
    bool askDebitOrCredit(wxWindow* parent, const wxString& account, wxString& debit, wxString& credit) override
    {
        amountAsked.push_back({parent, account, debit, credit});
        if (!amountAnswer)
            return false;
        return amountAnswer(debit, credit);
    }
    // When refused, neither global date changes; otherwise the end goes through
    // talFakeJrnHost::setUserLimitDate, which records it in limitSet too.
    bool applyPeriod(const wxDateTime& start, const wxDateTime& end) override
    {
        calls.push_back("applyPeriod");
        if (refusePeriod)
            return false;
        talUserStartDate = start;
        talFakeJrnHost::setUserLimitDate(end);
        return true;
    }
    bool refusePeriod = false;
    wxSearchCtrl* getSearchCtrl() override { return search; }

    struct AmountQuestion {
        wxWindow* parent;
        wxString account;
        wxString debitPrefill;
        wxString creditPrefill;
    };
    // What both the dialogs and the journal pages ask of the main window.
    void theDocumentIsModified() override { talFakeJrnHost::theDocumentIsModified(); }
    // Reads the live search box instead of talFakeJrnHost's searchText field, so the dialogs and
    // the pages see the same text.
    wxString getSearchText() override { return search->GetValue(); }

    std::vector<std::unique_ptr<talRecordingJrnPage>> pages;
    bool noPages = false;
    std::vector<wxString> asked;
    std::vector<wxString> shown;
    std::vector<wxString> calls;
    std::vector<AmountQuestion> amountAsked;
    // Fills the two fields as the user would; false cancels.
    std::function<bool(wxString& debit, wxString& credit)> amountAnswer;
    wxFrame* frame = nullptr;
    wxSearchCtrl* search = nullptr;

private:
    wxXmlDocument m_chartDoc;
};
