/*
 * Builds the financial statements page and the talReportingManager that owns it. The page starts
 * with every reporting sheet of the current accounting system selected, and it needs setSources
 * first, since prepareEngine refuses to run without an engine. loadTemplate reads the template,
 * fills its placeholders, calls saveReport under a three-step progress dialog and loads the page
 * from memory. generate exports the engine's statements as XML and fills @controls.
 */
#include "reports/ui/talLiasse.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include "core/talGlobals.h"
#include "document/ui/talAccountingDialogs.h"
#include "core/talSystem.h"
#include "page/talMemoryResources.h"
#include "page/talReportTemplate.h"
#include "page/ui/talReportResources.h"
#include "reports/talLiasseNotes.h"
#include "reports/talReportingData.h"

talReport::talReport(wxWindow* parent, talDocument* document, bool budget)
    : talReportPage(parent, budget, "reporting.xml", false)
{
    setDocument(document);
    setSelections(everySheet());
}

// Returns the indices 0 to n-1 of the current system's sheets: three sheets give {0, 1, 2}, and a
// system with none gives an empty array.
wxArrayInt talReport::everySheet()
{
    wxArrayInt every;
    for (size_t i = 0; i < talCurrentSystem.getReportingSheets().size(); ++i)
        every.Add(static_cast<int>(i));
    return every;
}

// The engine is kept for later runs; the ledger is only passed to followLedger.
void talReport::setSources(talReferenceManager* engine, talGrandLivreData* ledger)
{
    m_engine = engine;
    followLedger(ledger);
}

// Returns true only when an engine with rule sections exists; otherwise it logs the system's model
// code and returns false, so callers skip the statements.
bool talReport::prepareEngine()
{
    // A missing section is told by the engine's init and by each run; the
    // statements are computed with the sections there are.
    const bool ready = m_engine && m_engine->hasRuleSections();
    if (!ready)
        wxLogMessage("%s", wxString::FromUTF8("Les états financiers ne sont pas disponibles pour le système "
                                              "comptable « ") +
                               talCurrentSystem.getModelCode() +
                               wxString::FromUTF8(" » : ses règles de calcul sont absentes."));
    return ready;
}

namespace {

// The steps of a page's making its progress shows.
constexpr int kComputing = 1;   // the chosen sheets read
constexpr int kShowing = 2;     // the statements computed and the page filled
// This is the dialog's range: loadTemplate reports 1 and 2 on the way and 3 once the page is
// loaded.
constexpr int kSteps = 3;

}  // namespace

// The filter is ignored. When the engine is not ready, @controls is emptied and null is returned;
// otherwise the caller owns the exported tree.
wxXmlNode* talReport::generate(wxString)
{
    if (!prepareEngine()) {
        replace("@controls", wxString());
        return nullptr;
    }
    wxXmlNode* data = talExportReporting(*m_engine).release();
    replace("@controls", controlsContent());
    return data;
}

wxString talReport::controlsContent() const
{
    // The controls that fail, as an alert; the states of the books worth
    // knowing (a result awaiting its allocation), as a note below it.
    const auto section = [](const char* kind, const char* role, const char* title, const wxArrayString& items) {
        // An empty list gives an empty string, so a section appears only when it has items. Its id
        // equals its class, and its title and each item are HTML-escaped.
        if (items.empty())
            return wxString();
        wxString html = wxString::Format("<section class=\"%s\" id=\"%s\" role=\"%s\">\n<h2>", kind, kind, role) +
                        talHtmlEscaped(wxString::FromUTF8(title)) + "</h2>\n<ul>\n";
        for (const wxString& item : items)
            html << "<li>" << talHtmlEscaped(item) << "</li>\n";
        return html + "</ul>\n</section>\n";
    };
    wxArrayString alerts, notes;
    for (const auto& failure : m_engine->closingControls())
        alerts.Add(failure.text);
    for (const auto& note : m_engine->closingNotes())
        notes.Add(note.text);
    return section("controls", "alert", "Les états ne concordent pas avec les livres", alerts) +
           section("control-notes", "note", "À noter", notes);
}

wxString talReport::getCurrentInstanceText() const
{
    return m_instance ? m_instance() : wxString();
}

// Appends to the current content a notice for each selected sheet whose twig template is missing;
// indices out of range are skipped, and sheets that exist add nothing here.
wxString talReport::sheetsContent()
{
    wxString content = getContent();
    const auto sheets = talCurrentSystem.getReportingSheets();
    const wxString sep = wxFileName::GetPathSeparator();
    wxArrayString missing;
    for (const int index : getSelections()) {
        if (index < 0 || static_cast<size_t>(index) >= sheets.size())
            continue;
        // The template directory is joined to "reports" with no separator added between them.
        const wxString path = talReportResourceDir() + sep + talCurrentSystem.getTemplateDir() + "reports" + sep +
                              sheets[index].getCode() + ".html.twig";
        if (wxFileName::FileExists(path))
            continue;
        missing.Add(sheets[index].getName());
        content << "<section class=\"sheet missing\"><p>" +
                       talHtmlEscaped(wxString::FromUTF8("La feuille « ") + sheets[index].getName() +
                                      wxString::FromUTF8(" » n'est pas disponible pour ce système comptable.")) +
                       "</p></section>\n";
    }
    // All missing sheets go into one message: missing A and B are listed as "A, B".
    if (!missing.empty()) {
        wxString names;
        for (const wxString& name : missing)
            names << (names.empty() ? "" : ", ") << name;
        wxLogMessage("%s", wxString::FromUTF8("Ces états ne sont pas disponibles pour le système comptable « ") +
                               talCurrentSystem.getModelCode() + wxString::FromUTF8(" » : ") + names + ".");
    }
    return content;
}

bool talReport::loadTemplate()
{
    if (m_templateName.empty()) {
        wxLogError("%s", wxString::FromUTF8("Fichier template non définie"));
        return false;
    }
    wxString content;
    if (!talReadTemplateFile(talReportResourceDir() + wxFileName::GetPathSeparator() + m_templateName, content)) {
        wxLogMessage("%s", "Impossible de charger le rapport!!! Le template: " + talCurrentSystem.getTemplateDir() +
                               m_templateName + " est inacessible!");
        return false;
    }
    m_content = content;
    // The notes of the year first: making them may ask which year's to copy,
    // a question no busy cursor may cover.
    replace("@instance", talInstanceScriptLiteral(getCurrentInstanceText()));
    // The busy cursor and the dialog last until the return, so they cover saveReport and the page
    // load.
    const wxBusyCursor busy;
    const std::unique_ptr<talProgressDialog> progress = talProgressDialog::forLongWork(
        wxString::FromUTF8("États financiers"), wxString::FromUTF8("Calcul des états financiers…"), kSteps);
    replace("@content", sheetsContent());
    // Removing both comment markers uncovers the large title that the template holds commented
    // out.
    if (shouldDisplayLargeTitle()) {
        replace("<!--TitleStart", wxString());
        replace("TitleEnd-->", wxString());
    }
    // In correction mode the notes sheet lets the user type the notes.
    replace("@correction", shouldEnableEdition() ? "true" : "false");
    fillAmountFormat();
    progress->update(kComputing, wxString::FromUTF8("Calcul des états financiers…"));
    saveReport();
    progress->update(kShowing, wxString::FromUTF8("Affichage des états financiers…"));
    // In debug mode the page's script and style sheets are reloaded into memory from the resource
    // directory before the page is refreshed.
    if (talDebuging) {
        const wxString res = talReportResourceDir();
        reloadMemoryRessource(res, "reporting.js", "text/javascript");
        reloadMemoryRessource(res, "landscape.css", "text/css");
        const wxString styles = res + wxFileName::GetPathSeparator() + "styles";
        for (const char* name : {"color.css", "print.css", "screen.css", "style.css"})
            reloadMemoryRessource(styles, name, "text/css");
    }
    refresh("memory:" + m_templateName);
    progress->update(kSteps, wxString::FromUTF8("États financiers prêts"));
    return true;
}

// After the repost and reload, debug mode enables the web view's developer tools.
void talReport::onDateChanged()
{
    repostAndReload();
    if (talDebuging && getWebView())
        getWebView()->EnableAccessToDevTools(true);
}

// Gives the new page its sources and hides its web view; the manager owns the page, which is
// destroyed with it.
talReportingManager::talReportingManager(wxWindow* area, talDocument* document, talReferenceManager* engine,
                                         talGrandLivreData* ledger, bool budget)
    : m_report(std::make_unique<talReport>(area, document, budget))
{
    m_report->setSources(engine, ledger);
    if (m_report->getWebView())
        m_report->getWebView()->Hide();
}

talReportingManager::~talReportingManager() = default;
