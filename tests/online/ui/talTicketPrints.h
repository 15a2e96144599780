// What became of the tickets the shell read back: the preview windows shown,
// and the tickets sent to the printer (none printed while a counter lives).
#pragma once

#include <functional>
#include <vector>

#include <wx/print.h>

#include "online/ui/OrvelFrame.h"

// The « Aperçu du ticket » windows on the screen.
inline std::vector<wxWindow*> talTicketPreviews()
{
    std::vector<wxWindow*> found;
    for (wxWindow* window : wxTopLevelWindows) {
        if (dynamic_cast<wxPreviewFrame*>(window) && window->GetLabel() == L"Aperçu du ticket" &&
            !window->IsBeingDeleted())
            found.push_back(window);
    }
    return found;
}

// Counts the tickets sent to the printer while it lives, printing none.
class talTicketPrinterStandIn {
public:
    talTicketPrinterStandIn() : m_previous(OrvelFrame::printTicket)
    {
        OrvelFrame::printTicket = [this](wxWindow*, wxPrintout&, bool) { return ++m_printed > 0; };
    }
    ~talTicketPrinterStandIn() { OrvelFrame::printTicket = m_previous; }
    talTicketPrinterStandIn(const talTicketPrinterStandIn&) = delete;
    talTicketPrinterStandIn& operator=(const talTicketPrinterStandIn&) = delete;
    int printed() const { return m_printed; }

private:
    std::function<bool(wxWindow*, wxPrintout&, bool)> m_previous;
    int m_printed = 0;
};
