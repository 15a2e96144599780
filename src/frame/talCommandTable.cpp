/*
 * Maps command keywords to an operation family and an operation value, and routes a command to the
 * matching method of a talCommandTarget. dispatch turns a numeric id into its keyword and label
 * through two id maps and hands them to run. run updates the title, sends "/" commands to page
 * display, then looks the keyword up in the static table and switches on its family. Each family's
 * int value is cast back to that family's enum, so a row's family and the enum of its value must
 * agree.
 */
#include "frame/talCommandTable.h"

#include <wx/log.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "page/talPageBase.h"

namespace {

using F = talCommandFamily;

// Stores any operation enum as an int in a row; run casts it back with the row's family, so a
// value taken from the wrong enum would run an unrelated operation.
template <typename E>
constexpr int op(E e)
{
    return static_cast<int>(e);
}

}   // namespace

const std::vector<talCommandRow>& talCommandTable::rows()
{
    // Built once, on first call. Rows that give three fields take flag false and source "", and
    // the unavailable rows carry 0 as an op that is never read. Several keywords share one
    // operation: PRINTING and PRINT both print the page, and VIEW_GL and GL_BUTTON differ only in
    // the flag.
    static const std::vector<talCommandRow> table = {
        {"EDIT_HTML_ON", F::window, op(talWindowOp::editHtmlOn)},
        {"EDIT_HTML_OFF", F::window, op(talWindowOp::editHtmlOff)},
        {"CONTEXT_MOOVE_LEFT", F::page, op(talPageOp::mooveLeft)},
        {"CONTEXT_MOOVE_RIGHT", F::page, op(talPageOp::mooveRight)},
        {"CONTEXT_ZOOM_PLUS", F::page, op(talPageOp::zoomPlus)},
        {"CONTEXT_ZOOM_MOINS", F::page, op(talPageOp::zoomMoins)},
        {"CONTEXT_CLOSE", F::pageArea, op(talPageAreaOp::closeCurrent)},
        {"CONTEXT_CLOSE_ALL", F::pageArea, op(talPageAreaOp::closeAll)},
        {"CONTEXT_UP", F::page, op(talPageOp::goUp)},
        {"CONTEXT_DOWN", F::page, op(talPageOp::goDown)},
        {"CONTEXT_PREC", F::page, op(talPageOp::goPrec)},
        {"CONTEXT_SUIV", F::page, op(talPageOp::goSuiv)},
        {"CONTEXT_UPDATE", F::page, op(talPageOp::update)},
        {"SHOW_HIDE_MENUBAR", F::window, op(talWindowOp::showHideMenuBar)},
        {"PUT_INSTANCE", F::window, op(talWindowOp::putInstance)},
        {"NEW", F::document, op(talDocumentOp::newDocument)},
        {"OPEN", F::document, op(talDocumentOp::openDocument)},
        {"WRITE_SIG", F::sig, op(talSigOp::writeSIG)},
        {"CLEAR_SIG", F::sig, op(talSigOp::clearSIG)},
        {"PEUPLER", F::journalPage, op(talJournalPageOp::peupler)},
        {"EPROUVER", F::journalPage, op(talJournalPageOp::eprouver)},
        {"PRINTING", F::print, op(talPrintOp::printPage)},
        {"SEARCH_DOCUMENT", F::window, op(talWindowOp::searchDocument)},
        {"PROPERTIES", F::page, op(talPageOp::properties)},
        {"SHOW_RIGHT_PANEL", F::page, op(talPageOp::rightPanel)},
        {"ACCOUNTS", F::page, op(talPageOp::accounts)},
        {"DELETE", F::page, op(talPageOp::deleteSelection)},
        {"CTRE_PASS", F::journalPage, op(talJournalPageOp::contrePasser)},
        {"TAL", F::window, op(talWindowOp::about)},
        {"SUPPORT", F::window, op(talWindowOp::support)},
        {"wxID_HELP", F::window, op(talWindowOp::help)},
        {"INFO", F::window, op(talWindowOp::enterprise)},
        {"CUT", F::page, op(talPageOp::cut)},
        {"COPY", F::page, op(talPageOp::copy)},
        {"PASTE", F::page, op(talPageOp::paste)},
        {"SOURCE", F::page, op(talPageOp::source)},
        {"DEV", F::unavailable, 0},
        {"SET_PLAN", F::chart, op(talChartOp::setPlan)},
        {"PREVIEW_PLAN", F::print, op(talPrintOp::previewPlan)},
        {"PRINT_PLAN", F::print, op(talPrintOp::printPlan)},
        {"CALC", F::window, op(talWindowOp::calculator)},
        {"CONTROL", F::chart, op(talChartOp::accountControl)},
        {"CHANGE_SYSTEM", F::chart, op(talChartOp::changeSystem)},
        {"EXPORT", F::window, op(talWindowOp::exportView)},
        {"IMMO", F::unavailable, 0},
        {"SKIN", F::window, op(talWindowOp::changeSkin)},
        {"EXPORT_PLAN", F::chart, op(talChartOp::exportPlan)},
        {"IMPORT_PLAN", F::chart, op(talChartOp::importPlan)},
        {"IMPORT_BALANCE", F::chart, op(talChartOp::importBalance)},
        {"SETUP_EVENTS", F::unavailable, 0},
        {"NEW_JOURNAL", F::accounting, op(talAccountingOp::newJournal)},
        {"RENAME_JOURNAL", F::accounting, op(talAccountingOp::renameJournal)},
        {"DELETE_JOURNAL", F::accounting, op(talAccountingOp::deleteJournal)},
        {"CHECK_JOURNAL", F::journalPage, op(talJournalPageOp::checkJournal)},
        {"PRINT", F::print, op(talPrintOp::printPage)},
        {"PRINT_PREVIEW", F::print, op(talPrintOp::printPreview)},
        {"PAGE_SETUP", F::print, op(talPrintOp::exportPage)},
        {"SAVE", F::document, op(talDocumentOp::save)},
        {"SAVEAS", F::document, op(talDocumentOp::saveAs)},
        {"FIRST_BALANCE", F::accounting, op(talAccountingOp::editFirstBalance)},
        {"VIEW_JRN", F::accounting, op(talAccountingOp::openJrn), false},
        {"VIEW_GL", F::accounting, op(talAccountingOp::openGL), false},
        {"GL_BUTTON", F::accounting, op(talAccountingOp::openGL), true},
        {"VIEW_BAL", F::accounting, op(talAccountingOp::openBal), false},
        {"BALANCE_BUTTON", F::accounting, op(talAccountingOp::openBal), true},
        {"VIEW_BAL_AGE", F::accounting, op(talAccountingOp::openBalAge), false},
        {"AGED_BALANCE_BUTTON", F::accounting, op(talAccountingOp::openBalAge), true},
        {"VIEW_LIASSE", F::accounting, op(talAccountingOp::openLiasse)},
        {"INIT_NOTES", F::accounting, op(talAccountingOp::initNotes)},
        {"SAISIR_PIECE", F::accounting, op(talAccountingOp::saisirPiece)},
        {"MES_SAISIES", F::accounting, op(talAccountingOp::listeSaisies)},
        {"IMPORT_ECRITURES", F::accounting, op(talAccountingOp::importEcritures), false, "talliro"},
        {"IMPORT_ECRITURES_PERFECTO", F::accounting, op(talAccountingOp::importEcritures), false, "perfecto"},
        {"IMPORT_ECRITURES_CCMX", F::accounting, op(talAccountingOp::importEcritures), false, "ccmx"},
        {"EXPORT_ECRITURES", F::accounting, op(talAccountingOp::exportEcritures)},
        {"EXPORT_FEC", F::accounting, op(talAccountingOp::exportFEC)},
        {"EXPORT_LIASSE", F::accounting, op(talAccountingOp::exportLiasse)},
        {"UNDO", F::noUndo, op(talNoUndoOp::undo)},
        {"REDO", F::noUndo, op(talNoUndoOp::redo)},
    };
    return table;
}

const talCommandRow* talCommandTable::find(const wxString& command)
{
    // Linear scan in table order with an exact, case-sensitive comparison; the first matching row
    // wins.
    for (const auto& row : rows()) {
        if (command == row.keyword)
            return &row;
    }
    return nullptr;
}

void talCommandTable::dispatch(int id, const talSIdMap& commands, const talSIdMap& labels, talCommandTarget& target)
{
    // An empty lookup result counts as no command, and returns before the title or anything else
    // is touched.
    const wxString command = talSIdLookup(commands, id);
    if (command.empty())
        return;
    // The label comes from the same id in the second map; for fixed ids it can be empty, which
    // leaves the title without a label part.
    run(command, talSIdLookup(labels, id), target);
}

void talCommandTable::run(const wxString& command, const wxString& label, talCommandTarget& target)
{
    if (command.empty())
        return;
    // The title changes before any routing, so even an unknown keyword or a refused accounting
    // command still updates it.
    target.updateTitle(label);
    // Commands starting with "/" never reach the table: the target shows that page with the label.
    if (command.StartsWith("/")) {
        target.showPage(command, label);
        return;
    }
    const talCommandRow* row = find(command);
    // An unknown keyword does nothing beyond the title update.
    if (!row)
        return;
    switch (row->family) {
    case F::page:
        // With no page shown, page commands are skipped silently.
        if (talPageBase* page = target.currentPageBase())
            talRunPageOp(*page, static_cast<talPageOp>(row->op));
        break;
    case F::pageArea:
        target.pageAreaCommand(static_cast<talPageAreaOp>(row->op));
        break;
    case F::accounting:
        // The accounting commands need the general accounting mode and its controller.
        if (talCurrentUI != "davove-gene" || !target.hasAccounting()) {
            wxLogMessage("%s", talXTranslate("Please switch to accounting mode and try again."));
            break;
        }
        // The row's flag and source travel with the label. For example, IMPORT_ECRITURES_PERFECTO
        // calls importEcritures with flag false and source "perfecto", while GL_BUTTON calls
        // openGL with flag true.
        target.accountingCommand(static_cast<talAccountingOp>(row->op), label, row->flag,
                                 wxString::FromUTF8(row->source));
        break;
    case F::sig:
        target.sigCommand(static_cast<talSigOp>(row->op));
        break;
    case F::journalPage:
        target.journalPageCommand(static_cast<talJournalPageOp>(row->op));
        break;
    case F::document:
        target.documentCommand(static_cast<talDocumentOp>(row->op));
        break;
    case F::print:
        target.printCommand(static_cast<talPrintOp>(row->op));
        break;
    case F::chart:
        target.chartCommand(static_cast<talChartOp>(row->op));
        break;
    case F::window:
        target.windowCommand(static_cast<talWindowOp>(row->op));
        break;
    case F::unavailable:
        // The keyword is put in the message, for example "DEV", "IMMO" or "SETUP_EVENTS".
        wxLogMessage("%s", "Fonction non disponible, id: " + command);
        break;
    case F::noUndo: {
        // Every change goes into the book as it is made.
        const char* name = static_cast<talNoUndoOp>(row->op) == talNoUndoOp::undo ? "Annuler" : "Rétablir";
        wxLogMessage("%s", wxString::FromUTF8("Il n'y a pas de commande «\u00A0") + wxString::FromUTF8(name)
                               + wxString::FromUTF8("\u00A0» : chaque modification est portée dans le document dès "
                                                    "qu'elle est faite. Pour revenir au document tel qu'il a été "
                                                    "enregistré, fermez-le sans l'enregistrer."));
        break;
    }
    }
}
