#include "page/talPageBase.h"

#include <iterator>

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

double talNextZoom(double current, bool in)
{
    static const double steps[] = {0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
    // A zoom between two steps (set by other means) goes to the next one either way.
    constexpr double near = 0.01;
    if (in) {
        for (const double step : steps)
            if (step > current + near)
                return step;
        return steps[std::size(steps) - 1];
    }
    for (auto it = std::rbegin(steps); it != std::rend(steps); ++it)
        if (*it < current - near)
            return *it;
    return steps[0];
}
