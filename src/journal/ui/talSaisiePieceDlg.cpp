/*
 * Builds and runs the voucher form: a header (journal, date, reference, description), a grid of
 * lines beside a list of usable accounts, a chart tree, the totals and OK/Cancel. Grid events keep
 * the lines consistent as they are typed: onCellChanging vets accounts and amounts before they are
 * stored, onCellChanged proposes the counterpart and moves the cursor, and
 * MettreAjourTotauxEtStyles recolours the totals. Each decision about the lines is made on a
 * talVoucher read afresh from the grid by readGrid, so the grid's texts are what the line rules
 * read. Activating an account removes its lines on request or adds lines through the host's amount
 * dialog. TransferDataFromWindow checks the header and date, then save stores the entry through
 * the host.
 */
#include "journal/ui/talSaisiePieceDlg.h"

#include <algorithm>

#include <wx/aui/auibook.h>
#include <wx/bannerwindow.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "chart/ui/talAccountData.h"
#include "chart/ui/talTreeCtrlBase.h"
#include "chart/ui/talTreeEvent.h"
#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "core/ui/talChoiceOfMany.h"
#include "core/ui/talDatePickerCtrl.h"
#include "core/ui/talDialogFit.h"
#include "core/ui/talWholeTextEditor.h"
#include "document/talChartOfAccounts.h"
#include "document/talJournalPage.h"
#include "document/talModelRules.h"
#include "document/talFiscalYears.h"
#include "document/ui/talAccountingDialogs.h"
#include "journal/ui/talEntryDialogHost.h"
#include "journal/ui/talEntryDialogParts.h"

namespace {

// Colour of balanced totals; kUnbalancedColour also marks an account the chart lacks in the
// wording cell.
const wxColour kBalancedColour(0, 128, 0);
const wxColour kUnbalancedColour(200, 0, 0);

}  // namespace

// CELL_CHANGING is handled here because it can still veto a value; the changed, select-cell and
// size handlers are bound in the constructor once the grid exists.
wxBEGIN_EVENT_TABLE(talSaisiePieceDlg, wxDialog)
    EVT_GRID_CELL_CHANGING(talSaisiePieceDlg::onCellChanging)
    EVT_LIST_ITEM_ACTIVATED(wxID_ANY, talSaisiePieceDlg::onCompteActivated)
    EVT_TREELIST_ITEM_ACTIVATED(wxID_ANY, talSaisiePieceDlg::onCompteActivated)
    // Annuler, Échap and the close box all come here.
    EVT_BUTTON(wxID_CANCEL, talSaisiePieceDlg::onCancel)
wxEND_EVENT_TABLE()

talSaisiePieceDlg::talSaisiePieceDlg(wxWindow* parent, talDocument* document, bool /*flag*/, talEntryDialogHost* host)
    : wxDialog(parent, wxID_ANY, talXTranslate("New journal entry"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_document(document),
      m_host(host)
{
    // A host made here is owned through m_ownHost and lives as long as the dialog; m_host points
    // at whichever host is in use.
    if (!m_host) {
        m_ownHost = talMakeEntryDialogHost(parent, document);
        m_host = m_ownHost.get();
    }
    // Read before buildLayout, which fills the usable-accounts list from m_usable.
    m_usable = usableAccounts();
    buildLayout();

    m_grid->Bind(wxEVT_SIZE, &talSaisiePieceDlg::onGridSize, this);
    m_grid->Bind(wxEVT_GRID_CELL_CHANGED, &talSaisiePieceDlg::onCellChanged, this);
    m_grid->Bind(wxEVT_GRID_SELECT_CELL, &talSaisiePieceDlg::onGridSelectCell, this);
    // Within the screen it opens on, « Valider » and the title bar included.
    talFitDialogOnScreen(*this);
    // SetValidator keeps a Clone of m_validator; the clone finds this form through the grid's
    // top-level parent.
    m_grid->SetValidator(m_validator);
}

talSaisiePieceDlg::~talSaisiePieceDlg() = default;

void talSaisiePieceDlg::buildLayout()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(talMakeDialogBanner(this, talXTranslate("Adding journal entries."),
                                   talXTranslate("Adding journal entries is a delicate operation. "
                                                 "Please fill the grid with big care.")),
               0, wxEXPAND);

    // Journal, date, reference and description.
    auto* basics = new wxStaticBoxSizer(wxHORIZONTAL, this, talXTranslate("Basic information:"));
    wxWindow* box = basics->GetStaticBox();
    // Without a host the journal choice is empty, so selectedJournal returns an empty name.
    const wxArrayString journals = m_host ? m_host->getJrnNameList(false) : wxArrayString();
    m_journalChoice = new talChoiceOfMany(box, wxID_ANY, journals);
    const int proposed = talVoucher::defaultJournal(journals, talUserLastJrn);
    // On -1 nothing is selected and the choice opens blank.
    if (proposed != -1)
        m_journalChoice->SetSelection(proposed);
    // The date proposed is built from the last date save stored and the user's start and limit
    // dates.
    m_dateCtrl = new talDatePickerCtrl(box, wxID_ANY,
                                       talVoucher::defaultDate(talUserLastDate, talUserStartDate, talUserLimitDate));
    m_referenceCtrl = new wxTextCtrl(box, wxID_ANY);
    m_referenceCtrl->SetHint(talXTranslate("Number voucher"));
    m_descriptionCtrl = new wxTextCtrl(box, wxID_ANY);
    m_descriptionCtrl->SetHint(talXTranslate("Description"));
    basics->Add(m_journalChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    basics->Add(m_dateCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    basics->Add(m_referenceCtrl, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    basics->Add(m_descriptionCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sizer->Add(basics, 0, wxEXPAND | wxALL, 10);

    // The grid beside the usable accounts, and the chart tree.
    auto* book = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(-1, 300)),
                                   wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_TAB_SPLIT | wxAUI_NB_SCROLL_BUTTONS);
    auto* splitter = new wxSplitterWindow(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3DSASH | wxSP_BORDER);
    m_grid = new wxGrid(splitter, wxID_ANY);
    // Ten rows to start; more are appended when the last row gets an account, in onCellChanging or
    // addActivatedLine.
    m_grid->CreateGrid(10, TAL_VOUCHER_COLUMNS, wxGrid::wxGridSelectCells);
    m_grid->SetColLabelValue(TAL_VOUCHER_ACCOUNT, talXTranslate("Accounts"));
    m_grid->SetColLabelValue(TAL_VOUCHER_WORDING, talXTranslate("Wordings"));
    m_grid->SetColLabelValue(TAL_VOUCHER_DEBIT, talXTranslate("Debit"));
    m_grid->SetColLabelValue(TAL_VOUCHER_CREDIT, talXTranslate("Credit"));
    m_grid->SetColSize(TAL_VOUCHER_WORDING, FromDIP(280));
    // The amounts have an editor of their own, which opens with the whole amount selected.
    auto* amounts = new wxGridCellAttr;
    amounts->SetEditor(new wxGridCellTextEditor);
    // One attribute serves both amount columns: each SetColAttr call takes over one reference, so
    // the count the attribute starts with is raised to two.
    amounts->IncRef();
    m_grid->SetColAttr(TAL_VOUCHER_DEBIT, amounts);
    m_grid->SetColAttr(TAL_VOUCHER_CREDIT, amounts);
    // Fires once, when an amount editor's control is first made; Skip lets the grid finish its own
    // handling.
    m_grid->Bind(wxEVT_GRID_EDITOR_CREATED, [](wxGridEditorCreatedEvent& event) {
        event.Skip();
        if (event.GetCol() == TAL_VOUCHER_DEBIT || event.GetCol() == TAL_VOUCHER_CREDIT)
            talSelectWholeText(event.GetControl()->GetHandle());
    });
    m_grid->Bind(wxEVT_GRID_EDITOR_SHOWN, [this](wxGridEvent& event) {
        event.Skip();
        if (event.GetCol() != TAL_VOUCHER_DEBIT && event.GetCol() != TAL_VOUCHER_CREDIT)
            return;
        // GetCellEditor hands back a new reference, released by the DecRef below.
        wxGridCellEditor* editor = m_grid->GetCellEditor(event.GetRow(), event.GetCol());
        // The first time, the field is made after this (wxEVT_GRID_EDITOR_CREATED).
        if (editor->IsCreated())
            talSelectWholeText(editor->GetControl()->GetHandle());
        editor->DecRef();
    });

    m_accountsList = new wxListCtrl(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    m_accountsList->InsertColumn(0, talXTranslate("Comptes utilisables"));
    for (std::size_t i = 0; i < m_usable.size(); ++i)
        m_accountsList->InsertItem(static_cast<long>(i), m_usable.listItem(i));
    m_accountsList->SetColumnWidth(0, wxLIST_AUTOSIZE);
    // The grid starts 600 DIP wide; with gravity 0.7 it takes 70% of any later change in the
    // splitter's width, the list the other 30%.
    splitter->SplitVertically(m_grid, m_accountsList, FromDIP(600));
    splitter->SetSashGravity(0.7);
    book->AddPage(splitter, talXTranslate("Grille de saisie"), true);

    m_treeList = new wxTreeListCtrl(book, wxID_ANY);
    m_treeList->AppendColumn(talXTranslate("Comptes"), wxCOL_WIDTH_AUTOSIZE, wxALIGN_LEFT, wxCOL_RESIZABLE);
    m_tree = std::make_unique<talTreeCtrlBase>(m_treeList);
    // Without a host the tree stays empty.
    if (m_host)
        m_host->createAccountsTree(m_tree.get());
    book->AddPage(m_treeList, talXTranslate("Plan comptable"));
    sizer->Add(book, 1, wxEXPAND | wxALL, 10);

    // Totals and buttons.
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->AddStretchSpacer(2);
    m_totalDebitLabel = new wxStaticText(this, wxID_ANY, talXTranslate("Total debit:"));
    m_totalCreditLabel = new wxStaticText(this, wxID_ANY, talXTranslate("Total credit:"));
    for (wxStaticText* label : {m_totalDebitLabel, m_totalCreditLabel}) {
        // Room for a total of 15 digits with the book's decimals and separators.
        const wxString widest = talVoucher::totalLabel(label == m_totalDebitLabel ? "Total debit:" : "Total credit:",
                                                       999999999999999.0);
        // The wider of 160 DIP and the widest total's text plus 8 DIP, so the labels keep their
        // width as the totals grow.
        label->SetMinSize(wxSize(std::max(FromDIP(160), label->GetTextExtent(widest).GetWidth() + FromDIP(8)), -1));
        bottom->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    }
    bottom->AddStretchSpacer(1);
    bottom->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(bottom, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizer(sizer);
}

talVoucher talSaisiePieceDlg::readGrid() const
{
    // Every row is copied, empty ones included, so row indexes in talVoucher match the grid's.
    talVoucher::Rows rows(static_cast<std::size_t>(m_grid->GetNumberRows()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < TAL_VOUCHER_COLUMNS; ++c)
            rows[r].cell(c) = m_grid->GetCellValue(static_cast<int>(r), c);
    return talVoucher(std::move(rows));
}

wxString talSaisiePieceDlg::accountTitle(const wxString& account)
{
    // Without a host a null chart is passed.
    return talChartOfAccounts::retrieveName2(m_host ? m_host->getAccountPlan() : nullptr, account, 0);
}

talVoucherAccounts talSaisiePieceDlg::usableAccounts()
{
    wxArrayString numbers;
    wxArrayString titles;
    talChartOfAccounts::parcourtPrefixe(m_host ? m_host->getAccountPlan() : nullptr, numbers, titles);
    return talVoucherAccounts(numbers, titles);
}

wxString talSaisiePieceDlg::selectedJournal() const
{
    // wxNOT_FOUND when nothing is selected, giving an empty name.
    const int selected = m_journalChoice->GetSelection();
    return selected == wxNOT_FOUND ? wxString() : m_journalChoice->GetString(selected);
}

void talSaisiePieceDlg::appendRow()
{
    m_grid->AppendRows(1);
}

// Runs before the typed text is stored: a Veto leaves the cell as it was.
void talSaisiePieceDlg::onCellChanging(wxGridEvent& event)
{
    const int row = event.GetRow();
    const int col = event.GetCol();
    const wxString text = event.GetString();
    // Clearing a cell is let through with no other effect: no wording, no new row, no emptied
    // amount.
    if (text.empty())
        return;
    if (col == TAL_VOUCHER_ACCOUNT) {
        const wxString refusal = m_usable.groupRefusal(text);
        if (!refusal.empty()) {
            event.Veto();
            // The warning waits until the event has returned, so the grid finishes refusing the
            // edit before the modal box opens.
            CallAfter([this, refusal] {
                wxMessageBox(refusal, wxString::FromUTF8("Compte de regroupement"), wxOK | wxICON_WARNING, this);
            });
            return;
        }
        // An account the chart lacks is said where it is typed, not shown under
        // the title of the account it begins like (« Valider » still refuses it).
        const wxString absent = m_usable.absenceNote(text);
        // The wording shows the absence note in red, or the chart title in the default colour,
        // which also undoes a red note left by an earlier account in this row.
        m_grid->SetCellValue(row, TAL_VOUCHER_WORDING, absent.empty() ? accountTitle(text) : absent);
        m_grid->SetCellTextColour(row, TAL_VOUCHER_WORDING, absent.empty() ? m_grid->GetDefaultCellTextColour()
                                                                           : kUnbalancedColour);
        // Giving the last row an account empties that row's amounts and appends a free row below,
        // its wording set to Total.
        if (row == m_grid->GetNumberRows() - 1) {
            m_grid->SetCellValue(row, TAL_VOUCHER_DEBIT, wxString());
            m_grid->SetCellValue(row, TAL_VOUCHER_CREDIT, wxString());
            appendRow();
            m_grid->SetCellValue(row + 1, TAL_VOUCHER_WORDING, "Total");
            m_grid->MakeCellVisible(row + 1, TAL_VOUCHER_ACCOUNT);
        }
    } else if (col == TAL_VOUCHER_DEBIT || col == TAL_VOUCHER_CREDIT) {
        // An amount talVoucher refuses is vetoed and told through the log.
        const wxString refusal = talVoucher::amountRefusal(text);
        if (!refusal.empty()) {
            event.Veto();
            wxLogMessage("%s", refusal);
            return;
        }
        // A line holds one side only: typing a debit empties that row's credit, and the reverse.
        m_grid->SetCellValue(row, col == TAL_VOUCHER_DEBIT ? TAL_VOUCHER_CREDIT : TAL_VOUCHER_DEBIT, wxString());
    }
}

void talSaisiePieceDlg::onCellChanged(wxGridEvent& event)
{
    // Skip keeps the grid's own handling of the change.
    event.Skip();
    const int row = event.GetRow();
    const int col = event.GetCol();
    // The steps are deferred so they follow the grid's own reaction to the edit.
    if (col == TAL_VOUCHER_ACCOUNT) {
        // Read now, after the account is stored, and captured by value, so the deferred step works
        // from the grid as it was at this edit.
        const talVoucherProposal proposal = readGrid().proposeCounterpart();
        m_grid->CallAfter([this, row, proposal] {
            m_grid->SetGridCursor(row, proposal.column);
            // A positive amount is written in the proposed column and selected, so typing replaces
            // it; otherwise only the cursor moves.
            if (proposal.amount > 0) {
                m_grid->SetCellValue(row, proposal.column, talVoucher::proposalText(proposal.amount));
                m_grid->SelectBlock(row, proposal.column, row, proposal.column);
            }
            MettreAjourTotauxEtStyles();
        });
    } else if (col == TAL_VOUCHER_DEBIT || col == TAL_VOUCHER_CREDIT) {
        MettreAjourTotauxEtStyles();
        // After an amount the cursor goes to the next row's account; on the last row it stays.
        if (row + 1 < m_grid->GetNumberRows())
            m_grid->CallAfter([this, row] { m_grid->SetGridCursor(row + 1, TAL_VOUCHER_ACCOUNT); });
    }
}

void talSaisiePieceDlg::onGridSelectCell(wxGridEvent& event)
{
    event.Skip();
    const int row = event.GetRow();
    // Negative rows are skipped; shouldMoveToAccount decides from the grid's texts whether the
    // chosen cell gives way to the row's account cell.
    if (row >= 0 && readGrid().shouldMoveToAccount(static_cast<std::size_t>(row), event.GetCol()))
        m_grid->CallAfter([this, row] { m_grid->SetGridCursor(row, TAL_VOUCHER_ACCOUNT); });
}

void talSaisiePieceDlg::onGridSize(wxSizeEvent& event)
{
    event.Skip();
    // Widths are set only when the grid has more than three columns.
    if (m_grid->GetNumberCols() <= 3)
        return;
    const int account = FromDIP(100);
    const int amount = FromDIP(120);
    m_grid->SetColSize(TAL_VOUCHER_ACCOUNT, account);
    m_grid->SetColSize(TAL_VOUCHER_DEBIT, amount);
    m_grid->SetColSize(TAL_VOUCHER_CREDIT, amount);
    // The wording takes what is left. Example at scale 1: client 800 wide, row labels 80, gives
    // 800 - 80 - 100 - 2 × 120 = 380.
    int wording = m_grid->GetClientSize().x - m_grid->GetRowLabelSize() - account - 2 * amount;
    // Below 150 the wording gets 280 instead: 600 - 80 - 340 = 180 stays, 500 - 80 - 340 = 80
    // becomes 280.
    if (wording < FromDIP(150))
        wording = FromDIP(280);
    m_grid->SetColSize(TAL_VOUCHER_WORDING, wording);
}

bool talSaisiePieceDlg::MettreAjourTotauxEtStyles()
{
    const talVoucher voucher = readGrid();
    // Kept in members for getTotalDebit and getTotalCredit.
    m_totalDebit = voucher.totalDebit();
    m_totalCredit = voucher.totalCredit();
    m_totalDebitLabel->SetLabel(talVoucher::totalLabel("Total debit:", m_totalDebit));
    m_totalCreditLabel->SetLabel(talVoucher::totalLabel("Total credit:", m_totalCredit));
    const bool balanced = voucher.isBalanced();
    const wxColour& colour = balanced ? kBalancedColour : kUnbalancedColour;
    for (wxStaticText* label : {m_totalDebitLabel, m_totalCreditLabel}) {
        label->SetForegroundColour(colour);
        label->Refresh();
    }
    // Laid out again because the new label texts can change the labels' sizes.
    Layout();
    return balanced;
}

bool talSaisiePieceDlg::isEquilibre(wxString& reasons)
{
    // The chart may have changed since the form opened: its accounts are read again.
    return readGrid().isEquilibre(usableAccounts(), reasons);
}

void talSaisiePieceDlg::onCompteActivated(wxListEvent& event)
{
    // The list item's text carries the account number, which accountOfListItem takes out.
    onCompteActivated(talVoucherAccounts::accountOfListItem(m_accountsList->GetItemText(event.GetIndex())));
}

void talSaisiePieceDlg::onCompteActivated(wxTreeListEvent& event)
{
    // Wrapped so the chart tree's activation takes the talTreeEvent path.
    talTreeEvent shared(&event);
    onCompteActivated(shared);
}

void talSaisiePieceDlg::onCompteActivated(talTreeEvent& event)
{
    const talTreeItem item = event.getItem();
    // The tree's first item is never added as an account.
    if (item == m_tree->getFirstItem())
        return;
    auto* data = dynamic_cast<talAccountData*>(m_tree->getItemData(item).getPtr());
    if (!data) {
        wxLogError("Problem 3");
        return;
    }
    // An account of the chart that is not in m_usable is refused here, before any question or
    // dialog.
    if (!m_usable.isUsable(data->getNum())) {
        wxLogMessage("%s", talXTranslate("This account can't be used. Please check your input."));
        return;
    }
    onCompteActivated(data->getNum());
    event.skip();
}

void talSaisiePieceDlg::onCompteActivated(const wxString& account)
{
    // The account's lines are offered for removal first, top to bottom.
    bool handled = false;
    // row advances only when a row is kept; after a deletion the same index holds the next row.
    for (int row = 0; row < m_grid->GetNumberRows();) {
        if (m_grid->GetCellValue(row, TAL_VOUCHER_ACCOUNT) != account) {
            ++row;
            continue;
        }
        const wxString debit = m_grid->GetCellValue(row, TAL_VOUCHER_DEBIT);
        const wxString credit = m_grid->GetCellValue(row, TAL_VOUCHER_CREDIT);
        // A line of this account with no amount yet counts as handled and is kept, so no new line
        // is added for the account.
        if (debit.empty() && credit.empty()) {
            handled = true;
            ++row;
            continue;
        }
        const bool isDebit = !debit.empty();
        // « Oui » removes the line: Entrée keeps it.
        const int answer =
            wxMessageBox(talVoucher::removalQuestion(account, talVoucher::ConvertirSaisieEnDouble(isDebit ? debit : credit),
                                                     isDebit),
                         talVoucher::removalCaption(isDebit), wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION, this);
        // Yes removes; Cancel keeps the line but, like Yes, stops the amount dialog; No keeps it.
        // Example: two lines answered No, No both stay and the amount dialog still opens for a
        // third.
        if (answer == wxYES) {
            m_grid->DeleteRows(row);   // the row moving up is examined next
            handled = true;
            continue;
        }
        if (answer == wxCANCEL)
            handled = true;
        ++row;
    }
    // Once any line was removed, kept by Cancel or found without amount, only the totals are
    // refreshed.
    if (handled) {
        MettreAjourTotauxEtStyles();
        return;
    }

    wxString debit;
    wxString credit;
    // amountPrefill fills the texts the amount dialog opens with.
    readGrid().amountPrefill(debit, credit);
    if (m_host && m_host->askDebitOrCredit(this, account, debit, credit)) {
        // Each amount as the grid takes a typed one, stored in C notation; what is
        // no number is left aside, an amount the document cannot hold is refused, told.
        for (const bool isDebit : {true, false}) {
            // Debit first, then credit; each line written makes addActivatedLine read the grid
            // again, so a credit typed with a debit lands in the row after the debit's.
            const talEnteredAmount read = talReadEnteredAmount(isDebit ? debit : credit);
            if (read.isNumber())
                addActivatedLine(account, read.text, isDebit);
            else if (read.isRefused() && read.why != talEnteredAmount::Refusal::unreadable)
                wxLogMessage("%s", read.message());
        }
    }
    MettreAjourTotauxEtStyles();
}

void talSaisiePieceDlg::addActivatedLine(const wxString& account, const wxString& amount, bool debit)
{
    const long row = readGrid().firstRowWithoutAccount();
    // No row without account: nothing is written.
    if (row < 0)
        return;
    const int r = static_cast<int>(row);
    const int column = debit ? TAL_VOUCHER_DEBIT : TAL_VOUCHER_CREDIT;
    m_grid->SetCellValue(r, TAL_VOUCHER_ACCOUNT, account);
    m_grid->SetCellValue(r, TAL_VOUCHER_WORDING, accountTitle(account));
    // The default colour clears any red absence note left in this row.
    m_grid->SetCellTextColour(r, TAL_VOUCHER_WORDING, m_grid->GetDefaultCellTextColour());
    m_grid->SetCellValue(r, column, amount);
    m_grid->SetCellValue(r, debit ? TAL_VOUCHER_CREDIT : TAL_VOUCHER_DEBIT, wxString());
    m_grid->MakeCellVisible(r, column);
    // Filling the last row appends one, so a row without account follows.
    if (r == m_grid->GetNumberRows() - 1)
        appendRow();
}

bool talSaisiePieceDlg::hasTypedLines() const
{
    // Only account and amounts count, since the wording is filled by the form itself; a cell of
    // blanks counts as empty.
    for (int row = 0; row < m_grid->GetNumberRows(); ++row)
        for (int column : {TAL_VOUCHER_ACCOUNT, TAL_VOUCHER_DEBIT, TAL_VOUCHER_CREDIT})
            if (!m_grid->GetCellValue(row, column).Strip(wxString::both).empty())
                return true;
    return false;
}

void talSaisiePieceDlg::onCancel(wxCommandEvent& event)
{
    // The open editor is closed first so what it holds is in the grid when hasTypedLines reads it.
    if (m_grid->IsCellEditControlEnabled())
        m_grid->DisableCellEditControl();
    // With typed lines the user must confirm; any answer but Yes returns without Skip and the
    // dialog stays open.
    if (hasTypedLines()
        && wxMessageBox(wxString::FromUTF8("Les lignes saisies seront perdues.\nAbandonner cette écriture ?"),
                        wxString::FromUTF8("Abandonner la saisie"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this)
               != wxYES)
        return;
    // Skip lets the default handling close the dialog with wxID_CANCEL.
    event.Skip();
}

bool talSaisiePieceDlg::TransferDataFromWindow()
{
    const wxString journal = selectedJournal();
    // checkHeader returns what is missing, or empty when journal, reference and description are
    // all there; any miss keeps the dialog open.
    const wxString missing =
        talVoucher::checkHeader(journal, m_referenceCtrl->GetValue(), m_descriptionCtrl->GetValue());
    if (!missing.empty()) {
        wxLogMessage("%s", missing);
        return false;
    }
    // The date as typed, even when the field still has the focus: no date, no entry.
    if (!m_dateCtrl->takeTypedDate())
        return false;
    // A date outside the book's years would hide the entry: refused before the
    // first day, asked after the last year, No by default.
    if (!talMayStoreDated(m_dateCtrl->GetValue(), [this](const wxString& question) {
            // The question is asked with this dialog as parent; its answer is talMayStoreDated's
            // result after the last year.
            return talAskStoreOutsideYears(this, wxString::FromUTF8("Date hors des exercices"), question);
        }))
        return false;
    // Success is told only for an entry that was stored.
    if (!save())
        return false;

    // The answers below return false to keep the dialog open for the next entry, so false here
    // follows a stored entry, not a failure.
    wxMessageDialog question(this,
                             L"Félicitations. Votre saisie a été validée.\n\n"
                             L"Voulez-vous réinitialiser la grille de saisie ?\n"
                             L"- Oui, je veux passer une écriture différente.\n"
                             L"- Non, je veux passer une écriture similaire.\n"
                             L"- Annuler, je veux quitter la fenêtre de saisie.",
                             L"Saisie validée", wxYES_NO | wxCANCEL | wxCENTRE | wxICON_INFORMATION);
    switch (question.ShowModal()) {
    case wxID_YES:
        // Yes: ClearGrid empties every cell but keeps the rows; totals, reference and description
        // are emptied too, while journal and date stay.
        m_grid->ClearGrid();
        m_totalDebitLabel->SetLabel(wxString());
        m_totalCreditLabel->SetLabel(wxString());
        m_referenceCtrl->Clear();
        m_descriptionCtrl->Clear();
        return false;
    // No: lines and amounts stay for a similar entry; only reference and description are cleared.
    case wxID_NO:
        m_referenceCtrl->Clear();
        m_descriptionCtrl->Clear();
        return false;
    // Cancel or the box closed: true lets the dialog close.
    default:
        return true;
    }
}

bool talSaisiePieceDlg::save()
{
    const wxString reference = m_referenceCtrl->GetValue();
    const wxString journal = selectedJournal();
    const wxString description = m_descriptionCtrl->GetValue();
    const wxDateTime date = m_dateCtrl->GetValue();
    // Remembered before storing, even if storing then fails; buildLayout proposes them to the next
    // form through defaultDate and defaultJournal.
    talUserLastDate = date;
    talUserLastJrn = journal;

    const talArticle article = readGrid().buildArticle(journal, reference, description, date);
    // retreiveOrAddJrn can create the journal's page; without a host there is no page.
    talJournalPage* page = m_host ? m_host->retreiveOrAddJrn(journal) : nullptr;
    if (!page) {
        wxLogError(L"%s", L"E52353 Incohérence interne");
        return false;
    }
    // A refused insert returns false with no message here, and the document is not marked
    // modified.
    if (!page->insertArticle(article, false))
        return false;
    // Whatever kind of page took it, the document now differs from its file.
    m_host->theDocumentIsModified();
    // m_host is not null here, since page came from it.
    m_host->entryStored(*page);
    return true;
}
