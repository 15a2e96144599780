// The ribbon's flat look: plain fills, thin borders, no gradients, colours that
// follow the desktop's light or dark appearance.
#pragma once

#include <functional>

#include <wx/ribbon/art.h>

class wxRibbonBar;

class wxRibbonMetroArtProvider : public wxRibbonMSWArtProvider {
public:
    wxRibbonMetroArtProvider();
    ~wxRibbonMetroArtProvider() override;

    wxRibbonArtProvider* Clone() const override;

    // Stores the scheme colours and sets every other colour for the current
    // desktop appearance.
    void SetColourScheme(const wxColour& primary, const wxColour& secondary, const wxColour& tertiary) override;
    // The same for a given appearance.
    void applyColours(bool dark);

    void DrawTabCtrlBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
    void DrawTab(wxDC& dc, wxWindow* wnd, const wxRibbonPageTabInfo& tab) override;
    void DrawTabSeparator(wxDC& dc, wxWindow* wnd, const wxRect& rect, double visibility) override;
    void DrawPageBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
    void DrawPanelBackground(wxDC& dc, wxRibbonPanel* wnd, const wxRect& rect) override;
    void DrawMinimisedPanel(wxDC& dc, wxRibbonPanel* wnd, const wxRect& rect, wxBitmap& bitmap) override;
    void DrawButtonBarBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
    void DrawButtonBarButton(wxDC& dc, wxWindow* wnd, const wxRect& rect, wxRibbonButtonKind kind, long state,
                             const wxString& label, const wxBitmap& bitmap_large,
                             const wxBitmap& bitmap_small) override;
    // A large button is as wide as its label on one line or, split at its best
    // space, on two, with a margin on each side, so that no two labels touch.
    // Labels are measured and drawn as the ribbon shows them (talRibbonLabel),
    // the split found in linear time.
    bool GetButtonBarButtonSize(wxDC& dc, wxWindow* wnd, wxRibbonButtonKind kind, wxRibbonButtonBarButtonState size,
                                const wxString& label, wxCoord text_min_width, wxSize bitmap_size_large,
                                wxSize bitmap_size_small, wxSize* button_size, wxRect* normal_region,
                                wxRect* dropdown_region) override;
    wxCoord GetButtonBarButtonTextWidth(wxDC& dc, const wxString& label, wxRibbonButtonKind kind,
                                        wxRibbonButtonBarButtonState size) override;
    void DrawTool(wxDC& dc, wxWindow* wnd, const wxRect& rect, const wxBitmap& bitmap, wxRibbonButtonKind kind,
                  long state) override;
    void DrawToggleButton(wxDC& dc, wxRibbonBar* wnd, const wxRect& rect, wxRibbonDisplayMode mode) override;
    void DrawHelpButton(wxDC& dc, wxRibbonBar* wnd, const wxRect& rect) override;
    int GetTabCtrlHeight(wxDC& dc, wxWindow* wnd, const wxRibbonPageTabInfoArray& pages) override;

    void DrawBg(wxDC& dc, const wxRect& rect);
    void RenderHelpIcon(wxDC& dc, const wxRect& rect, wxRibbonBar* bar);
    void RenderToggleIcon(wxDC& dc, const wxRect& rect, wxRibbonBar* bar, wxRibbonDisplayMode mode);

    // Told of every button label drawn: the button bar, the label, the button's
    // and the text's rectangles (for tests).
    static std::function<void(wxWindow*, const wxString&, const wxRect&, const wxRect&)> labelDrawnHook;

    // Drawing constants of the toggle button, which the toolkit has no setting for.
    const wxColour& toggleIdleFill() const { return m_toggleIdleFill; }
    const wxColour& toggleArrow() const { return m_toggleArrow; }
    const wxColour& togglePressedArrow() const { return m_togglePressedArrow; }

private:
    // A pressed or hovered button or tool: its border and fill; nothing when idle.
    void drawStateBackground(wxDC& dc, const wxRect& rect, bool pressed, bool hovered);
    // The label of a large button on one line or two; the rectangle it covers.
    wxRect largeButtonLabel(wxDC& dc, const wxRect& rect, const wxString& label, int textFloor);

    wxColour m_toggleIdleFill;
    wxColour m_toggleArrow;
    wxColour m_togglePressedArrow;
};
