// A journal page without window for tests: a fake main window (chart lists,
// modified flag, search text, balance date, indicators) and a page whose
// questions are answered from scripts and whose window calls are recorded.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <wx/defs.h>
#include <wx/ffile.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "document/talFileFormat.h"
#include "document/talJrnData.h"
#include "journal/talJrnPage.h"
#include "talFakeJrnHost.h"
#include "talTestEnv.h"

struct talAskedQuestion {
    wxString caption;
    wxString text;
};

class talScriptedPage : public talJrnPage {
public:
    talScriptedPage(talJrnData& data, talJrnHost* host) : talJrnPage(data, false, host) {}

    // Scripts: answers are taken in order; an empty script answers Cancel / not confirmed.
    std::deque<int> yesNoCancel;
    std::deque<std::pair<bool, wxString>> amounts;
    struct DebitCredit {
        bool ok;
        wxString debit;
        wxString credit;
    };
    std::deque<DebitCredit> debitCredit;
    std::deque<std::pair<bool, wxDateTime>> dates;
    bool shown = true;

    // What was asked and shown.
    std::vector<talAskedQuestion> questions;
    std::vector<talAskedQuestion> amountPrompts;
    std::vector<std::pair<wxString, wxString>> prefills;
    std::vector<wxDateTime> dateInitials;
    talArticle* gridArticle = nullptr;
    talMouvement* gridLine = nullptr;
    int gridCalls = 0;

protected:
    bool isShownPage() const override { return shown; }
    int askYesNoCancel(const wxString& caption, const wxString& text) override
    {
        questions.push_back({caption, text});
        if (yesNoCancel.empty())
            return wxCANCEL;
        const int answer = yesNoCancel.front();
        yesNoCancel.pop_front();
        return answer;
    }
    bool askAmount(const wxString& caption, const wxString& message, wxString& answer) override
    {
        amountPrompts.push_back({caption, message});
        if (amounts.empty())
            return false;
        const auto next = amounts.front();
        amounts.pop_front();
        answer = next.second;
        return next.first;
    }
    bool askDebitOrCredit(const wxString&, const wxString& debitPrefill, const wxString& creditPrefill,
                          wxString& debit, wxString& credit) override
    {
        prefills.emplace_back(debitPrefill, creditPrefill);
        if (debitCredit.empty())
            return false;
        const DebitCredit next = debitCredit.front();
        debitCredit.pop_front();
        debit = next.debit;
        credit = next.credit;
        return next.ok;
    }
    bool askValueDate(const wxDateTime& initial, wxDateTime& entered) override
    {
        dateInitials.push_back(initial);
        if (dates.empty())
            return false;
        const auto next = dates.front();
        dates.pop_front();
        entered = next.second;
        return next.first;
    }
    void viewShowArticle(talArticle* entry) override
    {
        ++gridCalls;
        gridArticle = entry;
        gridLine = nullptr;
    }
    void viewShowMouvement(talMouvement* line, talArticle* entry) override
    {
        ++gridCalls;
        gridArticle = entry;
        gridLine = line;
    }
};

// The fixture document tests/data/journal/book.xml, read as a document is opened.
inline std::unique_ptr<talFileFormat> talOpenJournalBook(const wxString& name = "journal/book.xml")
{
    wxFFile file(talTestDataPath(name), "rb");
    wxString text;
    file.ReadAll(&text, wxConvUTF8);
    auto fso = std::make_unique<talFileFormat>();
    fso->setXmlDoc(text);
    return fso;
}

// The chart element and a journal element of a document.
inline wxXmlNode* talFindChild(wxXmlNode* node, const wxString& name)
{
    for (wxXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext())
        if (child->GetName() == name)
            return child;
    return nullptr;
}

inline wxXmlNode* talChartOf(talFileFormat& fso)
{
    return talFindChild(talFindChild(fso.getXmlDoc().GetRoot(), "exercice"), "plan_comptable");
}

inline talJrnData* talJournalNamed(talFileFormat& fso, const wxString& name)
{
    for (const auto& journal : fso.getJournals())
        if (journal->getName() == name)
            return journal.get();
    return nullptr;
}

// A line as the editor makes it.
inline talMouvement talLine(talMouvementType side, const wxString& number, const wxString& value,
                            const wxString& label = wxString())
{
    return talMouvement(-1, side, number, value, label, wxString(), wxString(), wxArrayString(), wxDateTime());
}

// An entry on a value date with the given lines.
inline talArticle talEntry(const wxDateTime& valueDate, const wxString& description,
                           std::initializer_list<talMouvement> lines, const wxString& reference = wxString())
{
    talMouvementObjContainer container;
    for (const talMouvement& line : lines)
        container.add(line);
    return talArticle(-1, valueDate, valueDate, description, reference, wxString(), wxString(), TAL_MVT_DEBIT,
                      container, false, false, false, true, false, false);
}

// Program state of a journal test: the fixture book's chart in the fake main
// window, a working period around 2024, and an empty journal of one's own.
class talJournalFixture : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        talResetCopiedArticle();
        talPrecisionDecimale = 2;
        talUserStartDate = wxDateTime(1, wxDateTime::Jan, 2024);
        talUserLimitDate = wxDateTime(31, wxDateTime::Dec, 2024);
        fso = talOpenJournalBook();
        host = std::make_unique<talFakeJrnHost>(talChartOf(*fso));
        host->balanceDate = wxDateTime(1, wxDateTime::Jan, 2024);
        data = std::make_unique<talJrnData>(nullptr, "Test");
        page = std::make_unique<talScriptedPage>(*data, host.get());
    }
    void TearDown() override
    {
        page.reset();
        data.reset();
        host.reset();
        fso.reset();
        talResetCopiedArticle();
        talTestFixture::TearDown();
    }

    static wxDateTime day(int d, wxDateTime::Month m, int y = 2024) { return wxDateTime(d, m, y); }
    talArticle& add(const talArticle& entry) { return data->getArticles().add(entry); }

    std::unique_ptr<talFileFormat> fso;
    std::unique_ptr<talFakeJrnHost> host;
    std::unique_ptr<talJrnData> data;
    std::unique_ptr<talScriptedPage> page;
};
