// The application object: command line, start-up, and the objects that live as
// long as the process (locale, document manager and template, HTML printer).
#pragma once

#include <wx/app.h>
#include <wx/intl.h>

#include "startup/ui/talStartupPrompter.h"

class wxCmdLineParser;
class talDocManager;
class wxDocManager;
class wxDocTemplate;
class wxHtmlEasyPrinting;

class talProjectApp : public wxApp {
public:
    ~talProjectApp() override;
    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    // Null in online mode.
    wxDocManager* getDocManager() const { return m_docManager; }
    wxDocTemplate* getDocTemplate() const { return m_docTemplate; }
    wxHtmlEasyPrinting* getHtmlPrinter() const { return m_htmlPrinter; }

private:
    bool startUp();
    bool startDocumentMode();
    // What the program keeps in its settings at exit (the language).
    static void storeSettings();
    bool startOnlineMode();
    bool openStartDocument(const wxString& path);

    wxLocale m_locale;
    wxDocManager* m_docManager = nullptr;     // deleted by OnExit
    wxDocTemplate* m_docTemplate = nullptr;   // owned by the document manager
    wxHtmlEasyPrinting* m_htmlPrinter = nullptr;
    talStartupPrompter m_prompter;
};

wxDECLARE_APP(talProjectApp);
