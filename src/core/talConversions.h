// Conversions between texts and amounts, integers, booleans and dates, and the
// typed XML attribute readers. Nothing here throws: failures are logged and a
// defined value is returned.
//
// Amounts are written into documents in C notation ("%.15g", point decimal)
// whatever the process locale; every reader accepts C and French notation.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

class wxXmlNode;

wxString talDoubleToString(double value);
wxString talLongToString(long value);

double talDoubleFromCurrentLocale(const wxString& text);
double talDoubleFromCLocale(const wxString& text);
double talDoubleFromCOrFrLocale(const wxString& text);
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

void escapeXml(wxString& text);

void talFastGetString(const wxXmlNode* node, const wxString& name, wxString& value, const wxString& context);
void talFastGetBool(const wxXmlNode* node, const wxString& name, bool& value, const wxString& context);
void talFastGetFreeDate(const wxXmlNode* node, const wxString& name, wxDateTime& value, const wxString& context);
