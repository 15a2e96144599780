// Compact storage for the texts of entries and lines.
//
// A book of a million entries holds some ten million short texts. As toolkit
// strings each would cost a 48-byte object, four bytes a character and a heap
// block; here:
//
// - talCompactText holds a text as UTF-8 in 16 bytes: up to 15 bytes in place
//   (amounts, references, lettering codes, most labels), longer texts in one heap
//   block of their own. Its bytes are always the UTF-8 the document writer writes
//   for the text's characters (a character XML does not allow as U+FFFD, see
//   core/talXmlChars.h), so the writer can copy them as they are and str() gives
//   back the string the document will hold.
// - talInternText keeps one copy of a text met again and again (account numbers)
//   for the whole process and gives a reference to it that stays valid until the
//   process ends: a line then holds one pointer. Used on the program's thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "core/talXmlChars.h"

class talCompactText {
public:
    talCompactText() noexcept { clearBytes(); }
    explicit talCompactText(const wxString& text) { clearBytes(); assign(text); }
    talCompactText(const talCompactText& other) { clearBytes(); assignBytes(other.view()); }
    talCompactText(talCompactText&& other) noexcept
    {
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        other.clearBytes();
    }
    talCompactText& operator=(const talCompactText& other)
    {
        if (this != &other)
            assignBytes(other.view());
        return *this;
    }
    talCompactText& operator=(talCompactText&& other) noexcept
    {
        if (this != &other) {
            release();
            std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
            other.clearBytes();
        }
        return *this;
    }
    ~talCompactText() { release(); }

    // The text's characters.
    void assign(const wxString& text);
    // A text as a document holds it (UTF-8, read as talXmlText reads it).
    void assignDocumentText(std::string_view utf8);

    bool empty() const noexcept { return m_bytes[kTag] == 0; }
    std::string_view view() const noexcept
    {
        if (m_bytes[kTag] != kHeap)
            return {m_bytes, static_cast<std::size_t>(static_cast<unsigned char>(m_bytes[kTag]))};
        const char* p = nullptr;
        std::uint32_t n = 0;
        std::memcpy(&p, m_bytes, sizeof p);
        std::memcpy(&n, m_bytes + sizeof p, sizeof n);
        return {p, n};
    }
    wxString str() const;

    // The UTF-8 the document writer writes for a string's characters; false when
    // a character XML does not allow was replaced.
    static bool appendUtf8(const wxString& text, std::string& out);

private:
    static constexpr std::size_t kTag = 15;
    static constexpr std::size_t kInline = 15;
    static constexpr char kHeap = static_cast<char>(0xFF);

    void clearBytes() noexcept { std::memset(m_bytes, 0, sizeof m_bytes); }
    void release() noexcept;
    void assignBytes(std::string_view utf8);

    // Up to 15 bytes in place with their count in the last byte, or a heap
    // pointer and a 32-bit length with kHeap in the last byte.
    char m_bytes[16];
};

// Writes one character as UTF-8, as the document writer does (at most four
// bytes): a character XML does not allow as U+FFFD.
inline void talPutUtf8(char*& out, std::uint32_t c)
{
    if (!talIsXmlChar(c))
        c = talXmlReplacementChar;
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The process's one copy of the text (see above). The empty text is a shared empty string.
const wxString& talInternText(const wxString& text);
// The same for a text as a document holds it (UTF-8, read as talXmlText reads it).
const wxString& talInternDocumentText(std::string_view utf8);
const wxString& talEmptyText();
// One empty compact text for all who share texts that are never changed in place.
const std::shared_ptr<const talCompactText>& talSharedEmptyText();
// The process's one copy of a list of tags (never freed), for the many posted
// operations that carry the same list.
const wxArrayString& talInternTags(const wxArrayString& tags);
