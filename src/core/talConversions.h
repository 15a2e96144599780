// Conversions between texts and amounts, integers, booleans and dates, and the
// typed XML attribute readers. Nothing here throws: failures are logged and a
// defined value is returned.
//
// Amounts are written into documents in C notation ("%.15g", point decimal)
// whatever the process locale; every reader accepts C and French notation.
#pragma once

#include <cstddef>

#include <wx/datetime.h>
#include <wx/string.h>

class wxXmlNode;

wxString talDoubleToString(double value);

double talDoubleFromCurrentLocale(const wxString& text);
double talDoubleFromCLocale(const wxString& text);
double talStringToDouble(const wxString& text);

bool talIsCurrentLocalDouble(const wxString& text, double& value);
bool talIsCurrentLocalDouble(const wxString& text);

wxString talCurrentToCLocale(const wxString& text);
wxString talCToCurrentLocale(const wxString& text);

long talStringToLong(const wxString& text);
void talRemoveWhite(wxString& text);

wxString talBoolToString(bool value);
bool talStringToBool(const wxString& text);

wxString talDateToString(const wxDateTime& date);
wxDateTime talStringToDate(const wxString& text);

// A date as every message shows it, whatever the locale: "31/12/2024".
wxString talShownDate(const wxDateTime& date);

// The year an accountant means: two digits are a year of this century
// ("26" is 2026); any other count of digits is the year as written.
long talFullYear(long year, std::size_t digits);

// The order of day, month and year in a date written with numbers only, read
// from a date format ("%d/%m/%Y" gives dayMonthYear).
enum class talNumericDateOrder { dayMonthYear, monthDayYear, yearMonthDay };
talNumericDateOrder talNumericDateOrderOf(const wxString& format);

// A date typed in a date field: three numbers in the given order between marks
// ("/", "-", "." or blanks), the year of two or four digits (talFullYear), blanks
// around allowed and nothing else. False, the date left alone, for any other
// text or a day the calendar does not have (30/02/2026).
bool talReadTypedDate(const wxString& text, talNumericDateOrder order, wxDateTime& date);

void escapeXml(wxString& text);

void talFastGetString(const wxXmlNode* node, const wxString& name, wxString& value, const wxString& context);
void talFastGetBool(const wxXmlNode* node, const wxString& name, bool& value, const wxString& context);
void talFastGetFreeDate(const wxXmlNode* node, const wxString& name, wxDateTime& value, const wxString& context);
