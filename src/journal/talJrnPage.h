// A journal page without its window: the journal's entries (a talJrnData of the
// document), the rebuild of the shown entries for the working period and a
// search text, the selection (talCurrentArticle, talCurrentMvt), the cell and
// chart-tree editing, and the entry commands. The window talJrn (journal/ui)
// derives from it and supplies the hooks at the end (questions, the table's
// selection and expansion, the attribute grid); tests derive a fake.
//
// Whatever deletes entries or lines goes through one path: the entry and line
// destructors (talForgetSelection) clear talCurrentArticle and talCurrentMvt and
// tell the entry watchers; the page is one, and drops the rows (and its
// selection) that point at what goes. Its own deletions remove the rows first.
#pragma once

#include <functional>
#include <vector>

#include <wx/datetime.h>
#include <wx/defs.h>
#include <wx/string.h>

#include "document/talEntryWatcher.h"
#include "document/talJournalPage.h"
#include "journal/talArticleRows.h"
#include "journal/talJournalCheck.h"
#include "journal/talJournalSelfTests.h"

class talJrnData;
class talJrnHost;
class talStoppableProgress;

class talJrnPage : public talJournalPage, public talEntryWatcher, public talAccountNamer {
public:
    talJrnPage(talJrnData& data, bool budget, talJrnHost* host);
    talJrnPage(const talJrnPage&) = delete;
    talJrnPage& operator=(const talJrnPage&) = delete;
    ~talJrnPage() override;

    // talJournalPage
    using talJournalPage::getData;
    talJrnData& getData() override { return *m_data; }
    bool isBudget() const override { return m_budget; }
    void init(const wxString& filter) override;
    void dispose() override;
    void regularize(talArticleArray& entries, const wxString& filter) override;
    bool adoptArticle(std::unique_ptr<talArticle> article, bool rebuild,
                      const wxString& searchText = wxString()) override;
    bool clear() override;

    talJrnHost* getHost() const { return m_host; }
    void setHost(talJrnHost* host) { m_host = host; }
    bool allBalanced() const { return m_allBalanced; }
    bool allCommented() const { return m_allCommented; }
    // Tells the host whether the journal's entries, as they are now, all
    // balance and all have a description (an entry without line is none yet).
    void showIndicators() const;
    talArticleRows& getModel() { return m_rows; }
    // The shown entries, in table order.
    talArticleArray getShownArticles() const;
    // The printable journal (XHTML) and the ";" text of the shown entries, made
    // when first asked for after a rebuild (a large journal is rarely printed).
    wxString getCode();
    // The same, its making told entry by entry to the progress: false, and
    // nothing kept, once the user stopped it.
    bool getCode(wxString& code, talStoppableProgress& progress);
    wxString exporter();
    // The pieces those texts are made of, each appended to both: the page head
    // (to the XHTML only); an entry's date row, the entry also going to the
    // journal view's list (null: nothing); a line's row; an entry's description row.
    void addPageHead();
    void addArticle(talArticle* entry);
    void addMouvement(const talMouvement& line);
    void addComment(const talArticle& entry);

    // Rows of the table.
    bool removeFromModel(talArticle& entry);
    bool removeMvtFromModel(talArticle& entry, talMouvement& line);

    // Selection.
    talArticleModelBase* getSelectedRow() const { return m_selected; }
    void onSelectionChanged(talArticleModelBase* row);
    void saveSelection();
    void restoreSelection();
    void updateCurrentArticle();
    void select(talArticleModelBase* row);
    bool updatePossibilities() { return true; }

    // Editing from the chart tree and the cells.
    void onActivateAccount(const wxString& number);
    void onDebitOrCredit(const wxString& number);
    void onDebit(const wxString& number);
    void onCredit(const wxString& number);
    // A cell edit of a line row: changes that row's line, whatever the selection.
    // False when the value was refused (told) and nothing changed.
    bool onSetMvtAttribute(talMouvementID& row, const wxString& name, const wxString& value);
    bool setMvtAttribute(const wxString& name, const wxString& value, talMouvement* line);
    bool setArticleAttribute(const wxString& name, const wxString& value, talArticle* entry);
    bool setDescription(talArticle* entry, const wxString& text);
    // The start of a cell edit on a row (the edited row; the selection when null) and
    // model column: true vetoes the editor. The label of an expanded date row
    // opens the value-date question instead of an editor.
    bool onModifyingValue(talArticleModelBase* row, unsigned column, const wxString& value);
    void onEndEditing() { m_accountEditing = false; }
    bool isAccountEditing() const { return m_accountEditing; }
    wxString getOldEditingValue() const { return m_oldEditingValue; }
    void setOldEditingValue(const wxString& value) { m_oldEditingValue = value; }
    void changeValueDate(talArticle& entry);
    void onExpanding(talArticleModelBase* row);
    void onCollapsing(talArticleModelBase* row);

    // Entry commands. copyArticle puts the selected entry in the copy buffer
    // (false, told, when there is none with lines). cutArticle does the same and
    // leaves the entry in its journal until it is pasted: pasting it moves it,
    // a paste refused or cancelled leaves it where it was.
    void newArticle();
    bool copyArticle();
    void cutArticle();
    void pasteArticle();
    bool createArticle(talArticle& entry);
    // Removes that entry of the journal with its rows; nothing stays selected.
    void removeArticle(talArticle& entry);
    // Suppr: the selected line or the selected entry, each after a question
    // (« Non » by default) when it holds something to lose.
    void onDelete();
    // Deletes an entry of the journal, shown or not, once the user agreed
    // (« Supprimer l'écriture », « Non » by default; an entry without lines goes
    // without a question); true when it went.
    bool deleteEntry(talArticle& entry);
    // « Supprimer l'écriture <piece> <description> du <dd/mm/yyyy> ? »
    static wxString deleteEntryQuestion(const talArticle& entry);
    // « Supprimer la ligne au débit|au crédit du compte <n> de <montant> de l'écriture … ? »
    static wxString deleteLineQuestion(const talArticle& entry, const talMouvement& line);
    // « Contre-passer »: adds the reversal of the selected entry (talArticle::
    // contrePasser) to its journal. An entry whose reversal the journal holds
    // (talReverses), or a reversal itself, is reversed again only after a
    // question naming that reversal, or the entry it reverses, with its date
    // (« Non » by default, adding nothing).
    void onContrePasser();
    // That question; empty when the entry is neither.
    wxString reversalAgainQuestion(const talArticle& entry) const;

    // The journal check ("CHECK_JOURNAL"): walks the shown entries, making each the
    // current entry in turn (the last one stays selected), and tells what is wrong
    // with them and with the journal's entries dated outside the book's years,
    // which no page shows (each finding names its entry until the next rebuild).
    talJournalCheckResult checkJournal();

    // The self-tests of the debug mode. peupler adds one generated entry on the
    // leaf accounts of the chart (the document holds it like any other) and
    // tells whether the page took it. eprouver posts, for each account it tests,
    // one entry on that account, asks balanceSheetHolds (which posts the journals
    // and checks the balance sheet), then removes the entry; once done, the
    // entries are removed, the page rebuilt and the journals posted again by
    // postAgain, and the document is not marked modified. It stops when the page
    // refuses an entry.
    bool peupler(unsigned seed);
    std::vector<talStressStep> eprouver(unsigned seed, const std::function<bool()>& balanceSheetHolds,
                                     const std::function<void()>& postAgain);

    // The model column the column moves go to next: 0..5, never 2.
    static int nextEditColumn(int column, bool right);

    // talAccountNamer: the chart title (talFrame::retrieveName2 on the chart, 0).
    wxString accountName(const wxString& number) const override;

    // talEntryWatcher
    void entryDeleted(const talArticle& article) override;
    void lineDeleted(const talMouvement& line) override;

protected:
    // The window's side; the defaults serve a page without window.
    // True when this page is the one the main window shows.
    virtual bool isShownPage() const { return true; }
    // A Yes/No/Cancel question (wxYES, wxNO or wxCANCEL); the default answers Cancel.
    virtual int askYesNoCancel(const wxString& caption, const wxString& text);
    // A question whose Yes stores a date outside the book's years; true only for
    // Yes. The window makes No its default button.
    virtual bool askStoreOutsideYears(const wxString& caption, const wxString& question)
    {
        return askYesNoCancel(caption, question) == wxYES;
    }
    // The one rule of the book's years for an entry stored on date (talMayStoreDated):
    // refused before the first day, asked after the last year.
    bool mayStoreOn(const wxDateTime& date);
    // A Yes/No question whose default is No; true only for Yes.
    virtual bool askYesNoDefaultNo(const wxString& caption, const wxString& text)
    {
        return askYesNoCancel(caption, text) == wxYES;
    }
    // The single-side amount prompt; false when cancelled.
    virtual bool askAmount(const wxString& caption, const wxString& message, wxString& answer);
    // The amount dialog (talDebitOrCreditDialog); false unless confirmed.
    virtual bool askDebitOrCredit(const wxString& account, const wxString& debitPrefill,
                                  const wxString& creditPrefill, wxString& debit, wxString& credit);
    // The value-date dialog; false unless confirmed.
    virtual bool askValueDate(const wxDateTime& initial, wxDateTime& entered);
    // The table: select a row (null: none), expand one, scroll one into view (null: the end).
    virtual void viewSelect(talArticleModelBase* /*row*/) {}
    virtual void viewExpand(talArticleModelBase* /*row*/) {}
    virtual void viewEnsureVisible(talArticleModelBase* /*row*/) {}
    // The attribute grid.
    virtual void viewShowArticle(talArticle* /*entry*/) {}
    virtual void viewShowMouvement(talMouvement* /*line*/, talArticle* /*entry*/) {}
    // The window lets go (the journal was deleted).
    virtual void viewDispose() {}
    // A rebuild ended (the window refreshes what shows the printable journal).
    virtual void viewRebuilt() {}

    void markModified();
    wxString searchText() const;

private:
    // The closing journal takes none of the user's entries: true, and said why
    // (talJournalPage::closingJournalRefusal), on its page.
    bool refusesUserEntries() const;
    // The host's status indicators: the entries all balance, all have a description.
    void tellIndicators(bool balanced, bool described) const;
    // Deletes a line of an entry through the rows first.
    void deleteLine(talArticle& entry, talMouvement& line);
    // Adds a line of a typed amount; an empty or refused amount (told) adds none.
    void addLine(talArticle& entry, talMouvementType side, const wxString& number, const wxString& amount);
    // A typed amount as the page stores it (talReadEnteredAmount); false, told, when refused.
    bool readTypedAmount(const wxString& typed, wxString& stored);
    // Drops every row and the selection, without touching the entries.
    void dropRows();
    // Deletes the entries that have no line or are marked deleted (rows first).
    void purgeEntries();
    // Takes an entry of the journal out, shown or not; nothing stays selected.
    void takeOut(talArticle& entry);
    // Appends the kept entries with their SIG flag; clears the description flag,
    // and the balance flag when asked to test it.
    void gatherEntries(talArticleArray& entries, bool testBalance);
    void onSingleSide(const wxString& number, talMouvementType side);
    bool makeTexts(talStoppableProgress* progress = nullptr);

    talJrnData* m_data;
    bool m_budget;
    talJrnHost* m_host;
    bool m_disposed = false;
    bool m_allBalanced = true;
    bool m_allCommented = true;
    bool m_accountEditing = false;
    wxString m_oldEditingValue;
    bool m_textsMade = false;
    wxString m_xhtml;
    wxString m_exportText;
    talArticleRows m_rows;
    talArticleModelBase* m_selected = nullptr;
    // Set while the page deletes entries or lines itself (rows already dropped).
    int m_ownDeletion = 0;

    // The entry « Couper » took, in the journal of that page, until it is pasted;
    // forgotten when the entry or its page goes, or when another entry is copied.
    struct CutEntry {
        talJrnPage* page = nullptr;
        talArticle* entry = nullptr;
    };
    static CutEntry s_cut;
};
