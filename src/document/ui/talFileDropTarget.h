// Files dropped on the main window: each opens as the document, after the
// document that is open has been closed (asking to save it).
#pragma once

#include <wx/dnd.h>

class talFileDropTarget : public wxFileDropTarget {
public:
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;
};
