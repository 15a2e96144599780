// What the open document needs of the main window that shows it. The document
// creates that window through the factory the application sets
// (talDocument::setWindowFactory), so the document framework knows no window
// class of the areas above it.
#pragma once

#include <functional>

#include <wx/string.h>

class talAccounting;
class talDocument;
class wxDocManager;
class wxFrame;

class talDocumentWindow {
public:
    virtual ~talDocumentWindow() = default;

    // The window itself.
    virtual wxFrame* getFrameWindow() = 0;
    virtual void setDoc(talDocument* document) = 0;
    virtual void updateTitle(const wxString& label) = 0;
    // Loads the document into the window; false when it could not.
    virtual bool initialize() = 0;
    virtual bool enableButtons(bool enable) = 0;
    virtual void setupEditors() = 0;
    // Before a save: what the user typed and the window has not stored yet
    // (a note being typed) goes into the document.
    virtual void storeTypedWork() = 0;
    // The accounting controller, or null.
    virtual talAccounting* getRDavove() const = 0;
    // Reads the document again from its file; false when it did not open.
    virtual bool onRevertToSaved() = 0;
    // The document closed: the window lets it go and follows.
    virtual void documentClosed(talDocument* document) = 0;
};

// Makes the main window of a document being opened (owned by the toolkit as a
// top-level window).
using talDocumentWindowFactory = std::function<talDocumentWindow*(wxDocManager* manager)>;
