// The scripts, style sheets and icon of davove-res that every report page
// loads from the in-memory file system, registered once by the main window.
#pragma once

#include <wx/string.h>

// The folder davove-res of the resource directory.
wxString talReportResourceDir();

// Registers gl.js, balance.js, balance_age.js, reporting.js, landscape.css and
// favicon.ico from davove-res, then color.css, print.css, screen.css and
// style.css from davove-res/styles. A missing folder or file is logged.
void talRegisterReportResources();
