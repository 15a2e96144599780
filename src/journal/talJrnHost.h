// What a journal page needs of the main window: the chart's lookups and the
// lists of accounts that may be debited or credited, the document's modified
// flag, the period toolbar's search text, the controller's balance date, the end
// of the working period and the status-bar indicators. talFrame implements it
// (several of these have the same signatures as in talAccountingHost, so one
// method serves both); tests give a fake. A page without host has no chart nor
// balance date: it shows its entries, and the commands that need the main
// window refuse with an error message.
#pragma once

#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

class wxImageList;
class wxXmlNode;

class talJrnHost {
public:
    virtual ~talJrnHost() = default;

    virtual bool canDebit(const wxString& number) = 0;
    virtual bool canCredit(const wxString& number) = 0;
    // The document's "plan_comptable" element (null when missing).
    virtual wxXmlNode* getAccountPlan() = 0;
    // The main window's six account-tree images (null: none).
    virtual wxImageList* getTreeImages() { return nullptr; }
    // talFrame::theDocumentIsModified: the document is marked modified.
    virtual void theDocumentIsModified() = 0;
    virtual wxString getSearchText() = 0;
    // The accounting controller's balance date; false when there is no controller.
    virtual bool getBalanceDate(wxDateTime& date) = 0;
    // Moves the end of the working period (the end-date field and talUserLimitDate).
    virtual void setUserLimitDate(const wxDateTime& date) = 0;
    virtual void displayNonEqInfo() = 0;
    virtual void resetEqInfo() = 0;
    virtual void displayNoCommentInfo() = 0;
    virtual void resetCommentInfo() = 0;
    // The years whose closing entries (the SIG journal's) no longer match the
    // journals, earliest first; none by default.
    virtual std::vector<int> staleClosingYears() { return {}; }
};
