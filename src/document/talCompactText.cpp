#include "document/talCompactText.h"

#include <cstdlib>
#include <deque>
#include <memory>
#include <new>
#include <unordered_map>

#include "document/talXmlScanner.h"

namespace {

bool isAscii(std::string_view bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Text whose characters, as talXmlText reads them, are written back as these very
// bytes: ASCII, or UTF-8 of XML characters (what both scanners give).
bool readsAsItself(std::string_view bytes)
{
    return talIsXmlUtf8(bytes.data(), bytes.size()) || isAscii(bytes);
}

// The inverse of appendUtf8: every sequence it writes, whatever the code point.
wxString decode(std::string_view bytes)
{
    std::wstring wide;
    wide.reserve(bytes.size());
    const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned c = u[i];
        std::uint32_t code = c;
        std::size_t length = 1;
        if (c >= 0xF0 && i + 3 < n) {
            code = (c & 0x07u) << 18 | (u[i + 1] & 0x3Fu) << 12 | (u[i + 2] & 0x3Fu) << 6 | (u[i + 3] & 0x3Fu);
            length = 4;
        } else if (c >= 0xE0 && i + 2 < n) {
            code = (c & 0x0Fu) << 12 | (u[i + 1] & 0x3Fu) << 6 | (u[i + 2] & 0x3Fu);
            length = 3;
        } else if (c >= 0xC0 && i + 1 < n) {
            code = (c & 0x1Fu) << 6 | (u[i + 1] & 0x3Fu);
            length = 2;
        }
        wide.push_back(static_cast<wchar_t>(code));
        i += length;
    }
    return wxString(wide);
}

}  // namespace

void talCompactText::appendUtf8(const wxString& text, std::string& out)
{
    for (const wxUniChar ch : text) {
        char bytes[4];
        char* end = bytes;
        talPutUtf8(end, static_cast<std::uint32_t>(ch.GetValue()));
        out.append(bytes, static_cast<std::size_t>(end - bytes));
    }
}

void talCompactText::release() noexcept
{
    if (m_bytes[kTag] == kHeap) {
        char* p = nullptr;
        std::memcpy(&p, m_bytes, sizeof p);
        std::free(p);
    }
    clearBytes();
}

void talCompactText::assignBytes(std::string_view utf8)
{
    if (utf8.size() <= kInline) {
        char copy[kInline];
        if (!utf8.empty())
            std::memcpy(copy, utf8.data(), utf8.size());   // utf8 may point into this text
        release();
        if (!utf8.empty())
            std::memcpy(m_bytes, copy, utf8.size());
        m_bytes[kTag] = static_cast<char>(utf8.size());
        return;
    }
    auto* p = static_cast<char*>(std::malloc(utf8.size()));
    if (p == nullptr)
        throw std::bad_alloc();
    std::memcpy(p, utf8.data(), utf8.size());
    const auto n = static_cast<std::uint32_t>(utf8.size());
    release();
    std::memcpy(m_bytes, &p, sizeof p);
    std::memcpy(m_bytes + sizeof p, &n, sizeof n);
    m_bytes[kTag] = kHeap;
}

void talCompactText::assign(const wxString& text)
{
    std::string bytes;
    bytes.reserve(text.length());
    appendUtf8(text, bytes);
    assignBytes(bytes);
}

void talCompactText::assignDocumentText(std::string_view utf8)
{
    if (readsAsItself(utf8))
        assignBytes(utf8);
    else
        assign(talXmlText(utf8.data(), utf8.size()));
}

wxString talCompactText::str() const
{
    const std::string_view bytes = view();
    if (bytes.empty())
        return wxString();
    if (!isAscii(bytes))
        return decode(bytes);
    wxString text;
    {
        wxStringBufferLength buffer(text, bytes.size());
        wxChar* const out = buffer;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            out[i] = static_cast<wxChar>(bytes[i]);
        buffer.SetLength(bytes.size());
    }
    return text;
}

namespace {

// Never freed: the texts are referred to until the process ends. Looked up by
// views into the kept bytes, so finding a text met before makes no string.
struct TextPool {
    std::unordered_map<std::string_view, const wxString*> byBytes;
    std::deque<std::string> bytes;
    std::deque<wxString> texts;
};

TextPool& pool()
{
    static TextPool* const shared = new TextPool;
    return *shared;
}

const wxString& intern(std::string_view bytes, const wxString* text)
{
    TextPool& p = pool();
    const auto found = p.byBytes.find(bytes);
    if (found != p.byBytes.end())
        return *found->second;
    p.texts.push_back(text != nullptr ? *text : decode(bytes));
    const wxString* stored = &p.texts.back();
    p.bytes.emplace_back(bytes);
    p.byBytes.emplace(p.bytes.back(), stored);
    return *stored;
}

}  // namespace

const wxString& talEmptyText()
{
    static const wxString* const empty = new wxString;
    return *empty;
}

const wxString& talInternText(const wxString& text)
{
    if (text.empty())
        return talEmptyText();
    std::string bytes;
    bytes.reserve(text.length());
    talCompactText::appendUtf8(text, bytes);
    return intern(bytes, &text);
}

const wxArrayString& talInternTags(const wxArrayString& tags)
{
    // Keyed by each tag's UTF-8 with its length in front, so no two lists share a key.
    static auto* const lists = new std::unordered_map<std::string, std::unique_ptr<const wxArrayString>>;
    std::string key;
    for (const wxString& tag : tags) {
        std::string bytes;
        talCompactText::appendUtf8(tag, bytes);
        key += std::to_string(bytes.size());
        key += ':';
        key += bytes;
    }
    auto found = lists->find(key);
    if (found == lists->end())
        found = lists->emplace(std::move(key), std::make_unique<const wxArrayString>(tags)).first;
    return *found->second;
}

const wxString& talInternDocumentText(std::string_view utf8)
{
    if (utf8.empty())
        return talEmptyText();
    if (readsAsItself(utf8))
        return intern(utf8, nullptr);
    return talInternText(talXmlText(utf8.data(), utf8.size()));
}
