// The one formatter that turns an amount into the text a user reads, and the
// number conventions of the process locale it shares with the amount readers.
#pragma once

#include <wx/string.h>

// decimals -1 means talPrecisionDecimale; the format letter is not used.
// Fixed notation rounded to that many decimals, trailing zeroes dropped, the
// locale's decimal mark, integer digits grouped by the locale unless omitted.
wxString talPrintDouble(double value, int decimals = -1, char format = 'g', bool omitGroupSeparator = false);

// The decimal mark and the thousands separator (empty when the locale groups
// no digits) of the C library's current LC_NUMERIC. These follow setlocale(),
// which wxLocale::Init also calls, so the program and its tests agree.
wxString talLocaleDecimalSeparator();
wxString talLocaleThousandsSeparator();
