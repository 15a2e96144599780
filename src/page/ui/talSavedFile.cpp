#include "page/ui/talSavedFile.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/process.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include "core/talTextDirection.h"
#include "page/ui/talPdfExport.h"

namespace {

// Logged and shown at once: the work that tells it is often done from the web
// engine's calls, after which the toolkit would not look at its log before
// something else happens.
void tell(wxLogLevel level, const wxString& text)
{
    wxLogGeneric(level, "%s", text);
    wxWakeUpIdle();
}

void tellNotOpened(const wxString& path)
{
    const wxFileName file(path);
    tell(wxLOG_Error, wxString::FromUTF8("Aucun programme de cet ordinateur n'a pu ouvrir le fichier ")
                          + talQuoted(file.GetFullName()) + wxString::FromUTF8(". Il est enregistré dans le dossier ")
                          + talQuoted(file.GetPath()) + ".");
}

// The desktop's opener at work: it ends in failure when no program of the
// desktop takes the file (xdg-open says so by its status), which is then told.
class talFileOpener : public wxProcess {
public:
    explicit talFileOpener(const wxString& path) : m_path(path) {}
    void OnTerminate(int, int status) override
    {
        if (status != 0)
            tellNotOpened(m_path);
        delete this;
    }

private:
    wxString m_path;
};

} // namespace

void talOpenSavedFile(const wxString& path)
{
    wxString searchPath, opener;
    if (!wxGetEnv("PATH", &searchPath) || !wxFindFileInPath(&opener, searchPath, "xdg-open")) {
        tellNotOpened(path);
        return;
    }
    const wxCharBuffer program = opener.fn_str();
    const wxCharBuffer document = path.fn_str();
    const char* argv[] = {program.data(), document.data(), nullptr};
    auto* process = new talFileOpener(path);
    if (wxExecute(argv, wxEXEC_ASYNC, process) == 0) {
        delete process;
        tellNotOpened(path);
    }
}

void talAnnounceSavedFile(const wxString& path, bool offerToOpen, const talYesNoAsker& ask)
{
    const wxFileName file(path);
    // No-break spaces inside the quotes and before the question mark: a line is
    // never broken there. The names are isolated: a name's own direction
    // cannot turn the sentence.
    const wxString saved = wxString::FromUTF8("Le fichier ") + talQuoted(file.GetFullName())
                           + wxString::FromUTF8(" a bien été enregistré dans le dossier ") + talQuoted(file.GetPath())
                           + ".";
    if (!offerToOpen) {
        tell(wxLOG_Message, saved);
        return;
    }
    const wxString caption = wxString::FromUTF8("Sauvegarde terminée");
    const wxString question = saved + wxString::FromUTF8("\n\nVoulez-vous l'ouvrir\u00A0?");
    if (ask) {
        ask(caption, question, [path] { talOpenSavedFile(path); });
        return;
    }
    wxMessageDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, question, caption,
                           wxYES_NO | wxICON_INFORMATION | wxCENTRE);
    if (dialog.ShowModal() == wxID_YES)
        talOpenSavedFile(path);
}

void talAnnouncePdfSaved(const wxWebViewEvent& event, const talYesNoAsker& ask)
{
    const wxFileName file = wxFileName::URLToFileName(event.GetURL());
    switch (static_cast<talPdfOutcome>(event.GetInt())) {
    case talPdfOutcome::written:
        talAnnounceSavedFile(file.GetFullPath(), true, ask);
        return;
    case talPdfOutcome::cancelled:
        tell(wxLOG_Message, wxString::FromUTF8("La création du PDF a été annulée : ") + talQuoted(file.GetFullName())
                                + wxString::FromUTF8(" n'a pas été écrit."));
        return;
    case talPdfOutcome::failed:
        break;
    }
    tell(wxLOG_Error, wxString::FromUTF8("La génération du fichier PDF a échoué."));
}
