#include "page/talPageBase.h"

void talRunPageOp(talPageBase& page, talPageOp op)
{
    switch (op) {
    case talPageOp::mooveLeft: page.mooveLeft(); break;
    case talPageOp::mooveRight: page.mooveRight(); break;
    case talPageOp::zoomPlus: page.zoom(true); break;
    case talPageOp::zoomMoins: page.zoom(false); break;
    case talPageOp::goUp: page.go(true); break;
    case talPageOp::goDown: page.go(false); break;
    case talPageOp::goPrec: page.goPS("prec"); break;
    case talPageOp::goSuiv: page.goPS("suiv"); break;
    case talPageOp::deleteSelection: page.onDelete(); break;
    case talPageOp::cut: page.onCut(); break;
    case talPageOp::copy: page.onCopy(); break;
    case talPageOp::paste: page.onPaste(); break;
    case talPageOp::source: page.onSource(); break;
    case talPageOp::properties: page.onProperties(); break;
    case talPageOp::rightPanel: page.onRightPanel(); break;
    case talPageOp::accounts: page.onAccounts(); break;
    // Rebuilt as for a new period: a journal page from its entries, a report from the ledger posted again.
    case talPageOp::update: page.onDateChanged(); break;
    }
}
