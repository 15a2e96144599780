// A main window for the controller tests: journal pages as plain objects, the
// questions answered from queues, the indicators and progress recorded.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <wx/defs.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "talAnswerQueue.h"

#include "core/talStoppableProgress.h"
#include "document/talAccountingHost.h"
#include "document/talFileFormat.h"
#include "document/talJournalPage.h"
#include "document/talJrnData.h"

// A journal page with no window over data the test owns: the page keeps only a pointer, so that
// data must outlive the page until dispose.
class talFakePage : public talJournalPage {
public:
    talFakePage(talJrnData& data, bool budget) : m_data(&data), m_budget(budget) {}
    // Returns the same talJrnData given at construction, so whatever the controller changes
    // through the page lands in the test's own data.
    talJrnData& getData() override { return *m_data; }
    bool isBudget() const override { return m_budget; }
    void init(const wxString& searchText) override { inits.push_back(searchText); }
    void dispose() override
    {
        disposed = true;
        m_data = nullptr;  // touching the data afterwards crashes the test
    }

    // One element per init call, in call order: its size counts the rebuilds the controller asked
    // for, and each element is the search text passed.
    std::vector<wxString> inits;
    bool disposed = false;

private:
    talJrnData* m_data;
    bool m_budget;
};

// Indicator state: unknown until the first call.
enum class talIndicator { untouched, shown, cleared };

// Each host call does one of three things: it appends to a public record the test inspects,
// returns a public field the test set beforehand, or takes the next answer from a queue.
class talFakeHost : public talAccountingHost {
public:
    talJournalPage* createJournalPage(talJrnData& data, bool budget) override
    {
        // The host owns every page it makes; the returned pointer stays valid as long as the host
        // does, because growing the vector moves only the unique_ptrs, not the pages.
        pages.push_back(std::make_unique<talFakePage>(data, budget));
        return pages.back().get();
    }
    void theDocumentIsModified() override { ++modified; }
    wxXmlNode* getAccountPlan() override { return plan; }
    wxXmlNode* getBalancesNode() override { return balances; }
    // Records "caption|message", then answers from yesYesAnswers with wxCANCEL given to
    // talTakeAnswer as the fallback answer.
    int askYesNoCancel(const wxString& caption, const wxString& message) override
    {
        questions.push_back(caption + "|" + message);
        return talTakeAnswer(yesNoAnswers, wxCANCEL);
    }
    std::unique_ptr<talProgress> startProgress(const wxString& title, const wxString& message, int range) override;
    void displayNonEqInfo() override { eq = talIndicator::shown; }
    void resetEqInfo() override { eq = talIndicator::cleared; }
    void displayNoCommentInfo() override { comment = talIndicator::shown; }
    void resetCommentInfo() override { comment = talIndicator::cleared; }

    // Recorded caption first, like askYesNoCancel, though the parameters come message first; with
    // textAnswers empty it returns false and leaves answer as it was.
    bool askText(const wxString& message, const wxString& caption, wxString& answer) override
    {
        questions.push_back(caption + "|" + message);
        return answerFrom(textAnswers, answer);
    }
    // Keeps the names and current journal offered, then pops one (old, new) pair; with none queued
    // both out-parameters stay unchanged.
    bool askJournalRename(const wxArrayString& names, const wxString& current, wxString& oldName,
                          wxString& newName) override
    {
        offeredNames = names;
        offeredCurrent = current;
        if (renameAnswers.empty())
            return false;
        auto answer = renameAnswers.front();
        renameAnswers.pop_front();
        oldName = answer.first;
        newName = answer.second;
        return true;
    }
    // Shares textAnswers with askText, so a test that leads to both questions must queue the
    // answers in the order the controller asks them.
    bool askJournalToDelete(const wxArrayString& names, const wxString& current, wxString& name) override
    {
        offeredNames = names;
        offeredCurrent = current;
        return answerFrom(textAnswers, name);
    }
    wxString getSearchText() override { return searchText; }
    void saisirPiece(bool) override { ++voucherForms; }
    void editFirstBalance(bool) override { calls.push_back("editFirstBalance"); }
    void listeSaisies(bool) override { calls.push_back("listeSaisies"); }
    // Bools print as 0 or 1 through %d: kind 2, title "Bilan", askPeriod true, forecast false
    // gives "report 2 Bilan 1 0".
    void openReportPage(talReportPageKind kind, const wxString& title, bool askPeriod, bool forecast) override
    {
        calls.push_back(wxString::Format("report %d %s %d %d", static_cast<int>(kind), title, askPeriod, forecast));
    }
    bool runStatementsDialog() override
    {
        ++statementsDialogs;
        return statementsAccepted;
    }
    int getStatementsOutputMode() override { return outputMode; }
    void exportLiasse(int mode) override { exported.push_back(mode); }
    // Also sets webView, so from then on currentPageIsWebView answers true and scripts are taken
    // as going to this page.
    void showStatementsPage(const wxString& title) override
    {
        shownStatements.push_back(title);
        webView = true;
    }
    void doDateChanged() override { ++dateChanges; }
    // Returns instanceText whatever the kind; only the kind asked is recorded.
    wxString resetInstance(const wxString& kind) override
    {
        resetKinds.push_back(kind);
        return instanceText;
    }
    // New notes: freshInstance parsed (none when empty); the call recorded.
    wxXmlNode* createInstance(const wxString& kind, const wxString& modelCode, const wxString& year,
                              const wxString& previousYear) override
    {
        // Recorded before parsing, so the call shows in calls even when null comes back.
        calls.push_back("createInstance " + kind + " " + modelCode + " " + year + " " + previousYear);
        wxStringInputStream in(freshInstance);
        wxXmlDocument parsed;
        // Short-circuits on empty text, so Load is not run then; text that fails to parse or has
        // no root also gives null.
        if (freshInstance.empty() || !parsed.Load(in) || !parsed.GetRoot())
            return nullptr;
        // DetachRoot takes the root out of the local document, which would otherwise free it on
        // return; the caller receives the tree and must free or attach it.
        return parsed.DetachRoot();
    }
    bool currentPageIsWebView() override { return webView; }
    void runScriptInCurrentPage(const wxString& script) override { scripts.push_back(script); }
    wxString getDocumentName() override { return documentName; }
    // Only the title is recorded; with openAnswers empty, paths is left as it was.
    bool askOpenFiles(const wxString& title, const wxString&, wxArrayString& paths) override
    {
        questions.push_back(title);
        if (openAnswers.empty())
            return false;
        paths = openAnswers.front();
        openAnswers.pop_front();
        return true;
    }
    bool chooseSeparator(char& separator) override
    {
        if (separatorAnswers.empty())
            return false;
        separator = separatorAnswers.front();
        separatorAnswers.pop_front();
        return true;
    }
    // With saveAnswers empty, path stays default-constructed and that empty path is returned.
    wxString askSavePath(const wxString& message, const wxString& defaultName, const wxString&) override
    {
        questions.push_back(message + "|" + defaultName);
        wxString path;
        answerFrom(saveAnswers, path);
        return path;
    }
    std::unique_ptr<talStoppableProgress> startStoppableProgress() override;
    bool fecOpeningRows(std::size_t& counter, wxChar separator, wxString& rows) override
    {
        // With no callback set, no rows are produced and counter and rows are left untouched.
        if (openingRows)
            return openingRows(counter, separator, rows);
        return false;
    }
    void showMessage(const wxString& caption, const wxString& text) override { messages.push_back(caption + "|" + text); }

    // at() throws std::out_of_range for an index past the pages made, so a test asking for a page
    // never created fails at once.
    talFakePage* page(std::size_t i) { return pages.at(i).get(); }

    std::vector<wxString> calls;
    // Parsed anew on each createInstance call, so each call returns a separate tree.
    wxString freshInstance;
    std::vector<std::unique_ptr<talFakePage>> pages;
    int modified = 0;
    // The host never frees these; the test sets them and keeps them alive.
    wxXmlNode* plan = nullptr;
    wxXmlNode* balances = nullptr;
    std::deque<int> yesNoAnswers;
    std::deque<wxString> textAnswers;  // empty queue: cancelled
    std::deque<std::pair<wxString, wxString>> renameAnswers;
    std::vector<wxString> questions;
    wxArrayString offeredNames;
    wxString offeredCurrent;
    talIndicator eq = talIndicator::untouched;
    talIndicator comment = talIndicator::untouched;
    // One record per startProgress call, shared with the progress object handed out, so it stays
    // readable after the controller drops that object.
    struct Progress {
        wxString title;
        wxString message;
        int range;
        std::vector<std::pair<int, wxString>> updates;
    };
    std::vector<std::shared_ptr<Progress>> progresses;
    wxString searchText;
    int voucherForms = 0;
    int statementsDialogs = 0;
    bool statementsAccepted = true;
    int outputMode = 0;
    std::vector<int> exported;
    std::vector<wxString> shownStatements;
    int dateChanges = 0;
    std::vector<wxString> resetKinds;
    wxString instanceText;
    bool webView = false;
    std::vector<wxString> scripts;
    wxString documentName;
    std::deque<wxArrayString> openAnswers;   // empty queue: cancelled
    std::deque<char> separatorAnswers;       // empty queue: cancelled
    std::deque<wxString> saveAnswers;        // empty queue: cancelled
    int stopProgressAt = -1;                 // the stoppable progress says stop from this step on
    // Unset by default, in which case fecOpeningRows returns false.
    std::function<bool(std::size_t&, wxChar, wxString&)> openingRows;
    std::vector<wxString> messages;

private:
    // Pops the front into answer; on an empty queue returns false and writes nothing. Used by
    // askText, askJournalToDelete and askSavePath.
    static bool answerFrom(std::deque<wxString>& queue, wxString& answer)
    {
        if (queue.empty())
            return false;
        answer = queue.front();
        queue.pop_front();
        return true;
    }
};

class talFakeProgress : public talProgress {
public:
    explicit talFakeProgress(std::shared_ptr<talFakeHost::Progress> record) : m_record(std::move(record)) {}
    // Each update appends (value, message) to the shared record, in call order.
    void update(int value, const wxString& message) override { m_record->updates.emplace_back(value, message); }

private:
    std::shared_ptr<talFakeHost::Progress> m_record;
};

// Defined after talFakeProgress because it needs that class complete; the record starts with no
// updates.
inline std::unique_ptr<talProgress> talFakeHost::startProgress(const wxString& title, const wxString& message,
                                                               int range)
{
    progresses.push_back(std::make_shared<Progress>(Progress{title, message, range, {}}));
    return std::make_unique<talFakeProgress>(progresses.back());
}

class talFakeStoppableProgress : public talStoppableProgress {
public:
    explicit talFakeStoppableProgress(int stopAt) : m_stopAt(stopAt) {}
    void start(const wxString&, const wxString&, int) override {}
    // A negative stop step never stops; otherwise the work may continue while value is below it:
    // with stopAt 3, values 0, 1 and 2 give true and 3 onward false.
    bool update(int value, const wxString&) override { return m_stopAt < 0 || value < m_stopAt; }
    void finish() override {}

private:
    int m_stopAt;
};

// stopProgressAt is read when the progress starts, so changing it affects only progresses started
// later.
inline std::unique_ptr<talStoppableProgress> talFakeHost::startStoppableProgress()
{
    return std::make_unique<talFakeStoppableProgress>(stopProgressAt);
}

// The first child of that name, or null.
inline wxXmlNode* talTestChild(wxXmlNode* parent, const wxString& name)
{
    // Only direct children are searched; a null parent gives null.
    for (wxXmlNode* c = parent != nullptr ? parent->GetChildren() : nullptr; c != nullptr; c = c->GetNext())
        if (c->GetName() == name)
            return c;
    return nullptr;
}

// A "talliro" document: the chart, the given journals and what follows them in "exercice".
inline wxString talTestDocument(const wxString& journals, const wxString& after = "<instances/>")
{
    // The chart has four classes with one sub-account each (1>13, 5>521, 6>601, 7>701); "after"
    // sits between livre_journal and an always empty balances element.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><talliro><exercice plan=\"P\" model=\"M\">"
           "<plan_comptable><compt num=\"1\" nom=\"Ressources\"><compt num=\"13\" nom=\"Resultat\"/></compt>"
           "<compt num=\"5\" nom=\"Tresorerie\"><compt num=\"521\" nom=\"Banque\"/></compt>"
           "<compt num=\"6\" nom=\"Charges\"><compt num=\"601\" nom=\"Achats\"/></compt>"
           "<compt num=\"7\" nom=\"Produits\"><compt num=\"701\" nom=\"Ventes\"/></compt></plan_comptable>"
           "<livre_journal>"
           + journals + "</livre_journal>" + after + "<balances/></exercice></talliro>";
}

// A journal element: attrs are its attributes, body its articles.
inline wxString talTestJournal(const wxString& attrs, const wxString& body = wxString())
{
    // attrs and body are inserted as given, so they must already be valid XML text.
    return "<journal_auxiliaire " + attrs + ">" + body + "</journal_auxiliaire>";
}

// The SIG journal's element as the program stores it: named and marked so.
inline wxString talTestSigJournal(const wxString& body = wxString())
{
    return talTestJournal("budget=\"false\" id=\"\" deleted=\"false\" nom=\"Journal des Soldes Significatifs de "
                          "Gestion\" special_type=\"sig\"",
                          body);
}

// A two-line entry on the value date ("2024-03-10"), debit one account and credit the other.
inline wxString talTestEntry(const wxString& date, const wxString& description, const wxString& debit,
                             const wxString& credit, const wxString& amount, const wxString& creditAmount = wxString())
{
    // The shared start of both mouvement elements; the trailing space lets the type attribute
    // follow.
    const wxString line = "<mouvement label=\"\" reference=\"\" lettrage=\"\" echeance=\"\" deleted=\"false\" ";
    // Both dates get " 00:00:00:000" appended; the credit line takes amount unless creditAmount is
    // given, so amount "100" with creditAmount "90" makes an unbalanced entry.
    return "<article code=\"R\" libelle=\"" + description + "\" lettrage=\"\" deleted=\"false\" recordDate=\"" + date
           + " 00:00:00:000\" valueDate=\"" + date + " 00:00:00:000\" validated=\"true\" expanded=\"false\">" + line
           + "type=\"debit\" number=\"" + debit + "\" value=\"" + amount + "\"/>" + line + "type=\"credit\" number=\""
           + credit + "\" value=\"" + (creditAmount.empty() ? amount : creditAmount) + "\"/></article>";
}
