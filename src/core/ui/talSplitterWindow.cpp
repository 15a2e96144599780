/*
 * A splitter whose Create calls wxWindow::Create directly, then records the client size, whether
 * wxSP_PERMIT_UNSPLIT was given and a paint-only background.
 */
#include "core/ui/talSplitterWindow.h"

talSplitterWindow::talSplitterWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                     const wxSize& size, long style, const wxString& name)
    : wxSplitterWindow(parent, id, pos, size, style, name)
{
}

bool talSplitterWindow::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style, const wxString& name)
{
    if (!wxWindow::Create(parent, id, pos, size, style, name))
        return false;
    m_lastSize = GetClientSize();
    m_permitUnsplitAlways = (style & wxSP_PERMIT_UNSPLIT) != 0;
    // With wxBG_STYLE_PAINT the paint handler draws the whole background.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    return true;
}
