/*
 * Loads the report scripts, style sheets and icon from the davove-res folder into the in-memory
 * file system. Each missing folder or icon is logged and the registration continues where it can.
 * The styles subfolder is checked even when davove-res itself is missing, so both absences can be
 * logged.
 */
#include "page/ui/talReportResources.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/log.h>

#include "core/talGlobals.h"
#include "page/talMemoryResources.h"

wxString talReportResourceDir()
{
    return talResourceDir() + wxFileName::GetPathSeparator() + "davove-res";
}

void talRegisterReportResources()
{
    const wxString sep = wxFileName::GetPathSeparator();
    const wxString res = talReportResourceDir();
    if (wxDir::Exists(res)) {
        for (const char* name : {"gl.js", "balance.js", "balance_age.js", "reporting.js"})
            addMemoryRessource(res, name, "text/javascript");
        addMemoryRessource(res, "landscape.css", "text/css");
        const wxString icon = res + sep + "favicon.ico";
        wxImage image;
        if (wxFileName::FileExists(icon) && image.LoadFile(icon, wxBITMAP_TYPE_ICO)) {
            // Any earlier favicon entry is removed first, so registering again replaces it rather
            // than adding a second file of the same name.
            talRemoveMemoryFile("favicon.ico");
            wxMemoryFSHandler::AddFile("favicon.ico", image, wxBITMAP_TYPE_ICO);
        } else {
            wxLogError("%s", "Impossible de trouver " + icon);
        }
    } else {
        wxLogError("%s", res + " est introuvable");
    }
    const wxString styles = res + sep + "styles";
    if (!wxDir::Exists(styles)) {
        wxLogError("%s", styles + " est introuvable");
        return;
    }
    for (const char* name : {"color.css", "print.css", "screen.css", "style.css"})
        addMemoryRessource(styles, name, "text/css");
}
