// The one formatter that turns an amount into the text a user reads.
#pragma once

#include <wx/string.h>

// decimals -1 means talPrecisionDecimale; the format letter is not used.
wxString talPrintDouble(double value, int decimals = -1, char format = 'g', bool omitGroupSeparator = false);
