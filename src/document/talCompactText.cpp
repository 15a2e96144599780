/*
 * Keeps texts as the UTF-8 the document writer writes: bytes read from a document are kept as they
 * are when readsAsItself accepts them, and otherwise are read through talXmlText and encoded again
 * with appendUtf8, so characters XML refuses become U+FFFD. talCompactText stores those bytes in
 * its 16 bytes or in one heap block, and str() turns them back into a string. The intern functions
 * keep one copy of each text for the whole process, in a pool that is never freed. Texts of at
 * most 16 bytes are found through the ShortTexts table, and longer ones through a map keyed by
 * views into bytes the pool keeps.
 */
#include "document/talCompactText.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "document/talXmlScanner.h"

namespace {

// All bytes are ORed together, so one byte with its high bit set leaves a bit in its lane: 0xC3 in
// the fourth byte sets bit 31.
bool isAscii(std::string_view bytes)
{
    // Eight bytes at a time: no byte of an ASCII text has its high bit set.
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    std::uint64_t high = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        high |= word;
    }
    for (; n > 0; ++p, --n)
        high |= static_cast<unsigned char>(*p);
    return (high & 0x8080808080808080ULL) == 0;
}

// Text whose characters, as talXmlText reads them, are written back as these very
// bytes: UTF-8 of XML characters (what both scanners give). Eight bytes at a time
// first: ASCII with no control passes at once.
bool readsAsItself(std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    std::uint64_t suspects = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p, sizeof word);
        // (word - 0x20 in each byte) & ~word is nonzero in some high lane exactly when one byte of
        // the word is below 0x20, and OR-ing word adds every byte of 0x80 or more; lanes wrongly
        // flagged by a borrow only send the text to the full check.
        suspects |= ((word - ones * 0x20) & ~word) | word;
    }
    for (; n > 0; ++p, --n) {
        const auto c = static_cast<unsigned char>(*p);
        suspects |= (c < 0x20 || c >= 0x80) ? 0x80 : 0;
    }
    // One suspect byte anywhere sends the whole text to talIsXmlUtf8; text of bytes 0x20 to 0x7F
    // is accepted without it.
    return (suspects & 0x8080808080808080ULL) == 0 || talIsXmlUtf8(bytes.data(), bytes.size());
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
        // A lead byte whose sequence would run past the end becomes one character of its own
        // value, and continuation bits are masked without checking; C3 A9 gives (0x03 << 6) | 0x29
        // = 0xE9, "é".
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

// Every character is written, replaced or not; kept turns false at the first character
// talIsXmlChar refuses and stays false.
bool talCompactText::appendUtf8(const wxString& text, std::string& out)
{
    bool kept = true;
    for (const wxUniChar ch : text) {
        const auto c = static_cast<std::uint32_t>(ch.GetValue());
        kept = kept && talIsXmlChar(c);
        // talPutUtf8 writes at most four bytes, enough for any code point.
        char bytes[4];
        char* end = bytes;
        talPutUtf8(end, c);
        out.append(bytes, static_cast<std::size_t>(end - bytes));
    }
    return kept;
}

void talCompactText::release() noexcept
{
    // A kHeap tag means the first bytes hold the block's pointer; memcpy reads it whatever the
    // alignment of m_bytes.
    if (m_bytes[kTag] == kHeap) {
        char* p = nullptr;
        std::memcpy(&p, m_bytes, sizeof p);
        std::free(p);
    }
    // All-zero bytes are an empty text held in place (tag 0).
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
        // The tag holds the count 0 to 15 and so never equals kHeap (0xFF).
        m_bytes[kTag] = static_cast<char>(utf8.size());
        return;
    }
    // The new block is filled before release, since utf8 may view the old block, and a failed
    // malloc throws before the old text is touched.
    auto* p = static_cast<char*>(std::malloc(utf8.size()));
    if (p == nullptr)
        throw std::bad_alloc();
    std::memcpy(p, utf8.data(), utf8.size());
    const auto n = static_cast<std::uint32_t>(utf8.size());
    release();
    std::memcpy(m_bytes, &p, sizeof p);
    // The length follows the pointer; view() reads both back the same way.
    std::memcpy(m_bytes + sizeof p, &n, sizeof n);
    m_bytes[kTag] = kHeap;
}

void talCompactText::assign(const wxString& text)
{
    if (text.empty()) {
        release();
        return;
    }
    std::string bytes;
    // One byte per character to start; characters beyond ASCII make the string grow.
    bytes.reserve(text.length());
    appendUtf8(text, bytes);
    assignBytes(bytes);
}

void talCompactText::assignDocumentText(std::string_view utf8)
{
    // Bytes the writer would write again unchanged are copied as they are; any others are read as
    // talXmlText reads them and encoded again, so replacements match what the writer writes.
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
    // On the ASCII path each byte is one character, written straight into the string's buffer.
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

// Texts of at most 16 bytes (account numbers, the texts met on every line) by
// their bytes as two words, in a table probed in place: no hashing of bytes, no
// comparison through memcmp.
class ShortTexts {
public:
    static constexpr std::size_t kLongest = 16;

    const wxString* find(std::string_view bytes) const
    {
        if (m_slots.empty())
            return nullptr;
        const Key key(bytes);
        // The probe ends because add keeps the table at most half full, so an empty slot always
        // lies ahead.
        for (std::size_t i = key.hash() & m_mask;; i = (i + 1) & m_mask) {
            const Slot& slot = m_slots[i];
            if (slot.text == nullptr)
                return nullptr;
            if (slot.key == key)
                return slot.text;
        }
    }
    // Called only after find has missed; a second add of the same bytes would take a second slot.
    void add(std::string_view bytes, const wxString* text)
    {
        // Grows before the count passes half the slots; the first table has 1024 slots and each
        // growth doubles it, so the size stays a power of two and m_mask works.
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        place(Key(bytes), text);
        ++m_count;
    }

private:
    struct Key {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
        std::size_t length = 0;

        Key() = default;
        // The bytes are zero-padded to 16 and the length is kept, so "a" and "a\0" make different
        // keys.
        explicit Key(std::string_view bytes) : length(bytes.size())
        {
            char words[kLongest] = {};
            std::memcpy(words, bytes.data(), bytes.size());
            std::memcpy(&low, words, sizeof low);
            std::memcpy(&high, words + sizeof low, sizeof high);
        }
        std::size_t hash() const
        {
            const std::uint64_t mixed = (low ^ (high * 0x9E3779B97F4A7C15ULL) ^ length) * 0xBF58476D1CE4E5B9ULL;
            return static_cast<std::size_t>(mixed >> 32);
        }
        bool operator==(const Key& other) const
        {
            return low == other.low && high == other.high && length == other.length;
        }
    };
    struct Slot {
        Key key;
        const wxString* text = nullptr;
    };

    void place(const Key& key, const wxString* text)
    {
        std::size_t i = key.hash() & m_mask;
        while (m_slots[i].text != nullptr)
            i = (i + 1) & m_mask;
        m_slots[i] = {key, text};
    }
    void grow()
    {
        // The new, larger table is built in old and swapped in, after which old holds the previous
        // slots to be placed again.
        std::vector<Slot> old(std::max<std::size_t>(m_slots.size() * 2, 1024));
        old.swap(m_slots);
        m_mask = m_slots.size() - 1;
        for (const Slot& slot : old)
            if (slot.text != nullptr)
                place(slot.key, slot.text);
    }

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
};

// Never freed: the texts are referred to until the process ends. Looked up by
// views into the kept bytes, so finding a text met before makes no string.
struct TextPool {
    ShortTexts shortTexts;
    std::unordered_map<std::string_view, const wxString*> byBytes;
    // Deques never move their elements on push_back, so the views in byBytes and the pointers
    // handed out stay valid.
    std::deque<std::string> bytes;
    std::deque<wxString> texts;
};

TextPool& pool()
{
    // Allocated and never deleted, so references stay valid even while statics are destroyed.
    static TextPool* const shared = new TextPool;
    return *shared;
}

const wxString& intern(std::string_view bytes, const wxString* text)
{
    TextPool& p = pool();
    const bool isShort = bytes.size() <= ShortTexts::kLongest;
    if (isShort) {
        if (const wxString* found = p.shortTexts.find(bytes))
            return *found;
    } else {
        const auto found = p.byBytes.find(bytes);
        if (found != p.byBytes.end())
            return *found->second;
    }
    // A given text is stored only when its characters give exactly these bytes; otherwise the text
    // is rebuilt from the bytes.
    p.texts.push_back(text != nullptr ? *text : decode(bytes));
    const wxString* stored = &p.texts.back();
    if (isShort) {
        p.shortTexts.add(bytes, stored);
    } else {
        p.bytes.emplace_back(bytes);
        p.byBytes.emplace(p.bytes.back(), stored);
    }
    return *stored;
}

}  // namespace

const wxString& talEmptyText()
{
    static const wxString* const empty = new wxString;
    return *empty;
}

const std::shared_ptr<const talCompactText>& talSharedEmptyText()
{
    // Never freed, like the pool, so the reference outlives every user.
    static const auto* const empty = new std::shared_ptr<const talCompactText>(std::make_shared<const talCompactText>());
    return *empty;
}

const wxString& talInternText(const wxString& text)
{
    if (text.empty())
        return talEmptyText();
    std::string bytes;
    bytes.reserve(text.length());
    // A text whose characters were replaced is kept as its bytes say.
    const bool kept = talCompactText::appendUtf8(text, bytes);
    return intern(bytes, kept ? &text : nullptr);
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
