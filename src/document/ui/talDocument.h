// The open accounting document in the toolkit's document/view framework. It owns
// the document's data (talFileFormat: the tree, the journals' entries, the
// system's configuration), asks the save questions and creates the main window
// when a file opens, through the factory the application sets. Reading and
// writing the containers is talFileFormat's.
#pragma once

#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include "document/talFileFormat.h"
#include "document/ui/talDocumentWindow.h"

class wxXmlNode;

class talDocument : public wxDocument {
public:
    talDocument();
    ~talDocument() override;

    talFileFormat* getFso() { return &m_fso; }
    wxXmlNode* getAccountPlan() const { return m_planNode; }
    void setPlanNode(wxXmlNode* node) { m_planNode = node; }
    wxXmlNode* getBalancesNode() const { return m_balancesNode; }
    void setBalanceNode(wxXmlNode* node) { m_balancesNode = node; }
    // The main window showing the document, or null.
    talDocumentWindow* getFrame() const { return m_window.get() ? m_frame : nullptr; }
    // How every document makes its main window (without one a file opens no window).
    static void setWindowFactory(talDocumentWindowFactory factory);

    // Opens the file as this document (a dropped file, a revert); on success
    // the file name becomes the path and the document counts as saved.
    bool setup(const wxString& path);

    // Puts the journals back into the tree before a save.
    virtual void updateXml();

    bool Revert() override;
    // Saves what the window holds, a note still being typed included: a document
    // that only this makes modified is saved too.
    bool Save() override;
    wxSTD ostream& SaveObject(wxSTD ostream& stream) override;
    wxSTD istream& LoadObject(wxSTD istream& stream) override;
    bool OnNewDocument() override;
    bool OnCloseDocument() override;
    // The save question when a modified document closes: false keeps it open.
    bool OnSaveModified() override;
    // The save question when the document must close whatever the answer; the
    // modified flag is cleared in every case.
    virtual bool OnSaveBeforeForceClose();
    void Modify(bool modified) override;
    // The working period's year when the user last changed the book: the year it
    // opens on next time it is saved from the window (talKeepWorkingYear).
    void noteWorkedYear(int year) { m_workedYear = year; }

protected:
    bool DoSaveDocument(const wxString& path) override;
    bool DoOpenDocument(const wxString& path) override;

private:
    // The main window goes with the document it shows.
    void releaseFrame();
    // What the user typed and the window has not stored yet goes into the document.
    void storeTypedWork();
    // Asks before a save replaces a file that changed on the disk: true to replace it.
    bool askReplaceChangedFile(const wxString& path);

    talFileFormat m_fso;
    int m_workedYear = 0;
    wxXmlNode* m_planNode = nullptr;
    wxXmlNode* m_balancesNode = nullptr;
    talDocumentWindow* m_frame = nullptr;
    // Tells whether m_frame is still alive (the toolkit destroys it).
    wxWeakRef<wxFrame> m_window;

    wxDECLARE_DYNAMIC_CLASS(talDocument);
    wxDECLARE_NO_COPY_CLASS(talDocument);
};
