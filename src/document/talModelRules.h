// The rules every part of the accounting model shares: how a stored amount text is
// read, when a signed sum counts as zero, and how dates (set or not) are ordered.
#pragma once

#include <cstddef>

#include <wx/datetime.h>
#include <wx/string.h>

// True, with the value, when the text is a plain C-notation number (or empty: 0).
// Such texts read the same under every locale and never raise a message.
bool talReadPlainAmount(const wxString& text, double& value);

// The same on UTF-8 bytes.
bool talReadPlainAmount(const char* text, std::size_t length, double& value);

// A stored amount text as a number: exactly talDoubleFromCLocale (the empty text
// is 0; a text that does not read is reported by it). Plain C notation, which is
// what documents hold, is read here directly: entries are summed many times over
// and the general reader is built for typed text, not for speed.
double talReadAmount(const wxString& text);

// The same on UTF-8 bytes of a document being read.
double talReadAmount(const char* text, std::size_t length);

// An entry, a voucher or a balance is balanced when its signed sum rounds to zero
// at talPrecisionDecimale decimals (0.10 + 0.20 - 0.30 is balanced). Not a number
// is never balanced.
bool talIsBalancedSum(double sum);

// -1, 0 or 1; an unset date counts as earlier than every set date. (The toolkit
// asserts when unset dates are compared with its operators.) A date is its instant
// in milliseconds, the unset date the least such number, so the numbers compare.
inline int talCompareDates(const wxDateTime& a, const wxDateTime& b)
{
    const wxLongLong_t x = a.GetValue().GetValue();
    const wxLongLong_t y = b.GetValue().GetValue();
    return x < y ? -1 : (x > y ? 1 : 0);
}
