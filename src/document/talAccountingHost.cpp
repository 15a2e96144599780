/*
 * Default bodies for the optional parts of talAccountingHost. The pages, dialogs and file
 * questions log "Fonction non disponible: <name>" through notAvailable and return what their
 * callers read as cancelled, missing or refused: false, empty text or null. The rest answer
 * quietly with the same kind of value, so a host that overrides none of them can still run the
 * controller.
 */
#include "document/talAccountingHost.h"

#include <wx/log.h>

#include "core/talGlobals.h"
#include "core/talStoppableProgress.h"

namespace {
void notAvailable(const char* what)
{
    wxLogMessage("Fonction non disponible: %s", what);
}
} // namespace

void talAccountingHost::editFirstBalance(bool) { notAvailable("editFirstBalance"); }
void talAccountingHost::listeSaisies(bool) { notAvailable("listeSaisies"); }
void talAccountingHost::saisirPiece(bool) { notAvailable("saisirPiece"); }
void talAccountingHost::openReportPage(talReportPageKind, const wxString&, bool, bool) { notAvailable("openReportPage"); }
// True without logging: the statements dialog counts as not offered, so the caller goes on to the
// page.
bool talAccountingHost::runStatementsDialog() { return true; }
int talAccountingHost::getStatementsOutputMode() { return 0; }
void talAccountingHost::exportLiasse(int) { notAvailable("exportLiasse"); }
void talAccountingHost::showStatementsPage(const wxString&) { notAvailable("showStatementsPage"); }
bool talAccountingHost::integriteBilan() { notAvailable("integriteBilan"); return false; }
void talAccountingHost::doDateChanged() {}
wxString talAccountingHost::resetInstance(const wxString&) { notAvailable("resetInstance"); return wxString(); }
wxXmlNode* talAccountingHost::createInstance(const wxString&, const wxString&, const wxString&, const wxString&)
{
    notAvailable("createInstance");
    return nullptr;
}
bool talAccountingHost::currentPageIsWebView() { return false; }
void talAccountingHost::runScriptInCurrentPage(const wxString&) {}
wxString talAccountingHost::getDocumentName() { return wxString(); }
bool talAccountingHost::askOpenFiles(const wxString&, const wxString&, wxArrayString&) { notAvailable("askOpenFiles"); return false; }
bool talAccountingHost::chooseSeparator(char&) { notAvailable("chooseSeparator"); return false; }
wxString talAccountingHost::askSavePath(const wxString&, const wxString&, const wxString&) { notAvailable("askSavePath"); return wxString(); }
// Null here means no progress window is shown; it is not an error.
std::unique_ptr<talStoppableProgress> talAccountingHost::startStoppableProgress() { return nullptr; }
bool talAccountingHost::fecOpeningRows(std::size_t&, wxChar, wxString&) { notAvailable("fecOpeningRows"); return false; }
// The caption is dropped; only the text reaches the log.
void talAccountingHost::showMessage(const wxString&, const wxString& text) { wxLogMessage("%s", text); }
// wxCANCEL, so a file whose dates read both ways imports nothing of it when no one can be asked.
int talAccountingHost::askDateOrder(const wxString&, const wxString&) { return wxCANCEL; }
bool talAccountingHost::askImportAgain(const wxString& caption, const wxString& question)
{
    // Relies on askYesNoCancel, which every host must give: No and Cancel both come out as false.
    return askYesNoCancel(caption, question) == wxYES;
}
