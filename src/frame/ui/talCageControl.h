// The period toolbar docked at the bottom of the main window: the working
// period's two date fields, the search box and the page buttons.
#pragma once

#include <wx/aui/auibar.h>

class talDatePickerCtrl;
class talDocument;
class wxComboBox;
class wxGauge;
class wxSearchCtrl;

class talCageControl : public wxAuiToolBar {
public:
    talCageControl(wxWindow* parent, talDocument* document);
    ~talCageControl() override;

    wxSearchCtrl* getSearchCtrl() const { return m_searchCtrl; }
    talDatePickerCtrl* getDateCtrl() const { return m_dateCtrl; }
    talDatePickerCtrl* getStartDateCtrl() const { return m_startDateCtrl; }
    // The toolbar makes no gauge.
    wxGauge* getGauge() const { return m_gauge; }

    void initialize();
    void update() {}

private:
    wxGauge* m_gauge = nullptr;
    talDatePickerCtrl* m_startDateCtrl = nullptr;
    talDatePickerCtrl* m_dateCtrl = nullptr;
    wxComboBox* m_periodChoice = nullptr;
    wxComboBox* m_costDriver = nullptr;
    wxComboBox* m_balancing = nullptr;
    wxSearchCtrl* m_searchCtrl = nullptr;
    talDocument* m_document = nullptr;
};
