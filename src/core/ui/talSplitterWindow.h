// The splitter dividing the journal page's entry table from its side panel.
#pragma once

#include <wx/splitter.h>

class talSplitterWindow : public wxSplitterWindow {
public:
    talSplitterWindow(wxWindow* parent, wxWindowID id = wxID_ANY,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxSP_3D, const wxString& name = "splitter");
    // Creation without the tab traversal that the toolkit's own creation adds.
    virtual bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                        long style, const wxString& name);
};
