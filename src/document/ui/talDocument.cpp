/*
 * Holds one book's data in m_fso and ties it to the main window that shows it. Opening reads the
 * file through m_fso under a delayed progress dialog, then builds the window through the
 * process-wide factory and initializes it. Saving first stores what the window holds, then refuses
 * unless a tree and a journal are loaded. It asks before replacing a file changed on disk, then
 * writes the journals back into the tree and saves. m_frame is only handed out while the weak
 * reference m_window is alive, and releaseFrame clears both before telling the window.
 */
#include "document/ui/talDocument.h"

#include <memory>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "core/talGlobals.h"
#include "core/talReadingProgress.h"
#include "document/talAccounting.h"
#include "document/talJournal.h"
#include "document/talWorkingPeriod.h"
#include "document/ui/talAccountingDialogs.h"

wxIMPLEMENT_DYNAMIC_CLASS(talDocument, wxDocument);

namespace {

// A function-local static, so the factory exists on first use and is shared by every document; it
// must be set before a file opens, or no window appears.
talDocumentWindowFactory& windowFactory()
{
    static talDocumentWindowFactory factory;
    return factory;
}

}  // namespace

void talDocument::setWindowFactory(talDocumentWindowFactory factory)
{
    windowFactory() = std::move(factory);
}

talDocument::talDocument() = default;

talDocument::~talDocument()
{
    releaseFrame();
}

void talDocument::releaseFrame()
{
    // Both pointers are cleared before documentClosed, so a call back into this document from the
    // window sees no frame, and a second release does nothing.
    if (talDocumentWindow* frame = getFrame()) {
        m_frame = nullptr;
        m_window = nullptr;
        frame->documentClosed(this);
    }
}

bool talDocument::setup(const wxString& path)
{
    if (!DoOpenDocument(path))
        return false;
    // Views are told of the new name, and marking the document saved lets the next Save write to
    // the path without asking for a name.
    SetFilename(path, true);
    SetDocumentSaved(true);
    return true;
}

void talDocument::storeTypedWork()
{
    if (talDocumentWindow* frame = getFrame())
        frame->storeTypedWork();
}

void talDocument::updateXml()
{
    // Typed work is stored first so it reaches the journal; with no controller or no journal the
    // tree is left as it is.
    storeTypedWork();
    talDocumentWindow* frame = getFrame();
    talAccounting* accounting = frame ? frame->getRDavove() : nullptr;
    if (accounting && accounting->getJournal())
        accounting->getJournal()->updateXml();
}

bool talDocument::Revert()
{
    // An unmodified document is not read again; otherwise the window rereads the file and its
    // answer is the result.
    if (!IsModified())
        return false;
    talDocumentWindow* frame = getFrame();
    return frame && frame->onRevertToSaved();
}

wxSTD ostream& talDocument::SaveObject(wxSTD ostream& stream)
{
    // Nothing is written to the stream: an error is logged, worded by whether the top window is a
    // document window, and saving goes through DoSaveDocument instead.
    if (dynamic_cast<talDocumentWindow*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
        wxLogError("%s", wxString::FromUTF8("E3743 Cette fonctionnalité n'est plus supportée"));
    else
        wxLogError("%s", wxString::FromUTF8("Impossible d'accéder à la fenètre du document"));
    return stream;
}

wxSTD istream& talDocument::LoadObject(wxSTD istream& stream)
{
    wxDocument::LoadObject(stream);
    // The file format learns the name the framework gave the document.
    m_fso.setFileName(GetFilename());
    return stream;
}

bool talDocument::OnNewDocument()
{
    // A new document is read from the name it was created with, like a file that is opened.
    if (!DoOpenDocument(GetFilename()))
        return false;
    // The next save asks for a name.
    m_documentFile.clear();
    return true;
}

bool talDocument::OnCloseDocument()
{
    m_planNode = nullptr;
    m_balancesNode = nullptr;
    // The window is released after the base close, whatever its result.
    const bool closed = wxDocument::OnCloseDocument();
    releaseFrame();
    return closed;
}

bool talDocument::Save()
{
    storeTypedWork();
    return wxDocument::Save();
}

bool talDocument::OnSaveModified()
{
    // A note typed a moment ago counts: it is asked about, not lost.
    storeTypedWork();
    if (!IsModified())
        return true;
    wxMessageDialog question(GetDocumentWindow(),
                             wxString::Format(_(wxString::FromUTF8("Voulez-vous enregistrer les modifications "
                                                                   "apportées à «\u00A0%s\u00A0»\u00A0?")),
                                              GetUserReadableName()),
                             wxTheApp->GetAppDisplayName(), wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE);
    // Yes saves, No drops the changes, Cancel keeps the document open; any other answer lets it
    // close.
    question.SetYesNoCancelLabels(_("&Enregistrer"), _("&Annuler les modifications"), _("&Ne pas fermer"));
    switch (question.ShowModal()) {
    case wxID_YES:
        // A failed save returns false, so the document stays open.
        return Save();
    case wxID_NO:
        // Clearing the flag stops the later framework close from asking again.
        Modify(false);
        return true;
    case wxID_CANCEL:
        return false;
    default:
        return true;
    }
}

bool talDocument::OnSaveBeforeForceClose()
{
    storeTypedWork();
    if (IsModified()) {
        // Only Yes and No are offered, since this close cannot be refused.
        wxMessageDialog question(GetDocumentWindow(),
                                 wxString::Format(_(wxString::FromUTF8("Voulez-vous enregistrer les modifications "
                                                                       "apportées à «\u00A0%s\u00A0» avant de le "
                                                                       "fermer\u00A0?")),
                                                  GetUserReadableName()),
                                 wxTheApp->GetAppDisplayName(), wxYES_NO | wxICON_QUESTION | wxCENTRE);
        question.SetExtendedMessage(_(wxString::FromUTF8("Le document doit être fermé.")));
        question.SetYesNoLabels(_("&Enregistrer"), _("&Annuler les modifications"));
        if (question.ShowModal() == wxID_YES) {
            // The save is retried until it succeeds or the user abandons; abandoning leaves the
            // changes unsaved, as the flag is cleared below either way.
            while (!Save()) {
                wxMessageDialog retry(GetDocumentWindow(),
                                      wxString::Format(_(wxString::FromUTF8("L'enregistrement de «\u00A0%s\u00A0» a "
                                                                            "échoué. Voulez-vous réessayer\u00A0?")),
                                                       GetUserReadableName()),
                                      wxTheApp->GetAppDisplayName(), wxYES_NO | wxICON_ERROR | wxCENTRE);
                retry.SetYesNoLabels(_(wxString::FromUTF8("&Réessayer")), _("&Abandonner les modifications"));
                if (retry.ShowModal() != wxID_YES)
                    break;
            }
        }
    }
    Modify(false);
    return true;
}

void talDocument::Modify(bool modified)
{
    wxDocument::Modify(modified);
}

bool talDocument::DoSaveDocument(const wxString& path)
{
    // Writing an empty or half-made document over the file would lose the books.
    if (!m_fso.getXmlDoc().IsOk() || !m_fso.getXmlDoc().GetRoot()) {
        wxLogError(wxString::FromUTF8("Le document \"%s\" n'a pas été enregistré : aucun document n'est chargé."),
                   path);
        return false;
    }
    // The journals are written back from the window's controller, so a save without one has
    // nothing up to date to write.
    talDocumentWindow* frame = getFrame();
    if (!frame || !frame->getRDavove() || !frame->getRDavove()->getJournal()) {
        wxLogError(wxString::FromUTF8("Le document \"%s\" n'a pas été enregistré : la comptabilité n'est pas "
                                      "chargée."),
                   path);
        return false;
    }
    // Another program (or another window) saved over the file since it was read
    // or last written here: its work would be lost without a word.
    talChangedFile changed = talChangedFile::refuse;
    // When the file changed on disk, No returns false with nothing written, and Yes passes
    // overwrite to saveFile; otherwise refuse is passed.
    if (m_fso.changedOnDisk(path)) {
        if (!askReplaceChangedFile(path))
            return false;
        changed = talChangedFile::overwrite;
    }
    // The tree must hold the journals and the working year before it is written; m_workedYear
    // stays 0 until noteWorkedYear is called.
    updateXml();
    talKeepWorkingYear(m_fso, m_workedYear);
    return m_fso.saveFile(path, changed);
}

bool talDocument::askReplaceChangedFile(const wxString& path)
{
    wxMessageDialog question(GetDocumentWindow(),
                             wxString::Format(wxString::FromUTF8("Le fichier \"%s\" a été modifié sur le disque depuis "
                                                                 "son ouverture ou son dernier enregistrement, par un "
                                                                 "autre programme ou une autre fenêtre."),
                                              path),
                             wxTheApp->GetAppDisplayName(), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING | wxCENTRE);
    question.SetExtendedMessage(wxString::FromUTF8("L'enregistrer maintenant remplacera cette autre version : ses "
                                                   "modifications seront perdues. Voulez-vous remplacer le fichier ?"));
    question.SetYesNoLabels(wxString::FromUTF8("&Remplacer le fichier"), wxString::FromUTF8("&Ne pas enregistrer"));
    // wxNO_DEFAULT makes Enter keep the other version.
    return question.ShowModal() == wxID_YES;
}

namespace {

// The opening's progress: the reading of the text, then the window.
constexpr int kOpeningSteps = 1000;
// Reading fills 0 to 800 of the 1000 steps, the window 800 to 850, and its setup the rest: half
// the entries read gives 800 × 0.5 = 400.
constexpr int kReadSteps = 800;
constexpr int kWindowSteps = 850;

}  // namespace

bool talDocument::DoOpenDocument(const wxString& path)
{
    // A large book takes seconds: its reading shows a progress, nothing shows for a small one.
    std::unique_ptr<talProgressDialog> progress =
        talProgressDialog::forLongWork(wxString::FromUTF8("Ouverture du document…"),
                                       wxFileName(path).GetFullName(), kOpeningSteps);
    const wxString reading = wxString::FromUTF8("Lecture des écritures…");
    {
        // The follower exists only while openFile runs; a total of 0 sends no update, which avoids
        // dividing by it.
        talReadingFollower follower([&](std::size_t done, std::size_t total) {
            if (total > 0)
                progress->update(static_cast<int>(kReadSteps * (done / static_cast<double>(total))), reading);
        });
        // A file that gives no document opens no window.
        if (!m_fso.openFile(path)) {
            // The progress dialog goes before the error is logged, so the two do not show
            // together.
            progress.reset();
            wxLogError(wxString::FromUTF8("Impossible d'ouvrir le document \"%s\"."), path);
            return false;
        }
    }
    progress->update(kReadSteps, wxString::FromUTF8("Création de la fenêtre…"));
    // The previous window is let go before another is made.
    releaseFrame();
    // No factory, or a factory that returns null, makes the open fail.
    talDocumentWindow* frame = windowFactory() ? windowFactory()(GetDocumentManager()) : nullptr;
    if (!frame) {
        progress.reset();
        wxLogError(wxString::FromUTF8("Impossible d'ouvrir le document \"%s\" : aucune fenêtre pour le montrer."),
                   path);
        return false;
    }
    progress->update(kWindowSteps, wxString::FromUTF8("Préparation des journaux…"));
    wxFrame* window = frame->getFrameWindow();
    // The document knows its window before setDoc and initialize run, so getFrame works inside
    // them.
    m_frame = frame;
    m_window = window;
    window->Centre(wxBOTH);
    wxTheApp->SetTopWindow(window);
    frame->setDoc(this);
    frame->updateTitle(wxString());
    const bool initialized = frame->initialize();
    progress->update(kOpeningSteps, wxString::FromUTF8("Document ouvert"));
    // The progress is gone before the main window shows.
    progress.reset();
    // When initialize fails, the window is still shown, but not maximized and without buttons or
    // editors, and the open still counts as successful.
    if (initialized) {
        window->Show();
        window->Maximize();
        frame->enableButtons(true);
        frame->setupEditors();
        // The fiscal years are known now: the title shows them.
        frame->updateTitle(wxString());
    } else {
        window->Show();
    }
    return true;
}
