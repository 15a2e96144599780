// The characters an XML document can hold, and what stands for the others.
//
// A book is an XML text: a character XML does not allow (NUL, the other controls
// but tab and line ends, a lone surrogate, U+FFFE, U+FFFF) makes the whole file
// unreadable. Such a character never gets into a book: wherever a text comes in
// (an imported file, a typed or pasted text) and wherever the document writer
// writes one, it is replaced by U+FFFD, the replacement character "�", so that
// the user sees where something was.
#pragma once

#include <cstddef>
#include <cstdint>

#include <wx/string.h>

// A character of XML 1.0: tab, line feed, carriage return, U+0020 to U+D7FF,
// U+E000 to U+FFFD, U+10000 to U+10FFFF.
constexpr bool talIsXmlChar(std::uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// What takes the place of a character XML does not allow.
constexpr std::uint32_t talXmlReplacementChar = 0xFFFD;

// The length of the UTF-8 of one XML character at p (its first byte at least
// 0x80), before end; 0 when the bytes there are not one (an overlong, truncated
// or ill-formed sequence, or the UTF-8 of a character XML does not allow).
inline std::size_t talXmlUtf8Length(const unsigned char* p, const unsigned char* end)
{
    const unsigned c = *p;
    std::size_t n = 0;
    std::uint32_t code = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    if (static_cast<std::size_t>(end - p) < n)
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (p[k] & 0x3F);
    }
    if ((n == 3 && code < 0x800) || (n == 4 && code < 0x10000) || !talIsXmlChar(code))
        return 0;
    return n;
}

// Replaces in the text every character XML does not allow by U+FFFD; the number replaced.
std::size_t talMakeXmlSafe(wxString& text);
// The text so made.
wxString talXmlSafeText(const wxString& text);
