// The statements dialog: which sheets of the accounting system to produce,
// the output (the statements page or one of the system's workbooks), and the
// correction mode and highlighted page titles of the page.
#pragma once

#include <wx/dialog.h>
#include <wx/dynarray.h>

class wxCheckBox;
class wxCheckListBox;
class wxChoice;

class talLiasseDialog : public wxDialog {
public:
    enum { ID_CHECK_ALL = 2200, ID_UNCHECK_ALL = 2201 };

    // The current system's sheets, the given indexes ticked; output 0 chosen.
    talLiasseDialog(wxWindow* parent, const wxArrayInt& selections);

    // The ticked sheets, in list order.
    wxArrayInt getSelections() const;
    int getOutputMode() const;
    void setOutputMode(int mode);
    bool shouldEnableEdition() const;
    void setEnableEdition(bool value);
    bool shouldDisplayLargeTitle() const;
    void setDisplayLargeTitle(bool value);

    void checkAll(wxCommandEvent& event);
    void uncheckAll(wxCommandEvent& event);

    wxCheckListBox* getSheetList() const { return m_sheets; }
    wxChoice* getOutputChoice() const { return m_output; }

private:
    void checkEvery(bool value);

    wxCheckListBox* m_sheets = nullptr;
    wxChoice* m_output = nullptr;
    wxCheckBox* m_edition = nullptr;
    wxCheckBox* m_largeTitle = nullptr;

    wxDECLARE_EVENT_TABLE();
};
