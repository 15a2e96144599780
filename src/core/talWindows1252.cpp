/*
 * Maps single Windows-1252 bytes to characters and back through one 32-entry table for 0x80 to
 * 0x9F. In both directions, every byte outside that range stands for the code point of the same
 * value.
 */
#include "core/talWindows1252.h"

namespace {

// The characters of 0x80 to 0x9F (0 where the byte is unused).
const wchar_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                          0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}   // namespace

wxUniChar talWindows1252Char(unsigned char byte)
{
    if (byte < 0x80 || byte >= 0xA0)
        return wxUniChar(static_cast<wxUint32>(byte));
    const wchar_t c = high[byte - 0x80];
    // A table entry of 0 marks an unused byte, which reads as U+FFFD.
    return wxUniChar(static_cast<wxUint32>(c != 0 ? c : 0xFFFD));
}

int talWindows1252Byte(wxUniChar c)
{
    const auto code = static_cast<unsigned long>(c.GetValue());
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<int>(code);
    // A linear search of the 32 entries; the byte is 0x80 plus the index found.
    for (int i = 0; i < 32; ++i)
        if (high[i] != 0 && static_cast<unsigned long>(high[i]) == code)
            return 0x80 + i;
    return -1;
}
