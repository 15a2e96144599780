// The progress of a long run that the user may stop: a progress window with
// Cancel and Skip buttons, or a scripted one in tests.
#pragma once

#include <wx/string.h>

class talStoppableProgress {
public:
    virtual ~talStoppableProgress() = default;
    // Opens the progress over range steps.
    virtual void start(const wxString& title, const wxString& message, int range) = 0;
    // Shows step value with the text; false once the user asked to stop (Cancel or Skip).
    virtual bool update(int value, const wxString& text) = 0;
    // The run is over: the progress goes away.
    virtual void finish() = 0;
};
