/*
 * Builds a resizable dialog with an information icon beside a read-only, word-wrapped text box and
 * an OK button. The box's minimum size comes from the text: its widest line and its number of
 * lines, each bounded by two thirds of the screen. talFitDialogOnScreen then fits and centres the
 * dialog, and the focus goes to OK.
 */
#include "core/ui/talSummaryDialog.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include "core/ui/talDialogFit.h"

talSummaryDialog::talSummaryDialog(wxWindow* parent, const wxString& caption, const wxString& text)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_text(text)
{
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)), 0,
             wxALL, 10);
    auto* box = new wxTextCtrl(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                               wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP | wxBORDER_NONE);
    // The box takes the dialog's background colour, so it looks like part of the dialog.
    box->SetBackgroundColour(GetBackgroundColour());
    // As large as its text, within two thirds of the screen: the rest scrolls.
    const wxRect screen = wxDisplay(parent ? static_cast<wxWindow*>(parent) : this).GetClientArea();
    int width = 0;
    int lines = 0;
    // wxTOKEN_RET_EMPTY_ALL keeps empty lines, so blank lines count toward the height.
    wxStringTokenizer each(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (each.HasMoreTokens()) {
        width = std::max(width, box->GetTextExtent(each.GetNextToken()).x);
        ++lines;
    }
    const int line = box->GetCharHeight() + 2;
    // The width gets 40 px of margin and is at least 300 px. The height gets 16 px and is at least
    // three lines: for example, 10 lines of 17 + 2 px give 206 px.
    box->SetMinSize(wxSize(std::clamp(width + 40, 300, screen.width * 2 / 3),
                           std::clamp(lines * line + 16, 3 * line, screen.height * 2 / 3)));
    top->Add(box, 1, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 10);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(top, 1, wxEXPAND);
    outer->Add(CreateButtonSizer(wxOK), 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizer(outer);
    talFitDialogOnScreen(*this);
    FindWindow(wxID_OK)->SetFocus();
}
