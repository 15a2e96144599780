// What the main window shows a French-speaking user is French: the menu bar
// (Ctrl+M) with every menu, submenu and item, the ribbon's pages and panels,
// the window's own controls,
// and every dialog, window and message the ribbon's commands open, walked with
// the program's locale and texts (the toolkit's stock texts come from its
// French catalogue). A label holding a word of English is reported with where
// it was seen.
#include <map>
#include <set>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/collpane.h>
#include <wx/dataview.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/propgrid/manager.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/statbox.h>
#include <wx/stockitem.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treelist.h>

#include "core/talTranslate.h"
#include "reports/ui/talLiasseExport.h"
#include "talDocumentWindows.h"
#include "talFirstWebView.h"

namespace {

// Words of English a label of this program has no reason to hold: none is a
// French word (those both languages share, "date", "menu", "page", "total",
// "document", "balance", "report", "journal", "mode", "change", "bar", are left out).
const std::set<wxString>& englishWords()
{
    static const std::set<wxString> words = {
        "about", "account", "accounting", "accounts", "add", "address", "again", "aged", "all", "amount", "and",
        "apply", "attributes", "back", "backup", "bookkeeping", "calculator", "cancel", "cannot", "chart", "choose",
        "clean", "close", "closing", "company", "copy", "create", "credit", "cut", "days", "debit", "delete", "do",
        "down", "edit", "enter", "enterprise", "entries", "entry", "error", "failed", "file", "files", "find", "first",
        "for", "from", "general", "go", "help", "hide", "in", "internal", "invalid", "is", "journals", "label",
        "language", "last", "ledger", "left", "length", "list", "missing", "month", "my", "name", "new", "next", "no",
        "number", "of", "online", "open", "opening", "paste", "period", "please", "preview", "previous", "print",
        "printing", "properties", "refresh", "remove", "rename", "replace", "ribbon", "right", "save", "search",
        "select", "server", "settings", "setup", "sheet", "sheets", "show", "skin", "statement", "statements",
        "switch", "the", "this", "to", "tools", "trial", "try", "up", "update", "value", "view", "voucher", "want",
        "warning", "window", "with", "workbook", "year", "yes", "you", "your",
    };
    return words;
}

// The English words of a text, lower-cased; mnemonics and accelerators left out.
std::vector<wxString> englishIn(wxString text)
{
    text = wxStripMenuCodes(text, wxStrip_All);
    std::vector<wxString> found;
    wxString word;
    const auto end = [&] {
        if (!word.empty() && englishWords().count(word.Lower()) != 0)
            found.push_back(word.Lower());
        word.clear();
    };
    for (const wxUniChar c : text) {
        if (wxIsalpha(c) || c.GetValue() > 0x7f)
            word += c;
        else
            end();
    }
    end();
    return found;
}

// Every text a user reads, with where it was seen. The paths a text names
// (the book's folder, a random name the test made) are the user's, not the
// program's texts: they are left out before the words are read.
class talShownTexts {
public:
    explicit talShownTexts(std::vector<wxString> paths = {}) : m_paths(std::move(paths)) {}

    void add(const wxString& where, const wxString& text)
    {
        wxString own = text;
        for (const wxString& path : m_paths)
            own.Replace(path, "…");
        if (!own.empty())
            m_texts.emplace_back(where, own);
    }

    void addMenu(const wxString& where, const wxMenu* menu)
    {
        add(where + " (titre)", menu->GetTitle());
        for (const wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSeparator())
                continue;
            const wxString label = item->GetItemLabelText();
            add(where + " > " + label, label);
            add(where + " > " + label + " (aide)", item->GetHelp());
            if (item->GetSubMenu())
                addMenu(where + " > " + label, item->GetSubMenu());
        }
    }

    // A window and everything in it that shows a text.
    void addWindow(const wxString& where, wxWindow* window)
    {
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(window))
            add(where + " (titre)", top->GetTitle());
        if (auto* box = dynamic_cast<wxMessageDialog*>(window)) {
            add(where, box->GetMessage());
            add(where, box->GetExtendedMessage());
            // A box left with its default buttons names them by the toolkit's
            // stock ids ("gtk-yes"), which the toolkit shows in the user's
            // language: read them as the stock texts they stand for.
            const std::pair<wxString, int> buttons[] = {{box->GetYesLabel(), wxID_YES},
                                                        {box->GetNoLabel(), wxID_NO},
                                                        {box->GetOKLabel(), wxID_OK},
                                                        {box->GetCancelLabel(), wxID_CANCEL}};
            for (const auto& [label, id] : buttons)
                add(where + " (bouton)", label.StartsWith("gtk-") ? wxGetStockLabel(id) : label);
        }
        if (auto* files = dynamic_cast<wxFileDialog*>(window)) {
            add(where, files->GetMessage());
            add(where + " (filtre)", files->GetWildcard());
        }
        if (dynamic_cast<wxStaticText*>(window) || dynamic_cast<wxButton*>(window) ||
            dynamic_cast<wxCheckBox*>(window) || dynamic_cast<wxRadioButton*>(window) ||
            dynamic_cast<wxStaticBox*>(window) || dynamic_cast<wxCollapsiblePane*>(window))
            add(where + " > " + window->GetLabel(), window->GetLabel());
        if (auto* items = dynamic_cast<wxItemContainerImmutable*>(window))
            for (unsigned i = 0; i < items->GetCount(); ++i)
                add(where + " (liste)", items->GetString(i));
        if (auto* text = dynamic_cast<wxTextCtrl*>(window))
            add(where + " (indication)", text->GetHint());
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(window))
            for (size_t i = 0; i < book->GetPageCount(); ++i)
                add(where + " (onglet)", book->GetPageText(i));
        if (auto* table = dynamic_cast<wxDataViewCtrl*>(window))
            for (unsigned i = 0; i < table->GetColumnCount(); ++i)
                add(where + " (colonne)", table->GetColumn(i)->GetTitle());
        if (auto* tree = dynamic_cast<wxTreeListCtrl*>(window))
            for (unsigned i = 0; i < tree->GetColumnCount(); ++i)
                add(where + " (colonne)", tree->GetDataView()->GetColumn(i)->GetTitle());
        if (auto* grid = dynamic_cast<wxGrid*>(window))
            for (int i = 0; i < grid->GetNumberCols(); ++i)
                add(where + " (colonne)", grid->GetColLabelValue(i));
        if (auto* html = dynamic_cast<wxHtmlWindow*>(window))
            add(where + " (page)", html->ToText());
        for (wxWindow* child : window->GetChildren())
            if (!dynamic_cast<wxTopLevelWindow*>(child))
                addWindow(where, child);
    }

    // "where: text [words]" for each text holding English.
    std::vector<wxString> english() const
    {
        std::vector<wxString> found;
        std::set<wxString> seen;
        for (const auto& [where, text] : m_texts) {
            const std::vector<wxString> words = englishIn(text);
            if (words.empty() || !seen.insert(where + text).second)
                continue;
            wxString line = where + " : « " + text + " » [";
            for (const wxString& word : words)
                line << " " << word;
            found.push_back(line + " ]");
        }
        return found;
    }

    size_t size() const { return m_texts.size(); }
    // The texts seen at that place.
    std::vector<wxString> at(const wxString& where) const
    {
        std::vector<wxString> found;
        for (const auto& [place, text] : m_texts)
            if (place == where)
                found.push_back(text);
        return found;
    }

private:
    std::vector<wxString> m_paths;
    std::vector<std::pair<wxString, wxString>> m_texts;
};

// Reads each modal dialog before cancelling it.
class talDialogReader : public wxModalDialogHook {
public:
    talDialogReader(talShownTexts& texts, wxString& where) : m_texts(texts), m_where(where) { Register(); }
    ~talDialogReader() override { Unregister(); }
    int dialogs = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        ++dialogs;
        m_texts.addWindow(m_where, dialog);
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    talShownTexts& m_texts;
    wxString& m_where;
};

class talFrenchLabelsTest : public talDocumentWindowsTest {
protected:
    void SetUp() override
    {
        talDocumentWindowsTest::SetUp();
        // The French locale and texts, as start-up sets them.
        ASSERT_TRUE(m_c.ok());
        talSetupLocale(m_locale);
        ASSERT_TRUE(m_locale.IsOk()) << "fr_FR.UTF-8 est nécessaire (tools/install-deps.sh)";
        updateTranslations();
    }

    // Where the case's book lies, whole and by its folder's name.
    std::vector<wxString> bookPaths() { return {tempDir(), wxFileName(tempDir()).GetFullName()}; }

    talScopedLocale m_c{"C"};
    wxLocale m_locale;
};

wxString report(const std::vector<wxString>& lines)
{
    return wxJoin(wxArrayString(lines.size(), lines.data()), '\n');
}

}  // namespace

TEST_F(talFrenchLabelsTest, TheMenuBarAndTheRibbonAreFrench)
{
    talFrame* frame = openFrame(copyFixture());
    ASSERT_NE(frame, nullptr);
    frame->clicBtn(2164);   // Ctrl+M
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    talShownTexts texts(bookPaths());
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        const wxString label = bar->GetMenuLabelText(i);
        texts.add("barre de menus", label);
        texts.addMenu(label, bar->GetMenu(i));
    }
    wxRibbonBar* ribbon = frame->getRibbon();
    ASSERT_NE(ribbon, nullptr);
    for (size_t i = 0; i < ribbon->GetPageCount(); ++i) {
        wxRibbonPage* page = ribbon->GetPage(i);
        texts.add("ruban", page->GetLabel());
        for (wxWindow* child : page->GetChildren())
            if (auto* panel = dynamic_cast<wxRibbonPanel*>(child))
                texts.add("ruban > " + page->GetLabel(), panel->GetLabel());
    }
    // The window itself: the period toolbar, the journal page shown, its side panel.
    texts.addWindow("fenêtre principale", frame);
    EXPECT_GT(texts.size(), 50u);
    const std::vector<wxString> english = texts.english();
    EXPECT_TRUE(english.empty()) << report(english);
}

TEST_F(talFrenchLabelsTest, EveryDialogTheRibbonOpensIsFrench)
{
    talFrame* frame = openFrame(copyFixture());
    ASSERT_NE(frame, nullptr);
    // A workbook's file question is the program's own dialog in this test.
    talSetLiasseFileQuestion(nullptr);
    std::map<int, wxString> commands(frame->getCommandMap().begin(), frame->getCommandMap().end());
    talShownTexts texts(bookPaths());
    wxString where;
    talDialogReader reader(texts, where);
    for (const auto& [id, command] : commands) {
        // Ids of the ribbon; New and Open start another process of the program, CALC a calculator.
        if (id < 20001 || command == "NEW" || command == "OPEN" || command == "CALC")
            continue;
        where = command;
        std::set<wxWindow*> before(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
        log().clear();
        frame->clicBtn(id);
        settle();
        // What the command told (the log's boxes), and the windows it opened.
        for (const talLogRecord& record : log().records())
            if (record.level <= wxLOG_Message)
                texts.add(command + " (message)", record.text);
        for (wxWindow* window : std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end()))
            if (before.count(window) == 0 && window->IsShown() && !window->IsBeingDeleted()) {
                texts.addWindow(command + " (fenêtre)", window);
                window->Close(true);
                settle();
            }
        ASSERT_EQ(liveFrames().size(), 1u) << command;
    }
    EXPECT_GT(reader.dialogs, 10);
    // The save dialog names the documents in words a user reads.
    EXPECT_EQ(texts.at("SAVEAS (filtre)"), std::vector<wxString>{"Document comptable (*.tal;*.talx)|*.tal;*.talx"});
    const std::vector<wxString> english = texts.english();
    EXPECT_TRUE(english.empty()) << report(english);
}
