// What the chart commands, the chart setup and the opening-balance editor need of
// the main window: the document's chart, balances and data, the questions, a
// progress window, and the writers of the opening balance and of generated
// entries. talFrame gives one (frame/ui/talFrameChartHost); tests give a fake.
#pragma once

#include <memory>

#include <wx/datetime.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include "document/talAccountingHost.h"
#include "document/talArticle.h"

class talFileFormat;
class wxXmlNode;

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
