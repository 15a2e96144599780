// What command dispatch needs of the main window: one operation per family of
// commands. The window implements it; tests give a fake.
#pragma once

#include <wx/string.h>

#include "page/talPageBase.h"

enum class talPageAreaOp { closeCurrent, closeAll };

// Operations of the accounting controller; they need the accounting mode.
enum class talAccountingOp {
    openJrn, editFirstBalance, saisirPiece, listeSaisies, openGL, openBal, openBalAge, openLiasse,
    initNotes, importEcritures, exportEcritures, exportFEC, exportLiasse,
    newJournal, renameJournal, deleteJournal,
};

enum class talSigOp { writeSIG, clearSIG };

// Operations of the journal page shown.
enum class talJournalPageOp { contrePasser, checkJournal, peupler, eprouver };

enum class talDocumentOp { newDocument, openDocument, save, saveAs };

enum class talPrintOp { printPage, exportPage, printPreview, previewPlan, printPlan };

enum class talChartOp { setPlan, accountControl, changeSystem, exportPlan, importPlan, importBalance };

enum class talWindowOp {
    showHideMenuBar, changeSkin, editHtmlOn, editHtmlOff, putInstance, searchDocument,
    exportView, about, support, help, enterprise, calculator,
};

class talCommandTarget {
public:
    virtual ~talCommandTarget() = default;

    // Window title with the clicked button's label (empty for fixed ids).
    virtual void updateTitle(const wxString& label) = 0;
    // Commands beginning with "/".
    virtual void showPage(const wxString& command, const wxString& label) = 0;
    // The page interface of the page shown, or null.
    virtual talPageBase* currentPageBase() = 0;
    // True when the window has its accounting controller.
    virtual bool hasAccounting() = 0;

    virtual void pageAreaCommand(talPageAreaOp op) = 0;
    // label: the clicked button's label; flag: ask for a period first (reports);
    // source: the layout of an entry import.
    virtual void accountingCommand(talAccountingOp op, const wxString& label, bool flag,
                                   const wxString& source) = 0;
    virtual void sigCommand(talSigOp op) = 0;
    virtual void journalPageCommand(talJournalPageOp op) = 0;
    virtual void documentCommand(talDocumentOp op) = 0;
    virtual void printCommand(talPrintOp op) = 0;
    virtual void chartCommand(talChartOp op) = 0;
    virtual void windowCommand(talWindowOp op) = 0;
};
