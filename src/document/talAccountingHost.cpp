#include "document/talAccountingHost.h"

#include <wx/log.h>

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
bool talAccountingHost::runStatementsDialog() { return true; }
void talAccountingHost::setShouldCallDisplayReporting() {}
int talAccountingHost::getStatementsOutputMode() { return 0; }
void talAccountingHost::exportLiasse(int) { notAvailable("exportLiasse"); }
void talAccountingHost::showStatementsPage(const wxString&) { notAvailable("showStatementsPage"); }
bool talAccountingHost::integriteBilan() { notAvailable("integriteBilan"); return false; }
void talAccountingHost::doDateChanged() {}
wxString talAccountingHost::resetInstance(const wxString&) { notAvailable("resetInstance"); return wxString(); }
bool talAccountingHost::currentPageIsWebView() { return false; }
void talAccountingHost::runScriptInCurrentPage(const wxString&) {}
wxString talAccountingHost::getDocumentName() { return wxString(); }
