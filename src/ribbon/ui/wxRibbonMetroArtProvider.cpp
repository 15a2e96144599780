/*
 * A flat look for the ribbon, built on wxRibbonMSWArtProvider. The constructor picks a black or
 * white scheme from the desktop appearance. SetColourScheme first lets the base derive its colours
 * and glyphs, then applyColours overwrites the fills, label colours and pens with fixed flat
 * values, which the drawing overrides use for plain rectangles. The help and toggle buttons are
 * painted here, and their hover and press state is read from the mouse at drawing time. Every
 * button label passes through talRibbonLabel before it is measured or drawn. Large labels wrap
 * onto two lines at the space that gives the narrowest result, and button sizes grow to fit. The
 * static labelDrawnHook, when set, receives the rectangle of each label drawn.
 */
#include "ribbon/ui/wxRibbonMetroArtProvider.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/ribbon/toolbar.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "ribbon/talRibbonLabel.h"

namespace {

bool isDarkDesktop()
{
    // Read again at each call, so every SetColourScheme follows the appearance at that moment.
    return wxSystemSettings::GetAppearance().IsDark();
}

wxColour sys(wxSystemColour id)
{
    return wxSystemSettings::GetColour(id);
}

// The help and toggle buttons track the mouse themselves at drawing time.
bool isHovered(wxRibbonBar* bar, const wxRect& rect)
{
    // A bar not shown on screen never counts as hovered. The rectangle is in the bar's client
    // coordinates, so the global mouse position is converted first. The state changes only when
    // the bar repaints.
    if (!bar || !bar->IsShownOnScreen())
        return false;
    return rect.Contains(bar->ScreenToClient(wxGetMousePosition()));
}

bool isPressed(wxRibbonBar* bar, const wxRect& rect)
{
    return isHovered(bar, rect) && wxGetMouseState().LeftIsDown();
}

}   // namespace

wxRibbonMetroArtProvider::wxRibbonMetroArtProvider()
    : wxRibbonMSWArtProvider(true)
{
    // Flags start cleared; DrawTab shows page labels only once they include
    // wxRIBBON_BAR_SHOW_PAGE_LABELS.
    m_flags = 0;
    const bool dark = isDarkDesktop();
    // Primary and tertiary colours swap with the appearance, and the secondary grey is what
    // RenderToggleIcon uses for the border and the pressed fill.
    SetColourScheme(dark ? wxColour(0, 0, 0) : wxColour(255, 255, 255), wxColour(127, 127, 127),
                    dark ? wxColour(255, 255, 255) : wxColour(0, 0, 0));
    // Set after the scheme, these tighten the spacing of tabs, pages, panels and tool groups.
    m_tab_separation_size = 2;
    m_page_border_left = 2;
    m_page_border_top = 0;
    m_page_border_right = 2;
    m_page_border_bottom = 0;
    m_panel_x_separation_size = 2;
    m_panel_y_separation_size = 1;
    m_tool_group_separation_size = 2;
    // All three label fonts become the system GUI font.
    const wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    m_tab_label_font = normal;
    m_panel_label_font = normal;
    m_button_bar_label_font = normal;
}

wxRibbonMetroArtProvider::~wxRibbonMetroArtProvider() = default;

wxRibbonArtProvider* wxRibbonMetroArtProvider::Clone() const
{
    auto* copy = new wxRibbonMetroArtProvider;
    // CloneTo copies the base provider's state. The toggle colours belong to this class, so they
    // are copied by hand, over the values the new provider's constructor set.
    CloneTo(copy);
    copy->m_toggleIdleFill = m_toggleIdleFill;
    copy->m_toggleArrow = m_toggleArrow;
    copy->m_togglePressedArrow = m_togglePressedArrow;
    return copy;
}

void wxRibbonMetroArtProvider::SetColourScheme(const wxColour& primary, const wxColour& secondary,
                                               const wxColour& tertiary)
{
    // The base provider builds its glyph bitmaps and every derived colour first;
    // the flat colours then replace what it draws with.
    wxRibbonMSWArtProvider::SetColourScheme(primary, secondary, tertiary);
    applyColours(isDarkDesktop());
}

void wxRibbonMetroArtProvider::applyColours(bool dark)
{
    const wxColour page = dark ? wxColour(32, 32, 32) : wxColour(240, 240, 240);
    const wxColour tabLabel = dark ? wxColour(223, 223, 223) : wxColour(35, 35, 35);
    const wxColour buttonLabel = dark ? wxColour(223, 223, 223) : wxColour(15, 15, 15);
    const wxColour pressed = dark ? wxColour(25, 25, 25) : sys(wxSYS_COLOUR_3DLIGHT);
    const wxColour hoverBorder = dark ? wxColour(65, 65, 65) : sys(wxSYS_COLOUR_BTNSHADOW);
    const wxColour pressedBorder = dark ? sys(wxSYS_COLOUR_3DDKSHADOW) : sys(wxSYS_COLOUR_INFOTEXT);
    const wxColour separator = dark ? wxColour(65, 65, 65) : wxColour(220, 220, 220);

    // Giving a colour and its gradient partner the same value turns the base provider's gradient
    // fills flat. Every one of these becomes the page colour.
    for (wxColour* c : {&m_page_background_colour, &m_page_background_gradient_colour, &m_page_background_top_colour,
                        &m_page_background_top_gradient_colour, &m_page_hover_background_colour,
                        &m_page_hover_background_gradient_colour, &m_page_hover_background_top_colour,
                        &m_page_hover_background_top_gradient_colour, &m_button_bar_hover_background_colour,
                        &m_button_bar_hover_background_gradient_colour, &m_button_bar_hover_background_top_colour,
                        &m_button_bar_hover_background_top_gradient_colour, &m_tab_active_background_colour,
                        &m_tab_active_background_gradient_colour, &m_panel_active_background_colour,
                        &m_panel_active_background_gradient_colour, &m_panel_active_background_top_colour,
                        &m_panel_active_background_top_gradient_colour})
        *c = page;
    // Pressed button bar parts and hovered tabs share the pressed colour.
    for (wxColour* c : {&m_button_bar_active_background_colour, &m_button_bar_active_background_gradient_colour,
                        &m_button_bar_active_background_top_colour,
                        &m_button_bar_active_background_top_gradient_colour, &m_tab_hover_background_colour,
                        &m_tab_hover_background_gradient_colour, &m_tab_hover_background_top_colour,
                        &m_tab_hover_background_top_gradient_colour})
        *c = pressed;
    m_tab_label_colour = tabLabel;
    m_tab_active_label_colour = tabLabel;
    m_tab_hover_label_colour = tabLabel;
    m_button_bar_label_colour = buttonLabel;
    m_panel_label_colour = buttonLabel;
    m_panel_minimised_label_colour = buttonLabel;
    m_panel_hover_label_colour = buttonLabel;

    // Borders drawn in the page colour blend into the background, leaving only the panel
    // separators and button borders visible.
    m_page_border_pen = wxPen(page);
    m_tab_border_pen = wxPen(page);
    m_tab_ctrl_background_brush = wxBrush(sys(wxSYS_COLOUR_MENUBAR));
    m_button_bar_hover_border_pen = wxPen(hoverBorder);
    m_button_bar_active_border_pen = wxPen(pressedBorder);
    m_panel_border_pen = wxPen(separator);
    m_panel_border_gradient_pen = wxPen(separator);

    // Read only by RenderToggleIcon; the pressed arrow is white in both appearances.
    m_toggleIdleFill = dark ? wxColour(45, 45, 50) : wxColour(240, 240, 245);
    m_toggleArrow = dark ? wxColour(240, 240, 245) : wxColour(50, 50, 55);
    m_togglePressedArrow = wxColour(255, 255, 255);
}

int wxRibbonMetroArtProvider::GetTabCtrlHeight(wxDC&, wxWindow*, const wxRibbonPageTabInfoArray&)
{
    // The tab row is a fixed 24 px, whatever the font or the tabs.
    return 24;
}

void wxRibbonMetroArtProvider::DrawBg(wxDC& dc, const wxRect& rect)
{
    // The single flat fill behind pages, button bars and panels.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(m_page_background_colour));
    dc.DrawRectangle(rect);
}

void wxRibbonMetroArtProvider::DrawButtonBarBackground(wxDC& dc, wxWindow*, const wxRect& rect)
{
    DrawBg(dc, rect);
}

void wxRibbonMetroArtProvider::DrawPageBackground(wxDC& dc, wxWindow*, const wxRect& rect)
{
    DrawBg(dc, rect);
    dc.SetPen(m_page_border_pen);
    // The bottom edge is drawn with the page border pen, in the page colour.
    dc.DrawLine(rect.GetBottomLeft(), rect.GetBottomRight());
}

void wxRibbonMetroArtProvider::DrawTabCtrlBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(m_tab_ctrl_background_brush);
    dc.DrawRectangle(rect);
    // The help and toggle buttons are drawn here, and only when the bar's style asks for them; a
    // window that is not a ribbon bar gets just the fill and the line.
    if (auto* bar = dynamic_cast<wxRibbonBar*>(wnd)) {
        if ((bar->GetWindowStyleFlag() & wxRIBBON_BAR_SHOW_HELP_BUTTON))
            RenderHelpIcon(dc, GetRibbonHelpButtonArea(rect), bar);
        if ((bar->GetWindowStyleFlag() & wxRIBBON_BAR_SHOW_TOGGLE_BUTTON))
            RenderToggleIcon(dc, GetBarToggleButtonArea(rect), bar, bar->GetDisplayMode());
    }
    dc.SetPen(m_page_border_pen);
    dc.DrawLine(rect.x, rect.y + rect.height - 1, rect.x + rect.width, rect.y + rect.height - 1);
}

void wxRibbonMetroArtProvider::DrawTabSeparator(wxDC& dc, wxWindow*, const wxRect& rect, double visibility)
{
    // Flat: a thin line in the separator colour, only when the tabs are squeezed.
    if (visibility <= 0.0 || rect.width <= 0 || rect.height <= 8)
        return;
    dc.SetPen(m_panel_border_pen);
    const int x = rect.x + rect.width / 2;
    dc.DrawLine(x, rect.y + 4, x, rect.y + rect.height - 4);
}

void wxRibbonMetroArtProvider::RenderHelpIcon(wxDC& dc, const wxRect& rect, wxRibbonBar* bar)
{
    if (rect.IsEmpty())
        return;
    const bool hovered = isHovered(bar, rect);
    // Pressed implies hovered, and pressed takes precedence over hovered, which takes precedence
    // over idle, in the pen and brush below.
    const bool pressed = hovered && isPressed(bar, rect);
    dc.SetPen(pressed ? m_button_bar_active_border_pen : hovered ? m_button_bar_hover_border_pen : m_tab_border_pen);
    dc.SetBrush(pressed   ? wxBrush(m_button_bar_active_background_colour)
                : hovered ? wxBrush(m_page_background_colour)
                          : m_tab_ctrl_background_brush);
    // Inset 1 px on each side with 4 px corners; the "?" is then centred in the rectangle in bold.
    dc.DrawRoundedRectangle(rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2, 4);
    dc.SetFont(m_tab_label_font.Bold());
    dc.SetTextForeground(m_tab_label_colour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxSize text = dc.GetTextExtent("?");
    dc.DrawText("?", rect.x + (rect.width - text.x) / 2, rect.y + (rect.height - text.y) / 2);
}

void wxRibbonMetroArtProvider::RenderToggleIcon(wxDC& dc, const wxRect& rect, wxRibbonBar* bar,
                                                wxRibbonDisplayMode mode)
{
    if (rect.IsEmpty())
        return;
    const bool hovered = isHovered(bar, rect);
    const bool pressed = hovered && isPressed(bar, rect);
    // The border is always the secondary scheme colour; the fill is that colour when pressed, the
    // page colour when hovered, and the idle fill otherwise.
    dc.SetPen(wxPen(m_secondary_scheme_colour));
    dc.SetBrush(wxBrush(pressed ? m_secondary_scheme_colour : hovered ? m_page_background_colour : m_toggleIdleFill));
    dc.DrawRoundedRectangle(rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2, 4);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(pressed ? m_togglePressedArrow : m_toggleArrow));
    const int cx = rect.x + rect.width / 2;
    const int cy = rect.y + rect.height / 2;
    wxPoint triangle[3];
    // Minimised, the triangle points down; otherwise it points up. Example: for a 20 x 20
    // rectangle at the origin, cx = cy = 10, and the minimised points are (6,8), (8+6,8) and
    // (10,12).
    if (mode == wxRIBBON_BAR_MINIMIZED) {
        triangle[0] = wxPoint(cx - 4, cy - 2);
        triangle[1] = wxPoint(cx + 4, cy - 2);
        triangle[2] = wxPoint(cx, cy + 2);
    } else {
        triangle[0] = wxPoint(cx - 4, cy + 2);
        triangle[1] = wxPoint(cx + 4, cy + 2);
        triangle[2] = wxPoint(cx, cy - 2);
    }
    dc.DrawPolygon(3, triangle);
}

void wxRibbonMetroArtProvider::DrawHelpButton(wxDC& dc, wxRibbonBar* wnd, const wxRect& rect)
{
    // Drawing the button on its own goes through the same renderer as drawing it inside the tab
    // row, so both look alike.
    RenderHelpIcon(dc, rect, wnd);
}

void wxRibbonMetroArtProvider::DrawToggleButton(wxDC& dc, wxRibbonBar* wnd, const wxRect& rect,
                                                wxRibbonDisplayMode mode)
{
    RenderToggleIcon(dc, rect, wnd, mode);
}

void wxRibbonMetroArtProvider::DrawTab(wxDC& dc, wxWindow*, const wxRibbonPageTabInfo& tab)
{
    const wxRect& r = tab.rect;
    // A tab 2 px high or less is skipped entirely.
    if (r.height <= 2)
        return;
    if (tab.active || tab.hovered) {
        dc.SetPen(m_tab_border_pen);
        dc.SetBrush(wxBrush(tab.active ? m_page_background_colour : m_tab_hover_background_colour));
        // The active tab is drawn 1 px taller than a hovered one, reaching the page below.
        dc.DrawRectangle(r.x + 2, r.y + 1, r.width - 3, tab.active ? r.height - 1 : r.height - 2);
    }
    wxBitmap icon;
    if (tab.page && tab.page->GetIcon().IsOk()) {
        const wxImage image = tab.page->GetIcon().ConvertToImage();
        if (image.IsOk())
            icon = wxBitmap(image.Scale(16, 16, wxIMAGE_QUALITY_HIGH));
    }
    const int iconWidth = icon.IsOk() ? icon.GetWidth() : 0;
    const wxString label = tab.page ? tab.page->GetLabel() : wxString();
    int labelWidth = 0;
    int labelHeight = 0;
    dc.SetFont(m_tab_label_font);
    if (!label.empty() && (m_flags & wxRIBBON_BAR_SHOW_PAGE_LABELS))
        dc.GetTextExtent(label, &labelWidth, &labelHeight);
    const int gap = (iconWidth > 0 && labelWidth > 0) ? 4 : 0;
    // Centres the icon, the gap and the label as one block. Example: in a 100 px tab with a 16 px
    // icon and a 40 px label, the block is 60 px, so the icon starts 20 px in and the label 40 px
    // in.
    int x = r.x + (r.width - (iconWidth + gap + labelWidth)) / 2;
    if (iconWidth > 0) {
        dc.DrawBitmap(icon, x, r.y + (r.height - icon.GetHeight()) / 2, true);
        x += iconWidth + gap;
    }
    if (labelWidth > 0) {
        dc.SetTextForeground(m_tab_label_colour);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(label, x, r.y + (r.height - labelHeight) / 2);
    }
}

void wxRibbonMetroArtProvider::DrawPanelBackground(wxDC& dc, wxRibbonPanel* wnd, const wxRect& rect)
{
    DrawBg(dc, rect);
    const int bottom = rect.y + rect.height - 1;
    const int right = rect.x + rect.width - 1;
    // The panel label uses a smaller font, centred in a 14 px strip that ends 4 px above the
    // bottom edge.
    dc.SetFont(m_panel_label_font.Smaller());
    dc.SetTextForeground(m_button_bar_label_colour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawLabel(wnd->GetLabel(), wxRect(rect.x, bottom - 18, rect.width, 14), wxALIGN_CENTRE);
    if (wnd->HasExtButton()) {
        // The extension button is a 14 x 14 square in that strip, 2 px in from the right edge.
        const wxRect square(right - 16, bottom - 18, 14, 14);
        const bool hovered = wnd->IsExtButtonHovered();
        if (hovered) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(m_page_background_colour));
            dc.DrawRoundedRectangle(square, 3);
        }
        // The base provider's extension glyphs: index 1 when hovered, 0 otherwise.
        const wxBitmap& glyph = m_panel_extension_bitmap[hovered ? 1 : 0];
        if (glyph.IsOk())
            dc.DrawBitmap(glyph, square.x + (square.width - glyph.GetWidth()) / 2,
                          square.y + (square.height - glyph.GetHeight()) / 2, true);
    }
    dc.SetPen(m_panel_border_pen);
    // The separator runs down the right edge, 10 px short of the top and the bottom.
    dc.DrawLine(right, rect.y + 10, right, bottom - 10);
}

void wxRibbonMetroArtProvider::DrawMinimisedPanel(wxDC& dc, wxRibbonPanel* wnd, const wxRect& rect, wxBitmap& bitmap)
{
    // The border shows only on hover; otherwise it is drawn in the page colour.
    dc.SetPen(wnd->IsHovered() ? m_button_bar_hover_border_pen : m_page_border_pen);
    dc.SetBrush(wxBrush(m_page_background_colour));
    dc.DrawRectangle(rect);
    if (bitmap.IsOk())
        dc.DrawBitmap(bitmap, rect.x + (rect.width - bitmap.GetWidth()) / 2, rect.y + 5, true);
    dc.SetFont(wnd->GetFont());
    dc.SetTextForeground(m_panel_minimised_label_colour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const wxSize text = dc.GetTextExtent(wnd->GetLabel());
    // The picture hangs 5 px below the top and the label sits 5 px above the bottom, both centred.
    dc.DrawText(wnd->GetLabel(), rect.x + (rect.width - text.x) / 2, rect.y + rect.height - 5 - text.y);
}

void wxRibbonMetroArtProvider::drawStateBackground(wxDC& dc, const wxRect& rect, bool pressed, bool hovered)
{
    // Pressed wins over hovered; with neither, nothing is drawn and the background already painted
    // shows.
    if (pressed) {
        dc.SetPen(m_button_bar_active_border_pen);
        dc.SetBrush(wxBrush(m_button_bar_active_background_colour));
        dc.DrawRectangle(rect);
    } else if (hovered) {
        dc.SetPen(m_button_bar_hover_border_pen);
        dc.SetBrush(wxBrush(m_page_background_colour));
        dc.DrawRectangle(rect);
    }
}

namespace {

// Room left on each side of a large button's label.
constexpr int kLabelMargin = 4;
// Where a medium button's label starts: the picture 4 pixels in, then 4 more.
constexpr int kSmallPictureLeft = 4;
// With the usual 16 px small picture, a medium label starts 8 + 16 = 24 px in.
constexpr int kSmallLabelLeft = kSmallPictureLeft + 4;

// A large button's label: one line, or two split at the space that makes the
// wider line narrowest.
struct LargeLabel {
    wxString first;
    wxString second;   // empty on one line
    int width = 0;     // of the wider line
};

LargeLabel splitLargeLabel(wxDC& dc, const wxString& label)
{
    // Every prefix measured at once, so the label is measured in linear time
    // whatever its number of spaces; the split chosen is then measured exactly.
    wxArrayInt prefix;
    // When the partial extents cannot be had or do not match the label character for character,
    // the label stays on one line.
    if (label.empty() || !dc.GetPartialTextExtents(label, prefix) || prefix.size() != label.length())
        return LargeLabel{label, wxString(), dc.GetTextExtent(label).x};
    const int whole = prefix.back();
    int bestWidth = whole;
    size_t split = label.length();
    // prefix[i] is the width of the first i + 1 characters. For a space at i, the first line is
    // prefix[i - 1] wide and the second is whole - prefix[i]. Example: for "ab cd" with 10 px
    // letters and a 5 px space, prefix is 10, 20, 25, 35, 45, and the space gives max(20, 45 - 25)
    // = 20 < 45, so the label splits into "ab" and "cd".
    for (size_t i = 0; i < label.length(); ++i) {
        if (label[i] != ' ')
            continue;
        const int first = i > 0 ? prefix[i - 1] : 0;
        const int width = std::max(first, whole - prefix[i]);
        // Strict comparison keeps the earliest of equal splits, and no split unless it is narrower
        // than the whole line.
        if (width < bestWidth) {
            bestWidth = width;
            split = i;
        }
    }
    if (split == label.length())
        return LargeLabel{label, wxString(), dc.GetTextExtent(label).x};
    LargeLabel best{label.substr(0, split), label.substr(split + 1), 0};
    // The two lines are measured again on their own, since their widths can differ from
    // differences of prefix widths.
    best.width = std::max(dc.GetTextExtent(best.first).x, dc.GetTextExtent(best.second).x);
    return best;
}

}  // namespace

// Empty unless set. DrawButtonBarButton calls it with the window, the shaped label, the button
// rectangle and the rectangle the label covers.
std::function<void(wxWindow*, const wxString&, const wxRect&, const wxRect&)>
    wxRibbonMetroArtProvider::labelDrawnHook;

bool wxRibbonMetroArtProvider::GetButtonBarButtonSize(wxDC& dc, wxWindow* wnd, wxRibbonButtonKind kind,
                                                      wxRibbonButtonBarButtonState size, const wxString& fullLabel,
                                                      wxCoord text_min_width, wxSize bitmap_size_large,
                                                      wxSize bitmap_size_small, wxSize* button_size,
                                                      wxRect* normal_region, wxRect* dropdown_region)
{
    const wxString label = talRibbonLabel(fullLabel);
    // The base provider sizes the button from the shaped label; when it refuses the size, nothing
    // is widened.
    if (!wxRibbonMSWArtProvider::GetButtonBarButtonSize(dc, wnd, kind, size, label, text_min_width,
                                                        bitmap_size_large, bitmap_size_small, button_size,
                                                        normal_region, dropdown_region))
        return false;
    // Measurements below depend on the label font, so it is set first.
    dc.SetFont(m_button_bar_label_font);
    switch (size & wxRIBBON_BUTTONBAR_BUTTON_SIZE_MASK) {
    case wxRIBBON_BUTTONBAR_BUTTON_LARGE: {
        // Example: a 70 px wider line and a 60 px button give 70 + 8 - 60 = 18, so the button
        // grows to 78 px.
        const int extra = splitLargeLabel(dc, label).width + 2 * kLabelMargin - button_size->GetWidth();
        if (extra > 0) {
            // The label runs across the whole width, over both parts of a hybrid button.
            button_size->SetWidth(button_size->GetWidth() + extra);
            normal_region->SetWidth(normal_region->GetWidth() + extra);
            dropdown_region->SetWidth(dropdown_region->GetWidth() + extra);
        }
        break;
    }
    case wxRIBBON_BUTTONBAR_BUTTON_MEDIUM: {
        // The picture and the label as DrawButtonBarButton places them, then the margin.
        const int text = std::max(dc.GetTextExtent(label).x, static_cast<int>(text_min_width));
        // Example: 8 + a 16 px picture + a 50 px label + 4 = 78 against a 70 px normal region
        // gives 8 extra pixels, and the drop-down part moves 8 px right.
        const int extra = kSmallLabelLeft + bitmap_size_small.GetWidth() + text + kLabelMargin
                          - normal_region->GetWidth();
        if (extra > 0) {
            // The arrow of a drop-down part stays on the right.
            button_size->SetWidth(button_size->GetWidth() + extra);
            normal_region->SetWidth(normal_region->GetWidth() + extra);
            dropdown_region->Offset(extra, 0);
        }
        break;
    }
    default:
        break;
    }
    return true;
}

wxRect wxRibbonMetroArtProvider::largeButtonLabel(wxDC& dc, const wxRect& rect, const wxString& label, int textFloor)
{
    // Draws the label and returns the rectangle it covers. textFloor is the highest y the text may
    // start at, so it never climbs into the picture.
    const LargeLabel lines = splitLargeLabel(dc, label);
    const wxSize a = dc.GetTextExtent(lines.first);
    if (lines.second.empty()) {
        // One line sits 4 px above the bottom edge, or lower when that would reach above
        // textFloor.
        const wxPoint at(rect.x + (rect.width - a.x) / 2, std::max(rect.y + rect.height - a.y - 4, textFloor));
        dc.DrawText(lines.first, at);
        return wxRect(at, a);
    }
    const wxSize b = dc.GetTextExtent(lines.second);
    // Two lines stacked share a top 2 px above the bottom edge, with the same floor, and each line
    // is centred on its own.
    const int top = std::max(rect.y + rect.height - (a.y + b.y) - 2, textFloor);
    const wxPoint firstAt(rect.x + (rect.width - a.x) / 2, top);
    const wxPoint secondAt(rect.x + (rect.width - b.x) / 2, top + a.y);
    dc.DrawText(lines.first, firstAt);
    dc.DrawText(lines.second, secondAt);
    return wxRect(firstAt, a).Union(wxRect(secondAt, b));
}

wxCoord wxRibbonMetroArtProvider::GetButtonBarButtonTextWidth(wxDC& dc, const wxString& label, wxRibbonButtonKind kind,
                                                              wxRibbonButtonBarButtonState size)
{
    // Measured on the shaped label, so the width matches what DrawButtonBarButton draws.
    return wxRibbonMSWArtProvider::GetButtonBarButtonTextWidth(dc, talRibbonLabel(label), kind, size);
}

void wxRibbonMetroArtProvider::DrawButtonBarButton(wxDC& dc, wxWindow* wnd, const wxRect& rect, wxRibbonButtonKind,
                                                   long state, const wxString& fullLabel,
                                                   const wxBitmap& bitmap_large, const wxBitmap& bitmap_small)
{
    const wxString label = talRibbonLabel(fullLabel);
    // The state background goes down first, so the picture and label are drawn over it.
    drawStateBackground(dc, rect, state & wxRIBBON_BUTTONBAR_BUTTON_ACTIVE_MASK,
                        state & wxRIBBON_BUTTONBAR_BUTTON_HOVER_MASK);
    dc.SetFont(m_button_bar_label_font);
    dc.SetTextForeground(m_button_bar_label_colour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    wxRect drawn;
    if ((state & wxRIBBON_BUTTONBAR_BUTTON_SIZE_MASK) == wxRIBBON_BUTTONBAR_BUTTON_LARGE && bitmap_large.IsOk()) {
        // The button's height holds the picture and two lines of the label, with 4 pixels to share.
        dc.DrawBitmap(bitmap_large, rect.x + (rect.width - bitmap_large.GetWidth()) / 2, rect.y + 2, true);
        // The floor is 1 px below the picture, which starts 2 px below the top.
        drawn = largeButtonLabel(dc, rect, label, rect.y + 2 + bitmap_large.GetHeight() + 1);
    } else if (bitmap_small.IsOk()) {
        // The small picture sits 4 px in, centred vertically; only a medium button adds a label
        // beside it.
        dc.DrawBitmap(bitmap_small, rect.x + kSmallPictureLeft, rect.y + (rect.height - bitmap_small.GetHeight()) / 2,
                      true);
        if ((state & wxRIBBON_BUTTONBAR_BUTTON_SIZE_MASK) == wxRIBBON_BUTTONBAR_BUTTON_MEDIUM) {
            const wxSize text = dc.GetTextExtent(label);
            const wxPoint at(rect.x + kSmallLabelLeft + bitmap_small.GetWidth(), rect.y + (rect.height - text.y) / 2);
            dc.DrawText(label, at);
            drawn = wxRect(at, text);
        }
    }
    // drawn stays empty when no label was drawn, and then the hook is not called.
    if (labelDrawnHook && !drawn.IsEmpty())
        labelDrawnHook(wnd, label, rect, drawn);
}

void wxRibbonMetroArtProvider::DrawTool(wxDC& dc, wxWindow*, const wxRect& rect, const wxBitmap& bitmap,
                                        wxRibbonButtonKind kind, long state)
{
    drawStateBackground(dc, rect, state & wxRIBBON_TOOLBAR_TOOL_ACTIVE_MASK, state & wxRIBBON_TOOLBAR_TOOL_HOVER_MASK);
    int width = rect.width;
    // A drop-down tool gives its rightmost 8 px to the arrow, centred 4 px inside them, and the
    // picture is centred in the width that is left.
    if (kind & wxRIBBON_BUTTON_DROPDOWN) {
        width -= 8;
        DrawDropdownArrow(dc, rect.x + width + 4, rect.y + rect.height / 2, m_tool_face_colour);
    }
    if (bitmap.IsOk())
        dc.DrawBitmap(bitmap, rect.x + (width - bitmap.GetWidth()) / 2, rect.y + (rect.height - bitmap.GetHeight()) / 2,
                      true);
}
