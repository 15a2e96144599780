/*
 * Shows what talJrnPage::checkJournal found: a summary line, one list row per finding, and the
 * selected finding's full text below the list. check reruns the page's check, refills the list,
 * sizes its columns and reselects a row. showSelected keeps the detail text and the two buttons in
 * step with the selection. List row i always mirrors m_result.findings[i]. Both button handlers
 * act through the page and then call check again with the old row, so the selection stays close to
 * where it was.
 */
#include "journal/ui/talJournalCheckDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/ui/talDialogFit.h"
#include "journal/talJrnPage.h"

namespace {

// The values follow the order in which the constructor appends the columns; columnCount bounds the
// loops over them.
enum Column { dateColumn, pieceColumn, descriptionColumn, problemsColumn, columnCount };

}  // namespace

talJournalCheckDialog::talJournalCheckDialog(wxWindow* parent, talJrnPage& page)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Contrôle du journal"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_page(page)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_summary = new wxStaticText(this, wxID_ANY, wxString());
    sizer->Add(m_summary, 0, wxEXPAND | wxALL, FromDIP(10));
    m_list = new wxListCtrl(this, ID_LIST, wxDefaultPosition, FromDIP(wxSize(640, 240)),
                            wxLC_REPORT | wxLC_SINGLE_SEL);
    m_list->AppendColumn("Date");
    m_list->AppendColumn(wxString::FromUTF8("Pièce"));
    m_list->AppendColumn(wxString::FromUTF8("Libellé"));
    m_list->AppendColumn(wxString::FromUTF8("À corriger"));
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    // The selected row whole, however wide: the text wraps.
    m_detail = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, FromDIP(wxSize(640, 72)),
                              wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
    sizer->Add(m_detail, 0, wxEXPAND | wxALL, FromDIP(10));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_redate = new wxButton(this, ID_REDATE, wxString::FromUTF8("Redater…"));
    m_delete = new wxButton(this, ID_DELETE, wxString::FromUTF8("Supprimer…"));
    buttons->Add(m_redate, 0, wxRIGHT, FromDIP(10));
    buttons->Add(m_delete, 0);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("Fermer")), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
    SetEscapeId(wxID_CANCEL);
    SetSizer(sizer);

    // Selecting and deselecting both refresh, so the detail empties and the buttons disable when
    // nothing is selected.
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { showSelected(); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { showSelected(); });
    Bind(wxEVT_BUTTON, &talJournalCheckDialog::onRedate, this, ID_REDATE);
    Bind(wxEVT_BUTTON, &talJournalCheckDialog::onDelete, this, ID_DELETE);

    // Row 0 selects the first finding, if there is one; the column widths measured just below
    // depend on this first fill.
    check(0);
    // As wide as the list's columns, within the screen (the list scrolls beyond).
    int width = 0;
    for (int column = 0; column < columnCount; ++column)
        width += m_list->GetColumnWidth(column);
    // The autosized widths plus 24 DIP, never below 640 DIP. For example, columns of 200, 100, 300
    // and 250 give a minimum width of 874 DIP.
    m_list->SetMinSize(wxSize(std::max(width + FromDIP(24), FromDIP(640)), FromDIP(240)));
    talFitDialogOnScreen(*this);
}

long talJournalCheckDialog::selectedRow() const
{
    // Searching from -1 scans from the top; with single selection, the first selected item is the
    // only one.
    return m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void talJournalCheckDialog::check(long row)
{
    m_result = m_page.checkJournal();
    m_summary->SetLabel(talJournalCheckSummary(m_result));
    // Every row is rebuilt, so row indices match the new findings even when the count changed.
    m_list->DeleteAllItems();
    long index = 0;
    for (const talJournalFinding& finding : m_result.findings) {
        m_list->InsertItem(index, talJournalFindingDate(finding));
        m_list->SetItem(index, pieceColumn, finding.reference);
        m_list->SetItem(index, descriptionColumn, finding.description);
        m_list->SetItem(index, problemsColumn, talJournalFindingProblems(finding));
        ++index;
    }
    for (int column = 0; column < columnCount; ++column) {
        // The wider of the title and the longest text.
        m_list->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
        const int header = m_list->GetColumnWidth(column);
        if (index > 0) {
            m_list->SetColumnWidth(column, wxLIST_AUTOSIZE);
            if (m_list->GetColumnWidth(column) < header)
                m_list->SetColumnWidth(column, header);
        }
    }
    if (index > 0) {
        // The old row is clamped into range. For example, row 5 with 3 findings now selects row 2,
        // and -1 selects row 0.
        const long selected = std::min(std::max(row, 0L), index - 1);
        m_list->SetItemState(selected, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_list->EnsureVisible(selected);
    }
    // This also runs on an empty list, which clears the detail and disables both buttons.
    showSelected();
}

void talJournalCheckDialog::showSelected()
{
    const long row = selectedRow();
    // A row of -1, or one past the findings, shows an empty detail.
    const bool found = row >= 0 && static_cast<std::size_t>(row) < m_result.findings.size();
    m_detail->ChangeValue(found ? talJournalFindingText(m_result.findings[static_cast<std::size_t>(row)])
                                : wxString());
    // The buttons are enabled only when the selected finding is flagged outsideYears and carries
    // an entry.
    const bool reachable = entryOutsideTheYears() != nullptr;
    m_redate->Enable(reachable);
    m_delete->Enable(reachable);
}

talArticle* talJournalCheckDialog::entryOutsideTheYears() const
{
    const long row = selectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= m_result.findings.size())
        return nullptr;
    const talJournalFinding& finding = m_result.findings[static_cast<std::size_t>(row)];
    // A finding inside the years returns null even when it has an entry.
    return finding.outsideYears ? finding.entry : nullptr;
}

void talJournalCheckDialog::onRedate(wxCommandEvent&)
{
    talArticle* entry = entryOutsideTheYears();
    if (!entry)
        return;
    // The row is read before the edit, because check rebuilds the list afterwards.
    const long row = selectedRow();
    // The page's value-date edit: a date before the first day is refused, one
    // after the last year asked about.
    m_page.changeValueDate(*entry);
    // The check reruns whether or not the page changed the date, so the list reflects the page's
    // current state.
    check(row);
}

void talJournalCheckDialog::onDelete(wxCommandEvent&)
{
    talArticle* entry = entryOutsideTheYears();
    if (!entry)
        return;
    const long row = selectedRow();
    // A false result from the page (for example, its question declined) leaves the list and the
    // selection unchanged.
    if (m_page.deleteEntry(*entry))
        check(row);
}
