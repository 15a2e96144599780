/*
 * Keeps one process-wide host factory, which talSetEntryDialogHostFactory replaces, and builds
 * hosts through it; an unset factory or a null host logs an error and yields null.
 */
#include "journal/ui/talEntryDialogHost.h"

#include <wx/log.h>

namespace {

talEntryDialogHostFactory& hostFactory()
{
    static talEntryDialogHostFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<talEntryDialogHost> talMakeEntryDialogHost(wxWindow* parent, talDocument* document)
{
    std::unique_ptr<talEntryDialogHost> host;
    if (hostFactory())
        host = hostFactory()(parent, document);
    if (!host)
        wxLogError("%s", "E2662 Fenetre invalide");
    return host;
}

void talSetEntryDialogHostFactory(talEntryDialogHostFactory factory)
{
    hostFactory() = std::move(factory);
}
