// The application object: command line, start-up, and the objects that live as
// long as the process (locale, document manager and template, HTML printer).
#pragma once

#include <wx/app.h>
#include <wx/intl.h>

#include "startup/ui/talStartupPrompter.h"

class wxCmdLineParser;
class wxHtmlEasyPrinting;

class talProjectApp : public wxApp {
public:
    ~talProjectApp() override;
    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

private:
    bool startUp();
    bool startDocumentMode();
    // What the program keeps in its settings at exit (the language).
    static void storeSettings();
    bool startOnlineMode();
    bool openStartDocument(const wxString& path);

    wxLocale m_locale;
    wxHtmlEasyPrinting* m_htmlPrinter = nullptr;
    talStartupPrompter m_prompter;
};

wxDECLARE_APP(talProjectApp);
