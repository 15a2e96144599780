// The view the document framework requires. The document has exactly one; it
// owns no window (the main window is made by the document itself).
#pragma once

#include <wx/docview.h>

class talView : public wxView {
public:
    talView() = default;

    void OnDraw(wxDC* dc) override;
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnChangeFilename() override;
    void OnClosingDocument() override;

private:
    wxDECLARE_DYNAMIC_CLASS(talView);
};
