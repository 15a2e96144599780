#include "chart/talChartHost.h"

bool talChartHost::onAddAccount(const wxString&, const wxString&, const wxString&)
{
    theDocumentIsModified();
    return true;
}

bool talChartHost::onRenameAccount(const wxString&, const wxString&)
{
    theDocumentIsModified();
    return true;
}

bool talChartHost::onDeleteAccount(const wxString&)
{
    theDocumentIsModified();
    return true;
}
