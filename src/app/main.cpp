// Entry of the program. The application object grows with start-up.
#include <wx/app.h>
#include <wx/frame.h>

#include "core/talGlobals.h"

namespace {
class talStartApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "TALLIRO");
        frame->Show();
        return true;
    }
};
}

wxIMPLEMENT_APP(talStartApp);
