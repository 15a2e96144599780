// Conversions between texts and amounts, integers, booleans and dates, and the
// typed XML attribute readers. Nothing here throws: failures are logged and a
// defined value is returned.
//
// Amounts are written into documents in C notation ("%.15g", point decimal; from
// 10^15 to 10^20 every digit, no exponent) whatever the process locale; every
// reader accepts C and French notation.
#pragma once

#include <cstddef>

#include <wx/datetime.h>
#include <wx/string.h>

class wxXmlNode;

wxString talDoubleToString(double value);

double talDoubleFromCurrentLocale(const wxString& text);
double talDoubleFromCLocale(const wxString& text);

bool talIsCurrentLocalDouble(const wxString& text, double& value);

wxString talCurrentToCLocale(const wxString& text);
wxString talCToCurrentLocale(const wxString& text);

long talStringToLong(const wxString& text);
void talRemoveWhite(wxString& text);

bool talStringToBool(const wxString& text);

wxString talDateToString(const wxDateTime& date);
wxDateTime talStringToDate(const wxString& text);

// A date as every message shows it, whatever the locale: "31/12/2024".
wxString talShownDate(const wxDateTime& date);

// The year an accountant means: two digits are a year of this century
// ("26" is 2026); any other count of digits is the year as written.
long talFullYear(long year, std::size_t digits);

// The order of day, month and year in a date written as three numbers.
enum class talNumericDateOrder { dayMonthYear, monthDayYear, yearMonthDay };

// The one reader of the dates a user types or a file brings, over the whole text
// (blanks around allowed, a time such as 10:30, 10:30:15, 00:00:00:000 or ISO's
// "T08:30:00" after it ignored):
//   - three numbers between marks ("/", "-", "." or a blank) in the given order,
//     the year of four digits or two (talFullYear): 05/03/2026, 5.3.26;
//   - a year of four digits first: 2026-03-05;
//   - six or eight digits, the numbers in the same order with the year last:
//     050326, 05032026 (day first), 030526 month first;
//   - a day, a month's name or abbreviation in French or English, a year:
//     05-Mar-26, 5 mars 2026, 05-févr.-2026.
// A date without its year (05/03), words (today, March 5), a day the calendar
// does not have (30/02/2026) or a year outside 1900 to 2199: false, the date
// left alone. The same whatever the process locale.
bool talReadDate(const wxString& text, talNumericDateOrder order, wxDateTime& date);

// How a date of three numbers with the year last (13/02/2024, 02-13-24, and
// without marks 13022024, 021324) can be read: notNumbers for any other form;
// none when it is no date in either order or has more than a time after it.
enum class talDateReadings { notNumbers, none, dayFirstOnly, monthFirstOnly, both };
talDateReadings talNumericDateReadings(const wxString& text);

void escapeXml(wxString& text);

void talFastGetString(const wxXmlNode* node, const wxString& name, wxString& value, const wxString& context);
void talFastGetBool(const wxXmlNode* node, const wxString& name, bool& value, const wxString& context);
void talFastGetFreeDate(const wxXmlNode* node, const wxString& name, wxDateTime& value, const wxString& context);
