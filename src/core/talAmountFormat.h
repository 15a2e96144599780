// The one formatter that turns an amount into the text a user reads, and the
// number conventions of the process locale it shares with the amount readers.
#pragma once

#include <string>

#include <wx/string.h>

// decimals -1 means talPrecisionDecimale; the format letter is not used.
// Fixed notation with exactly that many decimals (trailing zeroes kept, so the
// amounts of a column line up), the locale's decimal mark, integer digits
// grouped by the locale unless omitted. The value is rounded half away from
// zero on its 15 significant digits, the precision amounts are stored with:
// 2.675 with 2 decimals gives 2.68, 2.5 with none gives 3. From 10^15 on (a
// balance summing many amounts) every integer digit the double holds is printed,
// never an exponent: 2000000079999999 stays so, its decimals zeroes.
wxString talPrintDouble(double value, int decimals = -1, char format = 'g', bool omitGroupSeparator = false);

// talPrintDouble for many amounts of one precision: the locale's conventions
// are read once, when it is made.
class talAmountFormatter {
public:
    explicit talAmountFormatter(int decimals = -1, bool omitGroupSeparator = false);
    wxString operator()(double value) const;
    // The same text as UTF-8, appended to out (for texts stored as UTF-8).
    void appendUtf8(double value, std::string& out) const;

private:
    bool formatScaled(double value, std::string& out) const;
    void formatDecimal(double value, std::string& out) const;
    void append(std::string& out, bool negative, const char* digits, int integerCount) const;

    int m_decimals;
    std::string m_mark;        // UTF-8
    std::string m_separator;   // UTF-8; empty when digits are not grouped
    std::string m_grouping;
};

// The decimal mark and the thousands separator (empty when the locale groups
// no digits) of the C library's current LC_NUMERIC. These follow setlocale(),
// which wxLocale::Init also calls, so the program and its tests agree.
wxString talLocaleDecimalSeparator();
wxString talLocaleThousandsSeparator();
