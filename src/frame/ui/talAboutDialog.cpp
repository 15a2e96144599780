/*
 * Builds the modal about box: two collapsible panes, each holding a small HTML page, with an OK
 * button below. The HTML comes from two static builders that insert the escaped application name
 * and version into fixed French text. The constructor lays everything out with both panes open and
 * then runs the dialog itself, so it returns only after the dialog is closed.
 */
#include "frame/ui/talAboutDialog.h"

#include <wx/app.h>
#include <wx/collpane.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "core/talGlobals.h"

namespace {

const wxSize kPageSize(400, 120);

wxString applicationName()
{
    // Uses the running application's name when there is an application object with a non-empty
    // name, and falls back to talAppName otherwise.
    return wxTheApp && !wxTheApp->GetAppName().empty() ? wxTheApp->GetAppName() : talAppName;
}

wxString escaped(const wxString& text)
{
    // "&" must be replaced first; doing it after "<" would turn the new "&lt;" into "&amp;lt;".
    wxString out = text;
    out.Replace("&", "&amp;");
    out.Replace("<", "&lt;");
    out.Replace(">", "&gt;");
    return out;
}

wxHtmlWindow* makePage(wxWindow* parent, const wxString& html)
{
    // The size is given in device-independent pixels and converted for the parent's screen. It is
    // also set as the minimum size so the sizer never shrinks the page below it.
    auto* page = new wxHtmlWindow(parent, wxID_ANY, wxDefaultPosition, parent->FromDIP(kPageSize),
                                  wxHW_SCROLLBAR_AUTO | wxBORDER_NONE);
    page->SetMinSize(parent->FromDIP(kPageSize));
    page->SetFonts("Comic Sans MS", "MoolBoran");
    page->SetPage(html);
    return page;
}

}   // namespace

wxString talAboutDialog::aboutHtml()
{
    // Only the name and version are escaped; the fixed text carries its own markup and is decoded
    // from UTF-8 for its accented letters.
    return "<html><body><strong>" + escaped(applicationName()) + "</strong> " + escaped(talAppVersion) +
           wxString::FromUTF8(
               "<p>Logiciel de comptabilité pour les entreprises, associations et projets de développement "
               "de l'espace OHADA : SYSCOHADA révisé (système normal et système minimal de trésorerie) et "
               "SYCEBNL.</p><p>Tenue des journaux, grand livre, balances, états financiers et notes annexes.</p>") +
           "</body></html>";
}

wxString talAboutDialog::licenceHtml()
{
    return "<html><body><strong>Contrat de Licence Utilisateur Final de " + escaped(applicationName()) +
           "</strong>" +
           wxString::FromUTF8(
               "<p>Le logiciel est fourni «&nbsp;en l'état&nbsp;», sans garantie d'aucune sorte. L'utilisateur reste "
               "responsable de la tenue de ses comptes et des documents qu'il produit avec le logiciel.</p>"
               "<p>L'utilisateur peut installer et utiliser le logiciel sur ses propres ordinateurs. Il ne "
               "peut ni le vendre ni le louer sans l'accord de l'éditeur.</p>") +
           "</body></html>";
}

talAboutDialog::talAboutDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("À propos de ") + applicationName())
{
    m_aboutPane = new wxCollapsiblePane(this, wxID_ANY, wxString::FromUTF8("À propos de ") + applicationName());
    m_about = makePage(m_aboutPane->GetPane(), aboutHtml());
    m_licencePane = new wxCollapsiblePane(this, wxID_ANY, "Contrat de Licence Utilisateur Final");
    m_licence = makePage(m_licencePane->GetPane(), licenceHtml());
    // Each pane's inner window gets a sizer where its page fills the pane. Both panes are expanded
    // before the outer layout so that the dialog is measured with them open.
    for (wxCollapsiblePane* pane : {m_aboutPane, m_licencePane}) {
        auto* inner = new wxBoxSizer(wxVERTICAL);
        inner->Add(pane == m_aboutPane ? m_about : m_licence, 1, wxEXPAND);
        pane->GetPane()->SetSizer(inner);
        pane->Expand();
    }
    m_sizer = new wxBoxSizer(wxVERTICAL);
    // Measured open, their pages in them (the toolkit resets the panes' own minimum size).
    m_sizer->Add(m_aboutPane, 0, wxALL | wxEXPAND, 5);
    m_sizer->Add(m_licencePane, 0, wxALL | wxEXPAND, 5);
    // Only an OK button; it keeps its minimum size and sits at the right.
    m_sizer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxALL | wxFIXED_MINSIZE | wxALIGN_RIGHT, 5);
    SetSizerAndFit(m_sizer);
    // Blocks here until the user closes the dialog.
    ShowModal();
}

talAboutDialog::~talAboutDialog()
{
    // Both panes are destroyed here, each taking its HTML page with it as a child window.
    m_aboutPane->Destroy();
    m_licencePane->Destroy();
}
