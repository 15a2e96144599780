// The attribute grid the journal page creates: writes a property the user
// changed back into the shown entry or line through the page's setters, which
// check accounts and mark the document modified.
#pragma once

#include "journal/ui/talAttributView.h"

class wxPropertyGridEvent;

class talPAttributView : public talAttributView {
public:
    talPAttributView(wxWindow* parent, talJrn* page, int id) : talAttributView(parent, page, id) {}

    virtual void onModifyAttribute(wxPropertyGridEvent& event);
    // The write-back of one property with its value as the setters take it.
    void writeBack(const wxPGProperty* property, const wxString& text);

private:
    wxDECLARE_EVENT_TABLE();
};
