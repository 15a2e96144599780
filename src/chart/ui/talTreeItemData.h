// The data of a tree item as either widget gives it: one wxClientData pointer,
// not owned (the control owns it). Callers cast it to talAccountData.
#pragma once

#include <wx/clntdata.h>

class talTreeItemData {
public:
    talTreeItemData() = default;
    explicit talTreeItemData(wxClientData* data) : m_data(data) {}
    wxClientData* getPtr() const { return m_data; }

private:
    wxClientData* m_data = nullptr;
};
