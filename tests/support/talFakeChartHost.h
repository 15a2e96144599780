// A main window for the chart tests: the document's chart and balances given by the
// test, the questions answered from queues and recorded, and what the writers
// received kept for the asserts.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include <wx/defs.h>
#include <wx/ffile.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "talAnswerQueue.h"

#include "chart/talChartHost.h"
#include "chart/talOpeningBalance.h"
#include "document/talFileFormat.h"
#include "document/talJrnData.h"
#include "talTestEnv.h"

// A fixture of tests/data as text.
inline wxString talReadFixture(const wxString& name)
{
    wxString text;
    wxFFile in(talTestDataPath(name), "rb");
    EXPECT_TRUE(in.IsOpened() && in.ReadAll(&text, wxConvUTF8)) << name;
    return text;
}

class talFakeChartHost : public talChartHost {
public:
    // The document as XML text (root "talliro" > "exercice" > "plan_comptable", "balances").
    explicit talFakeChartHost(const wxString& documentText = wxString())
    {
        if (!documentText.empty()) {
            EXPECT_TRUE(data.setXmlDoc(documentText));
        }
        if (wxXmlNode* root = data.getXmlDoc().GetRoot())
            for (wxXmlNode* exercice = root->GetChildren(); exercice; exercice = exercice->GetNext())
                for (wxXmlNode* child = exercice->GetChildren(); child; child = child->GetNext()) {
                    if (child->GetName() == "plan_comptable" && !plan)
                        plan = child;
                    if (child->GetName() == "balances" && !balances)
                        balances = child;
                }
    }

    wxXmlNode* getAccountPlan() override { return plan; }
    wxXmlNode* getBalancesNode() override { return balances; }
    talFileFormat* getDocumentData() override { return &data; }
    void theDocumentIsModified() override { ++modified; }
    // The account change hooks, recorded ("add number title parent", "rename number
    // title", "delete number"), then as the main window has them.
    bool onAddAccount(const wxString& number, const wxString& title, const wxString& parentNumber) override
    {
        accountHooks.push_back("add " + number + " " + title + " " + parentNumber);
        return talChartHost::onAddAccount(number, title, parentNumber);
    }
    bool onRenameAccount(const wxString& number, const wxString& title) override
    {
        accountHooks.push_back("rename " + number + " " + title);
        return talChartHost::onRenameAccount(number, title);
    }
    bool onDeleteAccount(const wxString& number) override
    {
        accountHooks.push_back("delete " + number);
        return talChartHost::onDeleteAccount(number);
    }
    int askYesNoCancel(const wxString& caption, const wxString& message) override
    {
        questions.push_back(caption + "|" + message);
        return talTakeAnswer(yesNoCancel, wxCANCEL);
    }
    bool askYesNo(const wxString& caption, const wxString& message) override
    {
        // The question naming the accounts a trial balance adds, answered apart.
        if (message.StartsWith(wxString::FromUTF8("Le fichier porte "))) {
            newAccountQuestions.push_back(caption + "|" + message);
            return talTakeAnswer(newAccounts, true);
        }
        questions.push_back(caption + "|" + message);
        return talTakeAnswer(yesNo, false);
    }
    // The group lines' question as the program asks it without a window
    // (recorded, answered from yesNo); then each line's sub-account picked by
    // its index in the next of picks (none when empty), as the user picks it.
    bool askSubAccounts(const wxString& caption, const wxString& head, const wxString& ask,
                        std::vector<talSubAccountChoice>& choices) override
    {
        const bool yes = talChartHost::askSubAccounts(caption, head, ask, choices);
        if (!picks.empty()) {
            for (std::size_t i = 0; i < choices.size() && i < picks.front().size(); ++i)
                choices[i].chosen = picks.front()[i];
            picks.pop_front();
        }
        return yes;
    }
    std::unique_ptr<talProgress> startProgress(const wxString& title, const wxString&, int range) override
    {
        progress.push_back(title + wxString::Format(" /%d", range));
        return nullptr;
    }
    void readOpeningBalance(bool, wxStringToStringHashMap& debit, wxStringToStringHashMap& credit,
                            wxDateTime& date) override
    {
        debit = openingDebit;
        credit = openingCredit;
        date = balanceDate;
    }
    void saveBalance(const talMouvementObjContainer& lines, const wxDateTime& date, bool forecast) override
    {
        savedBalances.push_back({lines, date, forecast});
        balances = talStoreBalanceNode(data.getXmlDoc(), balances, talMakeBalanceNode(lines, date, forecast), forecast);
    }
    // The entry goes into the document's "Journal des imports", made on first use, as the main window puts it.
    bool insertImportedEntry(const talArticle& entry) override
    {
        if (!journalAvailable)
            return false;
        entries.push_back(entry);
        if (!importsNode) {
            importsNode = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "journal_auxiliaire");
            importsNode->AddAttribute("budget", "false");
            importsNode->AddAttribute("nom", "Journal des imports");
            data.addJournalData(importsNode.get()).setName("Journal des imports");
        }
        data.getJournalData(importsNode.get())->getArticles().add(talArticle(entry));
        return true;
    }
    void postAllJournals() override { ++postings; }

    struct SavedBalance {
        talMouvementObjContainer lines;
        wxDateTime date;
        bool forecast;
    };

    std::unique_ptr<wxXmlNode> importsNode;   // the element of "Journal des imports", once made
    talFileFormat data;
    wxXmlNode* plan = nullptr;
    wxXmlNode* balances = nullptr;
    int modified = 0;
    std::vector<wxString> accountHooks;
    std::deque<int> yesNoCancel;   // empty: Cancel
    std::deque<bool> yesNo;        // empty: No
    // The question naming the accounts a trial balance would add to the chart:
    // answered from newAccounts (empty: Oui, the accounts made) and recorded
    // in newAccountQuestions, apart from the others.
    std::deque<bool> newAccounts;
    std::vector<wxString> newAccountQuestions;
    std::deque<std::vector<int>> picks;   // the sub-accounts picked, question by question
    std::vector<wxString> questions;
    std::vector<wxString> progress;
    wxStringToStringHashMap openingDebit;
    wxStringToStringHashMap openingCredit;
    wxDateTime balanceDate;
    std::vector<SavedBalance> savedBalances;
    bool journalAvailable = true;
    std::vector<talArticle> entries;
    int postings = 0;
};

// Every leaf of the chart as "number:title", in document order.
inline wxString talLeavesOf(const wxXmlNode* node)
{
    wxString text;
    for (const wxXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext()) {
        if (child->GetChildren())
            text += talLeavesOf(child);
        else
            text += child->GetAttribute("num", "") + ":" + child->GetAttribute("nom", "") + " ";
    }
    return text;
}

// The chart as nested "num(children)" text, to compare shapes and order.
inline wxString talShapeOf(const wxXmlNode* node)
{
    wxString text;
    for (const wxXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext()) {
        if (!text.empty())
            text += " ";
        text += child->GetAttribute("num", "?");
        if (child->GetChildren())
            text += "(" + talShapeOf(child) + ")";
    }
    return text;
}
