// What the chart commands, the chart setup and the opening-balance editor need of
// the main window: the document's chart, balances and data, the questions, a
// progress window, and the writers of the opening balance and of generated
// entries. talFrame gives one (frame/ui/talFrameChartHost); tests give a fake.
#pragma once

#include <memory>
#include <vector>

#include <wx/datetime.h>
#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include "document/talAccountingHost.h"
#include "document/talArticle.h"

class talFileFormat;
class wxXmlNode;

// A trial-balance line on an account that has sub-accounts, which take no
// amount, and the sub-accounts that may take its amounts: the user picks one,
// none is chosen for them.
struct talSubAccountChoice {
    wxString account;        // the line's account as the question names it: "101 (Capital social)"
    wxArrayString numbers;   // every leaf account under it, in the chart's order
    wxArrayString names;     // the same as the question names them: "1011 (Capital souscrit, non appelé)"
    int chosen = -1;         // the one that takes the amounts; -1 until the user picks one
};

class talChartHost {
public:
    virtual ~talChartHost() = default;

    // The document's "plan_comptable" and "balances" elements (null when missing),
    // and its data (journals' entries, the system's configuration).
    virtual wxXmlNode* getAccountPlan() = 0;
    virtual wxXmlNode* getBalancesNode() = 0;
    virtual talFileFormat* getDocumentData() = 0;
    virtual void theDocumentIsModified() = 0;

    // The account change hooks, told of each account the document's chart gains
    // (after it went in), whose title changes, or that it loses. Each marks the
    // document modified and gives true.
    virtual bool onAddAccount(const wxString& number, const wxString& title, const wxString& parentNumber);
    virtual bool onRenameAccount(const wxString& number, const wxString& title);
    virtual bool onDeleteAccount(const wxString& number);

    // A Yes/No/Cancel question, No the default; gives wxYES, wxNO or wxCANCEL.
    virtual int askYesNoCancel(const wxString& caption, const wxString& message) = 0;
    // A Yes/No question; true for Yes.
    virtual bool askYesNo(const wxString& caption, const wxString& message) = 0;
    // Whether the lines' amounts go to sub-accounts, and to which (each
    // choice's chosen, which the user picks): head, the lines with the
    // sub-accounts each may take, then ask; true for « Oui ». By default a
    // Yes/No question (askYesNo) naming them, which picks none, so that its
    // « Oui » imports nothing; the window has the user pick each.
    virtual bool askSubAccounts(const wxString& caption, const wxString& head, const wxString& ask,
                                std::vector<talSubAccountChoice>& choices);
    // The summary of an import. By default a message of the log; the window
    // shows it in a box that scrolls, whole however long.
    virtual void showSummary(const wxString& caption, const wxString& text);
    // A progress window, or null to show none.
    virtual std::unique_ptr<talProgress> startProgress(const wxString& title, const wxString& message,
                                                       int range) = 0;

    // The book's ledger read again from the document: its opening amounts (account
    // number -> amount in the current locale) and the opening balance's date.
    virtual void readOpeningBalance(bool forecast, wxStringToStringHashMap& debit, wxStringToStringHashMap& credit,
                                    wxDateTime& date) = 0;
    // Replaces the book's opening balance by the lines (talFrame::saveBalance): the
    // ledger follows at once and the document is marked modified.
    virtual void saveBalance(const talMouvementObjContainer& lines, const wxDateTime& date, bool forecast) = 0;
    // Adds the entry to the journal "Journal des imports" (made when missing), without
    // rebuilding its page; false when no page could be had.
    virtual bool insertImportedEntry(const talArticle& entry) = 0;
    // Posts every journal to the ledger again.
    virtual void postAllJournals() = 0;
};

// The choices as a question names them, one line each: "  compte 101 (…) : sur
// le compte 1013 (…)" once picked, else "  compte 101 (…) : sur un de ses
// sous-comptes 1011 (…), 1012 (…)" (the first twenty lines, then how many more).
wxString talSubAccountLines(const std::vector<talSubAccountChoice>& choices);
