/*
 * Replaces each character that XML 1.0 does not allow with U+FFFD, either in place and counted, or
 * in a copy through talXmlSafeText.
 */
#include "core/talXmlChars.h"

std::size_t talMakeXmlSafe(wxString& text)
{
    // Most texts hold no such character: they are only read.
    const wchar_t* const chars = text.wc_str();
    const std::size_t length = text.length();
    std::size_t first = 0;
    while (first < length && talIsXmlChar(static_cast<std::uint32_t>(chars[first])))
        ++first;
    if (first == length)
        return 0;
    std::size_t replaced = 0;
    // Writing starts at the first character not allowed; those before it were already checked.
    wxString::iterator it = text.begin() + static_cast<std::ptrdiff_t>(first);
    for (; it != text.end(); ++it) {
        if (!talIsXmlChar(static_cast<std::uint32_t>((*it).GetValue()))) {
            *it = wxUniChar(talXmlReplacementChar);
            ++replaced;
        }
    }
    return replaced;
}

wxString talXmlSafeText(const wxString& text)
{
    wxString safe(text);
    talMakeXmlSafe(safe);
    return safe;
}
