// What the working-period rules need of the main window: its two date fields,
// its accounting controller, the page shown and the title.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

class talPageBase;

class talPeriodHost {
public:
    virtual ~talPeriodHost() = default;

    // Values of the end-date and start-date fields; invalid (and logged
    // "Volet date invalide") when the window has no such field.
    virtual wxDateTime getDate() = 0;
    virtual wxDateTime getStartDate() = 0;
    // Puts the two fields back to the given dates without applying them.
    virtual void showPeriod(const wxDateTime& start, const wxDateTime& limit) = 0;

    // True when the window has its accounting controller.
    virtual bool hasAccounting() = 0;
    // The controller's first (opening) balance date.
    virtual wxDateTime getBalanceDate() = 0;
    // The latest value date among the book's entries; unset when there is none.
    virtual wxDateTime getLatestEntryDate() = 0;
    // Marks the controller's ledger for posting again before its next use.
    virtual void setShouldUpdate() = 0;

    virtual talPageBase* currentPageBase() = 0;
    virtual void updateTitle(const wxString& label) = 0;
};
