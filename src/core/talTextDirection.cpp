/*
 * Strips the marks that set text direction from outside text and wraps the text in an isolate.
 * talQuoted adds French quotes around talIsolated, which builds on talWithoutDirectionMarks.
 */
#include "core/talTextDirection.h"

bool talIsDirectionMark(wxUniChar c)
{
    const wxUniChar::value_type v = c.GetValue();
    return v == 0x200E || v == 0x200F || (v >= 0x202A && v <= 0x202E) || (v >= 0x2066 && v <= 0x2069);
}

wxString talWithoutDirectionMarks(const wxString& text)
{
    wxString plain;
    plain.reserve(text.length());
    for (const wxUniChar c : text) {
        if (!talIsDirectionMark(c))
            plain += c;
    }
    return plain;
}

wxString talIsolated(const wxString& text)
{
    // Marks are removed first, so a pop isolate inside the text cannot end this isolate early.
    return wxString(wxUniChar(0x2068)) + talWithoutDirectionMarks(text) + wxUniChar(0x2069);
}

wxString talQuoted(const wxString& text)
{
    return wxString::FromUTF8("«\u00A0") + talIsolated(text) + wxString::FromUTF8("\u00A0»");
}
