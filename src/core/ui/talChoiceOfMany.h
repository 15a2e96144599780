// A choice list given all its items at once (the journals of a book, which may
// be thousands): they show in a scrolled list rather than a menu, and fill the
// list before the control follows it. The toolkit adds items one by one to a
// list its menu follows, each addition looking through every item already
// there, and makes a widget per item of a menu, so 20,000 journals took minutes.
#pragma once

#include <wx/arrstr.h>
#include <wx/choice.h>

class talChoiceOfMany : public wxChoice {
public:
    talChoiceOfMany(wxWindow* parent, wxWindowID id, const wxArrayString& items);
    // The list goes without the control following it either.
    ~talChoiceOfMany() override;
};
