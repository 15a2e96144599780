#include "app/talProjectApp.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <wx/cmdline.h>
#include <wx/config.h>
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/fs_mem.h>
#include <wx/html/htmprint.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgout.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xmlres.h>

#include "core/talDesktopEntry.h"
#include "core/talGlobals.h"
#include "core/talProcessExit.h"
#include "core/talReferentiel.h"
#include "core/talToolkitAssertions.h"
#include "core/talTranslate.h"
#include "document/ui/talDocManager.h"
#include "document/ui/talDocument.h"
#include "frame/ui/talFrame.h"
#include "journal/ui/talJrn.h"
#include "startup/talCommandLine.h"
#include "startup/talStartup.h"
#include "startup/ui/talStartupSteps.h"

wxIMPLEMENT_APP_NO_MAIN(talProjectApp);

namespace {

// The toolkit's messages about the command line, in French.
class talFrenchMessageOutput : public wxMessageOutputBest {
public:
    void Output(const wxString& text) override { wxMessageOutputBest::Output(talFrenchCommandLineText(text)); }
};

}  // namespace

int main(int argc, char** argv)
{
    // The command line is read once before the window toolkit starts, so that
    // the usage and a wrong switch are told without a display.
    // The log target is made first, as wxEntry does, so that it writes on
    // standard error until the toolkit has started (the application object
    // would otherwise give it a window the toolkit cannot show yet).
    wxLog::GetActiveTarget();
    auto* app = new talProjectApp;   // the application wxEntry runs and deletes
    wxCmdLineParser parser(argc, argv);
    app->OnInitCmdLine(parser);
    const talEarlyCommandLine early = talReadCommandLineEarly(parser, talDisplayNamed());
    if (early.endsStart) {
        std::fputs(early.message.utf8_str(), early.status == 0 ? stdout : stderr);
        wxApp::SetInstance(nullptr);
        delete app;
        return early.status;
    }
    // With a display the toolkit reads the line again and tells what it refuses:
    // in French too.
    delete wxMessageOutput::Set(new talFrenchMessageOutput);
    return wxEntry(argc, argv);
}

namespace {

// Seconds since the process started (its start as the system counts it, in
// clock ticks since boot), or a negative number where /proc is missing.
double secondsSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::ifstream uptime("/proc/uptime");
    std::string line;
    double now = 0.0;
    if (!std::getline(stat, line) || !(uptime >> now))
        return -1.0;
    // The fields after the command name (in parentheses, which may hold blanks).
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field;)
        ++i;
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks))
        return -1.0;
    return now - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// For the start-up benchmark: with TAL_FIRST_WINDOW_TIME set, the program prints
// the time from its start to its first window shown, and ends there.
void reportFirstWindowTime()
{
    if (!wxGetEnv("TAL_FIRST_WINDOW_TIME", nullptr))
        return;
    wxTheApp->CallAfter([] {
        std::fprintf(stderr, "first window %8.3f s\n", secondsSinceProcessStart());
        talLeaveProcess(0);
        if (wxWindow* window = wxTheApp->GetTopWindow())
            window->Close(true);
    });
}

}  // namespace

talProjectApp::~talProjectApp()
{
    delete m_htmlPrinter;
}

void talProjectApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    wxApp::OnInitCmdLine(parser);
    talAddCommandLineOptions(parser);
}

bool talProjectApp::OnCmdLineParsed(wxCmdLineParser& parser)
{
    talApplyCommandLine(parser);
    return wxApp::OnCmdLineParsed(parser);
}

bool talProjectApp::OnInit()
{
    // A toolkit check that fails is told on the standard error, never in a box of its own.
    talTellToolkitAssertionsQuietly();
    if (!wxApp::OnInit())   // the command line; fails on a bad switch or after the usage
        return false;
    const bool started = startUp();
    if (!started)
        wxLog::FlushActive();   // what went wrong is shown before the process ends
    return started;
}

bool talProjectApp::startUp()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    wxInitAllImageHandlers();
    SetUseBestVisual(true, false);

    if (talExecutablePath.empty())
        talExecutablePath = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    wxStandardPaths& paths = wxStandardPaths::Get();
    paths.SetInstallPrefix(talExecutablePath);
    paths.UseAppInfo(wxStandardPaths::AppInfo_None);

    wxXmlDocument description;
    if (!talLoadAppDescription(talAppDescriptionPath(), description))
        return false;

    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    wxFileSystem::AddHandler(new wxMemoryFSHandler);
    updateTranslations();
    talReadAppDescription(description.GetRoot());

    SetVendorName(talAppOrgName);
    SetAppName(talAppName);
    delete wxConfigBase::Set(new wxConfig(talAppName, talAppOrgName));
    if (talReadBackSettings(*wxConfigBase::Get()))
        updateTranslations();

    talUserStartDate.ResetTime();
    talAutoRegisterDesktopEntry();
    // Remote files are fetched only through the program's own HTTP client
    // (time-outs, TLS verification), so no internet file-system handler.
    wxXmlResource::Get()->InitAllHandlers();

    initReferentiels();
    updatePlanLegaux();
    talSetupLocale(m_locale);

    if (talShouldAskStartChoice() && !talAskStartChoice(m_prompter))
        return false;
    return talOffLine ? startDocumentMode() : startOnlineMode();
}

bool talProjectApp::startDocumentMode()
{
    talSkin = wxConfigBase::Get()->Read("Skin", "default_skin");

    if (talRequestNewFile) {
        if (!talAskNewDocument(m_prompter))
            return false;
    } else if (talRequestOpenFile) {
        if (!talAskDocumentToOpen(m_prompter))
            return false;
    }
    if (!openStartDocument(talUserDocument))
        return false;

    m_htmlPrinter = new wxHtmlEasyPrinting(GetAppName(), GetTopWindow());
    talJrn::setHtmlPrinter(m_htmlPrinter);
    // Closing the one main window ends the process: the settings are written
    // out, the rest is left to the system.
    talArmQuickExit([] {
        storeSettings();
        if (wxConfigBase* config = wxConfigBase::Get(false))
            config->Flush();
    });
    reportFirstWindowTime();
    return true;
}

bool talProjectApp::openStartDocument(const wxString& path)
{
    // One document at a time, template "Document Davoveble"; opening the file
    // creates the main window.
    talDocument::setWindowFactory(&talFrame::makeDocumentWindow);
    auto* manager = new talDocManager(0, true);
    manager->SetMaxDocsOpen(1);
    manager->addDocumentTemplate();
    return manager->CreateDocument(path, 0) != nullptr;
}

bool talProjectApp::startOnlineMode()
{
    return talStartOnline(m_prompter);
}

void talProjectApp::storeSettings()
{
    if (wxConfigBase* config = wxConfigBase::Get(false))
        config->Write("currentLanguage", talCurrentLanguage);
}

int talProjectApp::OnExit()
{
    storeSettings();
    delete wxDocManager::GetDocumentManager();
    return wxApp::OnExit();
}
