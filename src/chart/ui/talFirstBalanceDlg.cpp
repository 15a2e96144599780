/*
 * Edits the opening balance as a list of accounts with debit and credit cells, backed by a
 * talOpeningSheet that holds the rows, amounts and totals. load reads the host's balance, walks
 * the chart to fill sheet and list row for row, and records the loaded rows for Cancel to compare
 * against. Edits pass through beginEdit and endEdit to the sheet, and each redraws the row's
 * amount cells and the totals from it. A key typed on a row opens an amount cell already holding
 * that key, through GTK signals. save checks balance and date before handing the sheet's lines to
 * the host.
 */
#include "chart/ui/talFirstBalanceDlg.h"

#include <algorithm>

#include <gtk/gtk.h>

#include <wx/bannerwindow.h>
#include <wx/dataview.h>
#include <wx/display.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/xml/xml.h>

#include "chart/talChartFile.h"
#include "chart/talChartHost.h"
#include "chart/talOpeningBalance.h"
#include "chart/ui/talFirstBalanceValidator.h"
#include "core/talAmountFormat.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "core/ui/talDatePickerCtrl.h"
#include "core/ui/talDialogBanner.h"
#include "core/ui/talDialogFit.h"
#include "document/talModelRules.h"

// The list is the dialog's only data view, so every data-view event from any id is taken to come
// from it.
wxBEGIN_EVENT_TABLE(talFirstBalanceDlg, wxDialog)
    EVT_DATAVIEW_ITEM_START_EDITING(wxID_ANY, talFirstBalanceDlg::onEditSolde)
    EVT_DATAVIEW_ITEM_EDITING_DONE(wxID_ANY, talFirstBalanceDlg::onEndEditSolde)
    EVT_DATAVIEW_ITEM_VALUE_CHANGED(wxID_ANY, talFirstBalanceDlg::onValueChanged)
    // Annuler, Échap and the close box all come here.
    EVT_BUTTON(wxID_CANCEL, talFirstBalanceDlg::onCancel)
    EVT_CHAR_HOOK(talFirstBalanceDlg::onCharHook)
wxEND_EVENT_TABLE()

namespace {

// Selecting the empty region at the end clears the entry's full selection. Position -1 then puts
// the caret after the last character.
void caretAtEnd(GtkWidget* entry, gpointer)
{
    gtk_editable_select_region(GTK_EDITABLE(entry), -1, -1);
    gtk_editable_set_position(GTK_EDITABLE(entry), -1);
}

// An amount cell's editor opens with the key typed on the cell, the caret after it.
void amountEditingStarted(GtkCellRenderer*, GtkCellEditable* editable, gchar*, gpointer dialog)
{
    // takeTypedStart also empties the stored key, so an editor opened later by mouse or Enter
    // starts with the cell's own text.
    const wxString typed = static_cast<talFirstBalanceDlg*>(dialog)->takeTypedStart();
    // When no key is stored, or the editor is not a text entry, GTK's own editing start is left as
    // it is.
    if (typed.empty() || !GTK_IS_ENTRY(editable))
        return;
    gtk_entry_set_text(GTK_ENTRY(editable), typed.utf8_str());
    // The entry selects its whole text as it takes the keyboard: the caret goes
    // after the key once it has it, so the next keys follow it.
    g_signal_connect_after(editable, "grab-focus", G_CALLBACK(caretAtEnd), nullptr);
    // The caret is also placed now, before the entry takes the keyboard.
    gtk_editable_set_position(GTK_EDITABLE(editable), -1);
}

}  // namespace

talFirstBalanceDlg::talFirstBalanceDlg(wxWindow* parent, talChartHost& host, bool forecast)
    : wxDialog(parent, wxID_ANY, talXTranslate("First balance editing"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_host(host), m_forecast(forecast)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(talMakeDialogBanner(this, talXTranslate("This balance is the starting point of your accounting."),
                                   talXTranslate("Please edit it carefully.")),
               0, wxEXPAND);

    // Single selection, because onCharHook acts on the one selected row.
    m_list = new wxDataViewListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxDV_HORIZ_RULES | wxDV_VERT_RULES | wxDV_ROW_LINES | wxDV_SINGLE);
    // Number and title are inert. Only the two amount columns take edits, and beginEdit and
    // endEdit check this again.
    m_list->AppendTextColumn(talXTranslate("Number"), wxDATAVIEW_CELL_INERT, FromDIP(80), wxALIGN_LEFT, 0);
    m_list->AppendTextColumn(talXTranslate("Title"), wxDATAVIEW_CELL_INERT, FromDIP(300), wxALIGN_LEFT,
                             wxDATAVIEW_COL_RESIZABLE);
    m_list->AppendTextColumn(talXTranslate("Debit balance"), wxDATAVIEW_CELL_EDITABLE, FromDIP(110), wxALIGN_RIGHT, 0);
    m_list->AppendTextColumn(talXTranslate("Credit balance"), wxDATAVIEW_CELL_EDITABLE, FromDIP(110), wxALIGN_RIGHT,
                             0);
    m_list->SetMinSize(FromDIP(wxSize(680, 250)));
    // Keys typed on the list edit the amounts: the list does not search its rows.
    gtk_tree_view_set_enable_search(GTK_TREE_VIEW(m_list->GtkGetTreeView()), FALSE);
    // The hook runs after GTK starts editing on either amount renderer. It receives this dialog so
    // it can take the typed key.
    for (unsigned column : {talOpeningSheet::DEBIT, talOpeningSheet::CREDIT})
        g_signal_connect_after(m_list->GetColumn(column)->GetRenderer()->GetGtkHandle(), "editing-started",
                               G_CALLBACK(amountEditingStarted), this);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 10);
    // The balances the book holds on accounts the list does not show.
    m_keptNote = new wxStaticText(this, wxID_ANY, wxString());
    sizer->Add(m_keptNote, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, talXTranslate("Trial balance date"));
    // The date starts as today until load replaces it with the stored balance date, when there is
    // one.
    m_date = new talDatePickerCtrl(box->GetStaticBox(), wxID_ANY, talToday());
    m_totalDebit = new wxStaticText(box->GetStaticBox(), wxID_ANY, talXTranslate("Total debit:"), wxDefaultPosition,
                                    wxDefaultSize, wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_totalCredit = new wxStaticText(box->GetStaticBox(), wxID_ANY, talXTranslate("Total credit:"),
                                     wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    // A fixed minimum width with wxST_NO_AUTORESIZE keeps each total's label from resizing as its
    // amount changes.
    m_totalDebit->SetMinSize(wxSize(FromDIP(110), -1));
    m_totalCredit->SetMinSize(wxSize(FromDIP(110), -1));
    box->Add(m_date, 0, wxALIGN_CENTER_VERTICAL);
    box->AddStretchSpacer();
    box->Add(m_totalDebit, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    box->Add(m_totalCredit, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    sizer->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(sizer);

    // load must come before fitColumns, because fitColumns measures the sheet's rows. The dialog
    // is fitted to the screen only after the columns have their widths.
    load();
    fitColumns();
    m_list->SetValidator(talFirstBalanceValidator());
    talFitDialogOnScreen(*this);
}

void talFirstBalanceDlg::fitColumns()
{
    // Each column as wide as its heading and its widest text (an amount column
    // at least for a billion with its decimals), the titles within half the screen.
    const wxRect screen = wxDisplay(this).GetClientArea();
    const int padding = FromDIP(24);
    // A billion printed with the book's decimals sets the least width of the amount columns, so
    // typical amounts fit without widening them.
    const wxString billion = talPrintDouble(1000000000.0, talPrecisionDecimale);
    int total = 0;
    for (unsigned column = 0; column < m_list->GetColumnCount(); ++column) {
        int width = m_list->GetTextExtent(m_list->GetColumn(column)->GetTitle()).x;
        // Columns 2 and 3 are the debit and credit amounts.
        if (column >= 2)
            width = std::max(width, m_list->GetTextExtent(billion).x);
        for (const talOpeningSheet::Row& row : m_sheet.rows()) {
            // Column 0 is the number, 1 the title, 2 the debit, and any other column the credit.
            const wxString& text = column == 0 ? row.number : column == 1 ? row.title : column == 2 ? row.debit : row.credit;
            width = std::max(width, m_list->GetTextExtent(text).x);
        }
        width += padding;
        if (column == 1)
            width = std::min(width, screen.width / 2);
        m_list->GetColumn(column)->SetWidth(width);
        total += width;
    }
    // Every row shown, up to twenty, below the headings. A row's height from
    // its text: the table has no row areas before it is on the screen.
    const int rowHeight = m_list->GetCharHeight() + FromDIP(8);
    // Between 8 and 20 rows are shown: 3 accounts still get room for 8, and 50 are cut to 20.
    const int rows = std::min(std::max(m_list->GetItemCount(), 8), 20);
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + FromDIP(8);
    // The width is the columns plus a scrollbar, no less than 680 DIP and no more than nine tenths
    // of the screen. The height is capped at three fifths of the screen. For example, 8 rows of 20
    // pixels plus two give 200 pixels.
    m_list->SetMinSize(wxSize(std::min(std::max(total + scrollBar, FromDIP(680)), screen.width * 9 / 10),
                              std::min((rows + 2) * rowHeight, screen.height * 3 / 5)));
}

void talFirstBalanceDlg::load()
{
    wxDateTime date;
    // The stored balances go into m_debit and m_credit. An invalid stored date leaves the picker
    // on today.
    m_host.readOpeningBalance(m_forecast, m_debit, m_credit, date);
    // Sheet and list are emptied together so their row indexes stay equal. showRow and the edit
    // handlers use one index for both.
    m_sheet.clear();
    m_list->DeleteAllItems();
    // The chart walk adds a row per listed account. keepUnlisted then sets aside the stored
    // balances on accounts that got no row.
    parcourtPrefixe(m_host.getAccountPlan());
    m_sheet.keepUnlisted(m_debit, m_credit);
    showKept();
    if (date.IsValid())
        m_date->SetValue(date);
    // Keeps the rows as loaded, for hasTypedAmounts to compare against on Cancel.
    m_loaded = m_sheet.rows();
    showTotals();
}

void talFirstBalanceDlg::showKept()
{
    const std::vector<talOpeningSheet::Kept>& kept = m_sheet.kept();
    wxString text;
    // With nothing kept, the text stays empty and the note is hidden.
    if (!kept.empty()) {
        text = wxString::FromUTF8("Soldes que la liste ne montre pas (comptes qui ont des sous-comptes ou absents du "
                                  "plan) : ils sont comptés dans les totaux et gardés tels quels.");
        talChartIndex chart(m_host.getAccountPlan());
        // At most ten kept balances are listed. For example, 13 kept balances show ten lines, then
        // "… et 3 autre(s).".
        const std::size_t shown = 10;
        for (std::size_t i = 0; i < kept.size() && i < shown; ++i) {
            // The account is looked up by number in an index of the chart. A miss is shown as
            // absent from the chart.
            const wxXmlNode* account = chart.find(kept[i].number);
            text << "\n  " << kept[i].number << " ("
                 << (account ? account->GetAttribute("nom", wxString()) : wxString::FromUTF8("absent du plan"))
                 << ") : " << (kept[i].debit ? wxString::FromUTF8("débit ") : wxString::FromUTF8("crédit "))
                 << talPrintDouble(talReadAmount(kept[i].amount));
        }
        if (kept.size() > shown)
            text << wxString::Format(wxString::FromUTF8("\n  … et %zu autre(s)."), kept.size() - shown);
    }
    m_keptNote->SetLabel(text);
    m_keptNote->Show(!text.empty());
    // The layout is redone because the note may have appeared or vanished.
    Layout();
}

bool talFirstBalanceDlg::hasTypedAmounts() const
{
    const std::vector<talOpeningSheet::Row>& rows = m_sheet.rows();
    // A different row count counts as typed. Otherwise, any debit or credit text that differs from
    // its loaded value does.
    if (rows.size() != m_loaded.size())
        return true;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].debit != m_loaded[i].debit || rows[i].credit != m_loaded[i].credit)
            return true;
    return false;
}

wxString talFirstBalanceDlg::takeTypedStart()
{
    // The swap hands over the key and empties the member in one step, so only one editor ever
    // receives the key.
    wxString typed;
    typed.swap(m_typedStart);
    return typed;
}

void talFirstBalanceDlg::onCancel(wxCommandEvent& event)
{
    // The question is asked only when amounts differ from the loaded ones. Answering No returns
    // without skipping, so the dialog stays open.
    if (hasTypedAmounts()
        && wxMessageBox(wxString::FromUTF8("Les soldes saisis seront perdus.\n"
                                           "Abandonner la saisie de la balance d'ouverture\u00A0?"),
                        wxString::FromUTF8("Abandonner la saisie"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this)
               != wxYES)
        return;
    // Skipping lets wxDialog's own Cancel handling close the dialog.
    event.Skip();
}

void talFirstBalanceDlg::onCharHook(wxKeyEvent& event)
{
    const wxChar typed = event.GetUnicodeKey();
    // These keys can begin an amount: digits, both signs, and both decimal marks.
    const bool startsAmount = typed != WXK_NONE && (wxIsdigit(typed) || typed == '-' || typed == '+' || typed == ','
                                                    || typed == '.');
    const int row = m_list->GetSelectedRow();
    // The list itself has the keyboard (a cell's editor holds it while it edits).
    const bool onList = gtk_widget_has_focus(m_list->GtkGetTreeView());
    // With Ctrl, Alt or Meta held, the key goes on as a shortcut.
    const bool shifted = event.ControlDown() || event.AltDown() || event.MetaDown();
    // Any other key, no selected row, or focus away from the list (an open editor included) lets
    // the key pass through unchanged.
    if (!startsAmount || shifted || !onList || row == wxNOT_FOUND || m_list->GetItemCount() <= row) {
        event.Skip();
        return;
    }
    // The amount column the click went to, else the side the row holds (the debit when none).
    const wxDataViewColumn* current = m_list->GetCurrentColumn();
    // With no current column, NUMBER is used, and the next test turns it into a side.
    unsigned column = current ? current->GetModelColumn() : unsigned(talOpeningSheet::NUMBER);
    // For example, a row with an empty credit cell opens its debit, and a row holding a credit
    // amount opens its credit.
    if (column != talOpeningSheet::DEBIT && column != talOpeningSheet::CREDIT)
        column = m_sheet.cell(static_cast<std::size_t>(row), talOpeningSheet::CREDIT).empty()
                     ? unsigned(talOpeningSheet::DEBIT)
                     : unsigned(talOpeningSheet::CREDIT);
    // The key is stored only around EditItem, for the editing-started hook to take. Clearing it
    // afterwards means a key the hook did not take is never used by a later editor.
    m_typedStart = wxString(typed);
    m_list->EditItem(m_list->RowToItem(row), m_list->GetColumn(column));
    m_typedStart.clear();
}

void talFirstBalanceDlg::parcourtPrefixe(wxXmlNode* node)
{
    // The sheet's size is remembered so that only the rows this walk adds are appended to the
    // list.
    std::size_t row = m_sheet.size();
    m_sheet.parcourtPrefixe(node, m_debit, m_credit);
    for (; row < m_sheet.size(); ++row) {
        const talOpeningSheet::Row& added = m_sheet.rows()[row];
        wxVector<wxVariant> values;
        // The values follow the list's column order: number, title, debit, credit.
        values.push_back(added.number);
        values.push_back(added.title);
        values.push_back(added.debit);
        values.push_back(added.credit);
        m_list->AppendItem(values);
    }
}

void talFirstBalanceDlg::showTotals()
{
    m_totalDebit->SetLabel(talPrintDouble(m_sheet.totalDebit()));
    m_totalCredit->SetLabel(talPrintDouble(m_sheet.totalCredit()));
}

void talFirstBalanceDlg::showRow(unsigned row)
{
    for (unsigned column : {talOpeningSheet::DEBIT, talOpeningSheet::CREDIT}) {
        const wxString& text = m_sheet.cell(row, static_cast<talOpeningSheet::Column>(column));
        // Only cells whose text differs from the sheet's are rewritten.
        if (m_list->GetTextValue(row, column) != text)
            m_list->SetTextValue(text, row, column);
    }
}

void talFirstBalanceDlg::beginEdit(unsigned row, unsigned column)
{
    // Rows outside the sheet and the two text columns are ignored.
    if (row >= m_sheet.size() || (column != talOpeningSheet::DEBIT && column != talOpeningSheet::CREDIT))
        return;
    // The row and totals are redrawn from the sheet after it starts the edit.
    m_sheet.startEdit(row, static_cast<talOpeningSheet::Column>(column));
    showRow(row);
    showTotals();
}

bool talFirstBalanceDlg::endEdit(unsigned row, unsigned column, const wxString& text)
{
    if (row >= m_sheet.size() || (column != talOpeningSheet::DEBIT && column != talOpeningSheet::CREDIT))
        return false;
    wxString message;
    // A refused amount is logged with the sheet's message. Either way, the cell and totals then
    // show what the sheet holds.
    const bool accepted = m_sheet.setAmount(row, static_cast<talOpeningSheet::Column>(column), text, message);
    if (!accepted)
        wxLogMessage("%s", message);
    showRow(row);
    showTotals();
    return accepted;
}

void talFirstBalanceDlg::onEditSolde(wxDataViewEvent& event)
{
    const int row = m_list->ItemToRow(event.GetItem());
    if (row != wxNOT_FOUND)
        beginEdit(static_cast<unsigned>(row), static_cast<unsigned>(event.GetColumn()));
}

void talFirstBalanceDlg::onEndEditSolde(wxDataViewEvent& event)
{
    const int row = m_list->ItemToRow(event.GetItem());
    // A cancelled edit leaves the sheet untouched.
    if (row == wxNOT_FOUND || event.IsEditCancelled())
        return;
    const unsigned column = static_cast<unsigned>(event.GetColumn());
    if (!endEdit(static_cast<unsigned>(row), column, event.GetValue().GetString())) {
        // The editor's text must not reach the cell; the cell shows the sheet, left empty.
        event.Veto();
        // The redraw runs after the event, once the control has finished with the vetoed edit.
        CallAfter([this, row] { showRow(static_cast<unsigned>(row)); });
    }
}

void talFirstBalanceDlg::onValueChanged(wxDataViewEvent& /*event*/)
{
    // Any change to a cell's value refreshes the totals from the sheet.
    showTotals();
}

bool talFirstBalanceDlg::save()
{
    // When the sheet is unbalanced, it warns, stores nothing and returns true, so
    // talEditFirstBalance does not show the dialog again.
    if (!isEquilibre()) {
        wxLogWarning("%s", talXTranslate("The sheet is not balanced."));
        return true;
    }
    // The side follows the interface name, as in talClicImportBalance.
    const bool forecast = talCurrentUI != "davove-gene";
    // save returns false when talMayMoveOpeningBalance refuses the date, and the caller then shows
    // the dialog again with the sheet as typed.
    if (!talMayMoveOpeningBalance(m_host, m_date->GetValue(), forecast))
        return false;
    // The sheet's lines are stored with the date chosen in the picker.
    m_host.saveBalance(m_sheet.lines(), m_date->GetValue(), forecast);
    return true;
}
