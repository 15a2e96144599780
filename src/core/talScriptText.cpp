/*
 * Turns text into a double-quoted JavaScript string literal. The wxString form goes through UTF-8
 * and back. The byte form copies each run of bytes that stand for themselves in one append, then
 * writes an escape for the byte that ends the run, so a text with few special characters costs
 * little more than a copy.
 */
#include "core/talScriptText.h"

#include <array>

wxString talJsStringLiteral(const wxString& text)
{
    const std::string bytes = text.utf8_string();
    std::string out;
    talAppendJsStringLiteral(bytes.data(), bytes.size(), out);
    return wxString::FromUTF8(out.data(), out.size());
}

void talAppendJsStringLiteral(const char* text, std::size_t length, std::string& out)
{
    static const char hex[] = "0123456789ABCDEF";
    // Bytes that stand for themselves; the others are written escaped below.
    static const auto plain = [] {
        // Bytes below 0x20 stay false, so every control character is escaped. 0xE2 is checked when
        // the run stops, because it may start U+2028 or U+2029.
        std::array<bool, 256> table{};
        for (int c = 0x20; c < 0x100; ++c)
            table[c] = c != '"' && c != '\'' && c != '\\' && c != '<' && c != 0x7F && c != 0xE2;
        return table;
    }();
    // Room for one escape per eight bytes plus the two quotes: 80 bytes reserve 92 more.
    out.reserve(out.size() + length + length / 8 + 2);
    out += '"';
    for (std::size_t i = 0; i < length;) {
        const std::size_t from = i;
        // The cast keeps bytes of 0x80 and above from giving a negative index where char is
        // signed.
        while (i < length && plain[static_cast<unsigned char>(text[i])])
            ++i;
        out.append(text + from, i - from);
        if (i >= length)
            break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\'': out += "\\'"; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '<': out += "\\u003C"; break;
        default:
            // U+2028 and U+2029 are E2 80 A8 and E2 80 A9; any other E2 sequence stands as it is.
            if (c == 0xE2 && i + 2 < length && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
                out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                // With the ++i below, all three bytes of the separator are consumed.
                i += 2;
            } else if (c < 0x20 || c == 0x7F) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    out += '"';
}
