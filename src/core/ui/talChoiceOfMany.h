// A choice list given all its items at once (the journals of a book, which may
// be thousands) fills its list before its pop-up menu follows it. The toolkit
// adds items one by one to a list the menu follows, each addition looking
// through every item already there, so 20,000 journals took minutes.
#pragma once

#include <wx/arrstr.h>
#include <wx/choice.h>

class talChoiceOfMany : public wxChoice {
public:
    talChoiceOfMany(wxWindow* parent, wxWindowID id, const wxArrayString& items);
    // The list goes without the menu following it either.
    ~talChoiceOfMany() override;
};
