// The about box: the program's name, version and description, and its
// end-user licence, each in a collapsible pane. Shown modally by the constructor.
#pragma once

#include <wx/dialog.h>

class wxBoxSizer;
class wxCollapsiblePane;
class wxHtmlWindow;

class talAboutDialog : public wxDialog {
public:
    explicit talAboutDialog(wxWindow* parent);
    ~talAboutDialog() override;

    // The two pages' HTML.
    static wxString aboutHtml();
    static wxString licenceHtml();

private:
    wxHtmlWindow* m_about = nullptr;
    wxHtmlWindow* m_licence = nullptr;
    wxBoxSizer* m_sizer = nullptr;
    wxCollapsiblePane* m_aboutPane = nullptr;
    wxCollapsiblePane* m_licencePane = nullptr;
};
