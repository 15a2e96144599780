#include "document/talXmlScanner.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

#include <wx/xml/xml.h>

#include "core/talReadingProgress.h"
#include "core/talXmlChars.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// Sixteen bytes at a time while they lie before end, to the first byte the marks
// find in them; else to where fewer than sixteen are left.
template <class Byte, class Marks>
const Byte* skipUnmarked(const Byte* p, const Byte* end, Marks marks)
{
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(marks(bytes)));
        if (found != 0)
            return p + __builtin_ctz(found);
        p += 16;
    }
    return p;
}
#endif

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The multi-byte character at p (its first byte at least 0x80), before end: true
// when it is UTF-8 of an XML character, p then past it.
bool skipUtf8Character(const unsigned char*& p, const unsigned char* end)
{
    const std::size_t n = talXmlUtf8Length(p, end);
    p += n;
    return n != 0;
}

}  // namespace

bool talIsXmlUtf8(const char* data, std::size_t size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* end = p + size;
    while (p < end) {
#if defined(__SSE2__)
        // Thirty-two bytes at a time: as signed bytes, both the controls and the
        // bytes of multi-byte characters are below 0x20; tabs and line ends are
        // let through.
        if (end - p >= 32) {
            const auto suspects = [](__m128i bytes) {
                const __m128i allowed = _mm_or_si128(
                    _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')),
                    _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))));
                return _mm_andnot_si128(allowed, _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)));
            };
            const __m128i low = suspects(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
            const __m128i high = suspects(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)));
            const unsigned marks = static_cast<unsigned>(_mm_movemask_epi8(low))
                                   | static_cast<unsigned>(_mm_movemask_epi8(high)) << 16;
            if (marks == 0) {
                p += 32;
                continue;
            }
            p += __builtin_ctz(marks);
        }
#endif
        // Eight bytes at a time in shorter texts: none below 0x20, none from 0x80.
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            constexpr std::uint64_t ones = 0x0101010101010101ULL;
            constexpr std::uint64_t highs = 0x8080808080808080ULL;
            if ((((word - ones * 0x20) & ~word) | word) & highs) {
                // a suspect among them: byte by byte below
            } else {
                p += 8;
                continue;
            }
        }
        const unsigned c = *p;
        if (c < 0x80) {
            if (!talIsXmlChar(c))
                return false;
            ++p;
            continue;
        }
        if (!skipUtf8Character(p, end))
            return false;
    }
    return true;
}

namespace {

// The text's characters are checked where the scanner meets them (values, text,
// comments, instructions, data sections); markup is ASCII by its own rules.
bool isXmlText(const char* begin, const char* end)
{
    return talIsXmlUtf8(begin, static_cast<std::size_t>(end - begin));
}

bool startsWith(const char* p, const char* end, std::string_view prefix)
{
    return static_cast<std::size_t>(end - p) >= prefix.size() && std::memcmp(p, prefix.data(), prefix.size()) == 0;
}

const char* find(const char* p, const char* end, std::string_view what)
{
    const std::string_view text(p, static_cast<std::size_t>(end - p));
    const std::size_t at = text.find(what);
    return at == std::string_view::npos ? nullptr : p + at;
}


// Before the root element: an optional declaration that names no encoding but
// UTF-8, then comments, processing instructions and white space; after it,
// comments, processing instructions and white space. A document type or stray
// text goes to expat.
bool hasPlainProlog(const char* p, const char* end)
{
    if (startsWith(p, end, "<?xml") && end - p > 5 && isSpace(p[5])) {
        const char* close = find(p, end, "?>");
        if (close == nullptr)
            return false;
        const std::string_view declaration(p, static_cast<std::size_t>(close - p));
        const std::size_t at = declaration.find("encoding");
        if (at != std::string_view::npos) {
            std::size_t i = at + 8;
            while (i < declaration.size() && isSpace(declaration[i]))
                ++i;
            if (i >= declaration.size() || declaration[i] != '=')
                return false;
            ++i;
            while (i < declaration.size() && isSpace(declaration[i]))
                ++i;
            if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
                return false;
            const std::size_t closing = declaration.find(declaration[i], i + 1);
            if (closing == std::string_view::npos
                || !talEqualsIgnoringAsciiCase(declaration.substr(i + 1, closing - i - 1), "utf-8"))
                return false;
        }
        p = close + 2;
    }
    for (;;) {
        while (p < end && isSpace(*p))
            ++p;
        if (startsWith(p, end, "<!--")) {
            const char* close = find(p + 4, end, "-->");
            if (close == nullptr)
                return false;
            p = close + 3;
        } else if (startsWith(p, end, "<?")) {
            // A declaration anywhere but at the very start is an error expat words.
            if (startsWith(p, end, "<?xml") && end - p > 5 && (isSpace(p[5]) || p[5] == '?'))
                return false;
            const char* close = find(p + 2, end, "?>");
            if (close == nullptr)
                return false;
            p = close + 2;
        } else {
            return end - p > 1 && p[0] == '<' && p[1] != '!' && p[1] != '/' && p[1] != '?' && !isSpace(p[1]);
        }
    }
}

bool hasPlainEpilog(const char* begin, const char* end)
{
    for (;;) {
        while (end > begin && isSpace(end[-1]))
            --end;
        const std::string_view text(begin, static_cast<std::size_t>(end - begin));
        std::size_t open = std::string_view::npos;
        if (text.size() >= 3 && text.substr(text.size() - 3) == "-->")
            open = text.rfind("<!--", text.size() - 3);
        else if (text.size() >= 2 && text.substr(text.size() - 2) == "?>")
            open = text.rfind("<?", text.size() - 2);
        else
            return !text.empty() && text.back() == '>';
        if (open == std::string_view::npos)
            return false;
        end = begin + open;
    }
}

std::size_t encodeUtf8(std::uint32_t c, char* out)
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// The reference at p ("&...;", one of the five predefined entities or a character
// reference to an XML character): its UTF-8 bytes go to out (at most 4, never more
// than the reference's own length) and p moves past it. 0 when it is not one.
std::size_t decodeReference(const char*& p, char* out)
{
    const char* q = p + 1;
    const char* semicolon = q;
    while (*semicolon != '\0' && *semicolon != ';' && semicolon - q < 12)
        ++semicolon;
    if (*semicolon != ';')
        return 0;
    const std::string_view name(q, static_cast<std::size_t>(semicolon - q));
    char c = 0;
    if (name == "lt")
        c = '<';
    else if (name == "gt")
        c = '>';
    else if (name == "amp")
        c = '&';
    else if (name == "apos")
        c = '\'';
    else if (name == "quot")
        c = '"';
    if (c != 0) {
        out[0] = c;
        p = semicolon + 1;
        return 1;
    }
    if (name.size() < 2 || name[0] != '#')
        return 0;
    const bool hex = name[1] == 'x';
    std::size_t i = hex ? 2 : 1;
    if (i >= name.size())
        return 0;
    std::uint32_t code = 0;
    for (; i < name.size(); ++i) {
        const char d = name[i];
        std::uint32_t digit = 0;
        if (d >= '0' && d <= '9')
            digit = static_cast<std::uint32_t>(d - '0');
        else if (hex && d >= 'a' && d <= 'f')
            digit = static_cast<std::uint32_t>(d - 'a' + 10);
        else if (hex && d >= 'A' && d <= 'F')
            digit = static_cast<std::uint32_t>(d - 'A' + 10);
        else
            return 0;
        code = code * (hex ? 16 : 10) + digit;
        if (code > 0x10FFFF)
            return 0;
    }
    if (!talIsXmlChar(code))
        return 0;
    p = semicolon + 1;
    return encodeUtf8(code, out);
}

// The bytes that end a plain run of an attribute value.
struct AttributeStops {
    bool stop[256] = {};
    constexpr AttributeStops()
    {
        for (char c : {'\0', '&', '<', '\t', '\n', '\r'})
            stop[static_cast<unsigned char>(c)] = true;
    }
};
constexpr AttributeStops kAttributeStops;

// The bytes that end a plain run of an attribute value in either quote: its
// closing quote, one of the attribute stops, a control, a byte of a multi-byte
// character (checked on the way).
struct QuotedStops {
    bool stop[2][256] = {};
    constexpr QuotedStops()
    {
        for (int c = 0; c < 256; ++c)
            stop[0][c] = stop[1][c] = kAttributeStops.stop[c] || c < 0x20 || c >= 0x80;
        stop[0][static_cast<unsigned char>('"')] = true;
        stop[1][static_cast<unsigned char>('\'')] = true;
    }
};
constexpr QuotedStops kQuotedStops;

// An attribute value as expat gives it, decoded in place: references replaced,
// tabs and line ends read as spaces. False when expat would refuse it.
bool decodeAttribute(char* value, std::size_t& length)
{
    char* p = value;
    while (!kAttributeStops.stop[static_cast<unsigned char>(*p)])
        ++p;
    if (*p == '\0') {
        length = static_cast<std::size_t>(p - value);
        return true;
    }
    char* out = p;
    const char* in = p;
    while (*in != '\0') {
        const char c = *in;
        if (c == '<') {
            return false;
        } else if (c == '&') {
            char bytes[4];
            const std::size_t n = decodeReference(in, bytes);
            if (n == 0)
                return false;
            std::memcpy(out, bytes, n);
            out += n;
        } else if (c == '\t' || c == '\n' || c == '\r') {
            *out++ = ' ';
            in += (c == '\r' && in[1] == '\n') ? 2 : 1;
        } else {
            *out++ = *in++;
        }
    }
    *out = '\0';
    length = static_cast<std::size_t>(out - value);
    return true;
}

// Line ends as expat reports them in comments and instructions.
std::size_t normaliseLineEnds(char* text)
{
    // Untouched when there is nothing to change (an empty value may be read-only).
    const char* first = std::strchr(text, '\r');
    if (first == nullptr)
        return std::strlen(text);
    char* out = text + (first - text);
    for (const char* in = first; *in != '\0';) {
        if (*in == '\r') {
            *out++ = '\n';
            in += in[1] == '\n' ? 2 : 1;
        } else {
            *out++ = *in++;
        }
    }
    *out = '\0';
    return static_cast<std::size_t>(out - text);
}

// The bytes a name may start with (1) and go on with (2): ASCII only. A name
// with other characters goes to expat, whose rules for them are finer.
struct NameBytes {
    unsigned char kind[256] = {};
    constexpr NameBytes()
    {
        for (int c = 0; c < 256; ++c) {
            const bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
            const bool inside = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
            kind[c] = static_cast<unsigned char>(start ? 1 : inside ? 2 : 0);
        }
    }
};
constexpr NameBytes kNameBytes;

bool isNameStart(unsigned char c)
{
    return kNameBytes.kind[c] == 1;
}

bool isNameChar(unsigned char c)
{
    return kNameBytes.kind[c] != 0;
}

// The in-place parser: one pass over the text, in place, for the XML the
// program writes and its usual variants (elements, attributes in either quotes,
// references, text, comments, instructions, data sections, a declaration at the
// start). Whatever else it meets, or anything not well-formed, makes it give up
// (false) and expat read the text instead.
class Tokenizer {
public:
    // Over a growing text, what is readable ends at readable.
    Tokenizer(char* begin, char* end, talXmlSink& sink, talGrowingText* growing, char* readable)
        : m_p(begin),
          m_end(end),
          m_begin(begin),
          m_told(begin + talReadingStep),
          m_sink(sink),
          m_growing(growing),
          m_readable(readable)
    {
    }

    bool document();

private:
    bool at(std::string_view what) const
    {
        return static_cast<std::size_t>(m_end - m_p) >= what.size() && std::memcmp(m_p, what.data(), what.size()) == 0;
    }
    // The loops run on a local cursor: the text's bytes may alias m_p, which
    // would otherwise be stored at every byte.
    void skipSpaces()
    {
        char* p = m_p;
        while (p < m_end && isSpace(*p))
            ++p;
        m_p = p;
    }
    // A name at the cursor (empty when there is none).
    std::string_view name()
    {
        char* const start = m_p;
        char* p = start;
        if (p < m_end && isNameStart(static_cast<unsigned char>(*p))) {
            ++p;
            while (p < m_end && isNameChar(static_cast<unsigned char>(*p)))
                ++p;
        }
        m_p = p;
        return std::string_view(start, static_cast<std::size_t>(p - start));
    }
    bool declaration();
    bool content();
    bool startTag();
    bool isNewAttribute(std::string_view key);
    bool endTag();
    bool comment();
    bool instruction();
    bool dataSection();
    bool text(char* begin, char* end);
    // Waits for the text to be readable past the cursor; false when it will not be.
    bool moreText();
    // A quoted value at the cursor, zero-terminated in place; false when there is none.
    bool quoted(char*& value);
    // "=" with white space around it.
    bool sign();
    // The piece of markup from start to the cursor is no longer than expat holds.
    bool withinLimit(const char* start) const { return static_cast<std::size_t>(m_p - start) <= talXmlMarkupLimit; }
    // "= value" after an attribute's name, white space allowed around the sign;
    // the value decoded in place (decodeAttribute).
    bool assigned(char*& value, std::size_t& length);

    char* m_p;
    char* m_end;
    char* m_begin;
    char* m_told;   // the reading is told again once m_p passes it
    talXmlSink& m_sink;
    talGrowingText* m_growing;   // null: the whole text is there
    char* m_readable;            // a piece of markup starting before it ends before it
    std::vector<talXmlAttribute> m_attributes;
    std::vector<std::string_view> m_open;
    std::unordered_set<std::string_view> m_names;
};

bool Tokenizer::quoted(char*& value)
{
    if (m_p >= m_end || (*m_p != '"' && *m_p != '\''))
        return false;
    const char quote = *m_p++;
    value = m_p;
    char* close = static_cast<char*>(std::memchr(m_p, quote, static_cast<std::size_t>(m_end - m_p)));
    if (close == nullptr)
        return false;
    *close = '\0';
    m_p = close + 1;
    return true;
}

bool Tokenizer::sign()
{
    skipSpaces();
    if (m_p >= m_end || *m_p != '=')
        return false;
    ++m_p;
    skipSpaces();
    return true;
}

bool Tokenizer::assigned(char*& value, std::size_t& length)
{
    if (!sign() || m_p >= m_end || (*m_p != '"' && *m_p != '\''))
        return false;
    // Most values hold nothing to decode: one pass to the closing quote, the
    // characters checked on the way.
    const char quote = *m_p;
    const bool* stop = kQuotedStops.stop[quote == '"' ? 0 : 1];
    const auto* p = reinterpret_cast<const unsigned char*>(m_p + 1);
    const auto* end = reinterpret_cast<const unsigned char*>(m_end);
    for (;;) {
#if defined(__SSE2__)
        // Sixteen bytes at a time while they lie in the text: the quote, '&', '<',
        // and (as signed bytes below 0x20) controls and multi-byte characters.
        p = skipUnmarked(p, end, [quote](__m128i bytes) {
            return _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(quote)), _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20))),
                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('&')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('<'))));
        });
#endif
        while (!stop[*p])
            ++p;
        if (*p < 0x80)
            break;
        if (!skipUtf8Character(p, end))
            return false;
    }
    value = m_p + 1;
    char* close = value + (reinterpret_cast<const char*>(p) - value);
    if (*close != quote) {
        // References, blanks, or something to refuse: the whole value checked and decoded.
        close = static_cast<char*>(std::memchr(value, quote, static_cast<std::size_t>(m_end - value)));
        if (close == nullptr || !isXmlText(value, close))
            return false;
        *close = '\0';
        m_p = close + 1;
        return decodeAttribute(value, length);
    }
    length = static_cast<std::size_t>(close - value);
    *close = '\0';
    m_p = close + 1;
    return true;
}

bool Tokenizer::document()
{
    if (at("<?xml") && m_end - m_p > 5 && isSpace(m_p[5]) && !declaration())
        return false;
    bool rootSeen = false;
    for (;;) {
        skipSpaces();
        if (m_p >= m_end)
            return rootSeen;
        if (at("<!--")) {
            if (!comment())
                return false;
        } else if (at("<?")) {
            if (!instruction())
                return false;
        } else if (!rootSeen && *m_p == '<') {
            rootSeen = true;
            if (!startTag() || !content())
                return false;
            // What follows the root is read once the whole text is there.
            if (m_growing != nullptr && (m_growing->readablePast(m_end) == nullptr || !hasPlainEpilog(m_begin, m_end)))
                return false;
            m_readable = m_end;
        } else {
            return false;   // text, a second root, a document type
        }
    }
}

// version="1.n" [encoding="..."] [standalone="yes|no"], in that order.
bool Tokenizer::declaration()
{
    const char* const start = m_p;
    m_p += 5;
    const std::string_view names[] = {"version", "encoding", "standalone"};
    std::size_t next = 0;
    bool hasVersion = false;
    for (;;) {
        const bool spaced = m_p < m_end && isSpace(*m_p);
        skipSpaces();
        if (at("?>")) {
            m_p += 2;
            return hasVersion && withinLimit(start);
        }
        if (!spaced)
            return false;
        const std::string_view key = name();
        while (next < 3 && names[next] != key)
            ++next;
        if (next == 3)
            return false;
        char* value = nullptr;
        if (!sign() || !quoted(value))
            return false;
        // Up to the closing quote, whatever bytes the value holds.
        const std::string_view text(value, static_cast<std::size_t>(m_p - 1 - value));
        if (next == 0) {
            if (text.size() < 3 || text.substr(0, 2) != "1." || text.find_first_not_of("0123456789", 2) != std::string_view::npos)
                return false;
            m_sink.declaration(text.data(), text.size());
            hasVersion = true;
        } else if (next == 2 && text != "yes" && text != "no") {
            return false;
        }
        ++next;
    }
}

// From after a start tag to the end of the document's root element.
bool Tokenizer::content()
{
    while (!m_open.empty()) {
        if (m_p >= m_readable && !moreText())
            return false;
        char* run = m_p;
        char* stop = static_cast<char*>(std::memchr(m_p, '<', static_cast<std::size_t>(m_end - m_p)));
        if (stop == nullptr)
            return false;
        if (stop > run && !text(run, stop))
            return false;
        m_p = stop;
        if (m_p >= m_told) {
            m_sink.reading(static_cast<std::size_t>(m_p - m_begin), static_cast<std::size_t>(m_end - m_begin));
            m_told = m_p + talReadingStep;
        }
        bool ok = false;
        if (m_p[1] == '/')
            ok = endTag();
        else if (at("<!--"))
            ok = comment();
        else if (at("<![CDATA["))
            ok = dataSection();
        else if (m_p[1] == '?')
            ok = instruction();
        else
            ok = startTag();
        if (!ok)
            return false;
    }
    return true;
}

bool Tokenizer::moreText()
{
    if (m_growing == nullptr)
        return false;
    const char* readable = m_growing->readablePast(m_p);
    if (readable == nullptr)
        return false;
    m_readable = m_begin + (readable - m_begin);   // the text's own bytes, writable
    return true;
}

bool Tokenizer::startTag()
{
    const char* const start = m_p++;
    const std::string_view tag = name();
    if (tag.empty())
        return false;
    m_attributes.clear();
    for (;;) {
        const bool spaced = m_p < m_end && isSpace(*m_p);
        skipSpaces();
        if (m_p >= m_end)
            return false;
        if (*m_p == '>' || at("/>"))
            break;
        if (!spaced)
            return false;
        const std::string_view key = name();
        if (key.empty())
            return false;
        char* value = nullptr;
        std::size_t length = 0;
        if (!assigned(value, length))
            return false;
        if (m_attributes.size() >= talXmlAttributeLimit || !isNewAttribute(key))
            return false;
        // Field by field: a whole temporary copied in stalls on its own stores.
        talXmlAttribute& attribute = m_attributes.emplace_back();
        attribute.name = key.data();
        attribute.nameLength = key.size();
        attribute.value = value;
        attribute.valueLength = length;
    }
    if (m_open.size() >= talXmlDepthLimit)
        return false;
    const bool empty = *m_p == '/';
    m_p += empty ? 2 : 1;
    if (!withinLimit(start))
        return false;
    m_sink.startElement(tag.data(), tag.size(), m_attributes.data(), m_attributes.size(), true);
    if (empty)
        m_sink.endElement();
    else
        m_open.push_back(tag);
    return true;
}

// Duplicates are found by scanning the few attributes of an element, by a set
// of names past a handful.
bool Tokenizer::isNewAttribute(std::string_view key)
{
    constexpr std::size_t kScanned = 8;
    if (m_attributes.size() < kScanned) {
        for (const talXmlAttribute& other : m_attributes)
            if (other.nameLength == key.size() && talEqualShortBytes(other.name, key.data(), key.size()))
                return false;
        return true;
    }
    if (m_attributes.size() == kScanned) {
        m_names.clear();
        for (const talXmlAttribute& other : m_attributes)
            m_names.emplace(other.name, other.nameLength);
    }
    return m_names.insert(key).second;
}

bool Tokenizer::endTag()
{
    const char* const start = m_p;
    m_p += 2;
    const std::string_view tag = name();
    skipSpaces();
    if (m_open.empty() || tag != m_open.back() || m_p >= m_end || *m_p != '>')
        return false;
    ++m_p;
    if (!withinLimit(start))
        return false;
    m_open.pop_back();
    m_sink.endElement();
    return true;
}

bool Tokenizer::comment()
{
    const char* const start = m_p;
    char* data = m_p + 4;
    const char* dashes = find(data, m_end, "--");
    if (dashes == nullptr || dashes + 2 >= m_end || dashes[2] != '>')
        return false;   // "--" inside, or a comment that does not end
    if (!isXmlText(data, dashes))
        return false;
    char* close = data + (dashes - data);
    *close = '\0';
    m_p = close + 3;
    if (!withinLimit(start))
        return false;
    const std::size_t length = normaliseLineEnds(data);
    if (length > 0 && data[length - 1] == '-')
        return false;
    m_sink.comment(data, length);
    return true;
}

bool Tokenizer::instruction()
{
    const char* const start = m_p;
    m_p += 2;
    const std::string_view target = name();
    if (target.empty() || talEqualsIgnoringAsciiCase(target, "xml"))
        return false;
    if (!at("?>") && (m_p >= m_end || !isSpace(*m_p)))
        return false;
    skipSpaces();
    char* data = m_p;
    const char* close = find(data, m_end, "?>");
    if (close == nullptr || !isXmlText(data, close))
        return false;
    char* stop = data + (close - data);
    *stop = '\0';
    m_p = stop + 2;
    if (!withinLimit(start))
        return false;
    const std::size_t length = normaliseLineEnds(data);
    m_sink.processingInstruction(target.data(), target.size(), data, length);
    return true;
}

bool Tokenizer::dataSection()
{
    char* data = m_p + 9;
    const char* close = find(data, m_end, "]]>");
    if (close == nullptr || !isXmlText(data, close))
        return false;
    char* stop = data + (close - data);
    *stop = '\0';
    m_p = stop + 3;
    const std::size_t length = normaliseLineEnds(data);
    m_sink.startCdata();
    if (length > 0)
        m_sink.characters(data, length);
    m_sink.endCdata();
    return true;
}

// Character data in the pieces expat reports it in (a run of characters, each line
// end, each reference), since the reader drops leading white-space pieces as the
// toolkit's loader does. The pieces are written back over the text as they are
// read (a line end as "\n", a reference as its character), so that they lie one
// after the other there: whoever gathers them has nothing to copy.
bool Tokenizer::text(char* begin, char* end)
{
    // The usual run between two tags: a line end and the indentation.
    if (*begin == '\n') {
        const char* blank = begin + 1;
        while (blank < end && (*blank == ' ' || *blank == '\t'))
            ++blank;
        if (blank == end) {
            m_sink.characters(begin, 1);
            if (end - begin > 1)
                m_sink.characters(begin + 1, static_cast<std::size_t>(end - begin - 1));
            return true;
        }
    }
    if (!isXmlText(begin, end))
        return false;
    // What is written never passes what is read: a piece is never longer than its bytes.
    char* out = begin;
    const char* p = begin;
    while (p < end) {
        std::size_t n = 0;
        if (*p == '\n' || *p == '\r') {
            p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
            *out = '\n';
            n = 1;
        } else if (*p == '&') {
            char bytes[4];
            n = decodeReference(p, bytes);
            if (n == 0 || p > end)
                return false;
            std::memcpy(out, bytes, n);
        } else {
            const char* run = p;
            while (p < end && *p != '\n' && *p != '\r' && *p != '&') {
                if (*p == ']' && end - p >= 3 && p[1] == ']' && p[2] == '>')
                    return false;
                ++p;
            }
            n = static_cast<std::size_t>(p - run);
            if (out != run)
                std::memmove(out, run, n);
        }
        m_sink.characters(out, n);
        out += n;
    }
    return true;
}

}  // namespace

namespace {

bool scanInPlace(char* begin, char* end, talXmlSink& sink, talGrowingText* growing)
{
    char* readable = end;
    if (growing != nullptr) {
        // The prolog must lie in what is readable first (some hundreds of kilobytes).
        const char* first = growing->readablePast(begin);
        if (first == nullptr)
            return false;
        readable = begin + (first - begin);
    }
    if (startsWith(begin, readable, "\xEF\xBB\xBF"))
        begin += 3;
    if (!hasPlainProlog(begin, readable) || (growing == nullptr && !hasPlainEpilog(begin, end)))
        return false;
    Tokenizer tokenizer(begin, end, sink, growing, readable);
    return tokenizer.document();
}

}  // namespace

bool talScanXmlInPlace(char* begin, char* end, talXmlSink& sink)
{
    return scanInPlace(begin, end, sink, nullptr);
}

void talXmlSink::reading(std::size_t done, std::size_t total)
{
    talTellReading(done, total);
}

namespace {

// A search may read this much past what it finds (whole vectors at a time).
constexpr std::size_t kSearchSlack = 4096;

}  // namespace

talGrowingText::talGrowingText(const char* begin, std::size_t size) : m_begin(begin), m_size(size) {}

void talGrowingText::wrote(std::size_t written)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_written = std::min(written, m_size);
    }
    m_changed.notify_all();
}

void talGrowingText::finish(bool ok)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
        m_ok = ok;
        if (ok)
            m_written = m_size;
    }
    m_changed.notify_all();
}

const char* talGrowingText::readablePast(const char* from)
{
    const auto at = static_cast<std::size_t>(from - m_begin);
    while (m_lastEnd <= at) {
        if (m_markup == Markup::TooLong)
            return nullptr;
        std::size_t written = 0;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_done && m_written <= m_followedTo)
                ++m_stalls;
            m_changed.wait(lock, [this] { return m_done || m_written > m_followedTo; });
            if (m_done && !m_ok)
                return nullptr;
            if (m_done)
                return m_begin + m_size;
            written = m_written;
        }
        // The markup is followed here, on the scanner's side, as the bytes come.
        m_followedTo = written;
        if (written > kSearchSlack && m_markup != Markup::Unsure)
            follow(written - kSearchSlack);
    }
    return m_begin + m_lastEnd;
}

// The markup from where it was left up to limit, each complete piece's end kept,
// the way the in-place scanner reads it (the same closing marks, searched from
// the same places).
void talGrowingText::follow(std::size_t limit)
{
    const char* p = m_begin + m_followed;
    const char* const end = m_begin + limit;
    auto ended = [this, &p](const char* after) {
        p = after;
        m_markup = Markup::Outside;
        m_lastEnd = static_cast<std::size_t>(after - m_begin);
    };
    while (p < end) {
        if (m_markup == Markup::Outside) {
            const auto* open = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
            if (open == nullptr) {
                p = end;
                continue;
            }
            if (end - open < 9) {
                p = open;   // what starts there is told by the next bytes
                break;
            }
            m_markupStart = static_cast<std::size_t>(open - m_begin);
            if (startsWith(open, end, "<!--")) {
                m_markup = Markup::Comment;
                p = open + 4;
            } else if (startsWith(open, end, "<![CDATA[")) {
                m_markup = Markup::DataSection;
                p = open + 9;
            } else if (open[1] == '?') {
                m_markup = Markup::Instruction;
                p = open + 2;
            } else if (open[1] == '!') {
                m_markup = Markup::Unsure;   // a document type: the scanner gives up on it
                break;
            } else {
                m_markup = Markup::Tag;
                p = open + 1;
            }
        } else if (m_markup == Markup::Tag) {
#if defined(__SSE2__)
            // Names and values: sixteen bytes at a time to a quote or the tag's end.
            p = skipUnmarked(p, end, [](__m128i bytes) {
                return _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\''))),
                    _mm_cmpeq_epi8(bytes, _mm_set1_epi8('>')));
            });
#endif
            while (p < end && *p != '"' && *p != '\'' && *p != '>')
                ++p;
            if (p == end)
                break;
            if (*p == '>')
                ended(p + 1);
            else
                m_markup = *p++ == '"' ? Markup::DoubleQuoted : Markup::SingleQuoted;
        } else if (m_markup == Markup::DoubleQuoted || m_markup == Markup::SingleQuoted) {
            const char quote = m_markup == Markup::DoubleQuoted ? '"' : '\'';
            const auto* close = static_cast<const char*>(std::memchr(p, quote, static_cast<std::size_t>(end - p)));
            if (close == nullptr) {
                p = end;
            } else {
                p = close + 1;
                m_markup = Markup::Tag;
            }
        } else {
            const std::string_view mark = m_markup == Markup::Comment       ? "-->"
                                          : m_markup == Markup::Instruction ? "?>"
                                                                            : "]]>";
            const char* close = find(p, end, mark);
            if (close == nullptr) {
                // A mark may straddle the limit: its first bytes are looked at again.
                p = std::max(p, end - (mark.size() - 1));
                break;
            }
            ended(close + mark.size());
        }
    }
    const bool heldWhole = m_markup == Markup::Tag || m_markup == Markup::DoubleQuoted
                           || m_markup == Markup::SingleQuoted || m_markup == Markup::Comment
                           || m_markup == Markup::Instruction;
    if (heldWhole && static_cast<std::size_t>(p - m_begin) - m_markupStart > talXmlMarkupLimit)
        m_markup = Markup::TooLong;
    if (m_markup != Markup::Unsure && m_markup != Markup::TooLong)
        m_followed = static_cast<std::size_t>(p - m_begin);
}

namespace {

// The scanner's calls, written one after the other into blocks that go from the
// scanning thread to the one that makes the calls again. Names, attributes and
// most texts point into the document's text, whose bytes stay as they are once
// reported; what lies elsewhere (a decoded reference, a line end) is copied.
enum class Call : unsigned char {
    Start,
    End,
    Bytes,   // character data
    StartCdata,
    EndCdata,
    Comment,
    Instruction,
    Declaration,
    Reading,
};

struct CallBlock {
    static constexpr std::size_t kSize = std::size_t(256) << 10;
    std::unique_ptr<unsigned char[]> bytes{new unsigned char[kSize]};
    std::size_t used = 0;
    bool last = false;   // the scanning's end: ok tells its result
    bool ok = false;
};

// A few blocks going round between the two threads.
class CallPipe {
public:
    // Thrown on the scanning thread once the calling one has given up.
    struct Stopped {};

    CallPipe()
    {
        for (CallBlock& block : m_blocks)
            m_empty.push_back(&block);
    }
    CallBlock* emptyBlock()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_hasEmpty.wait(lock, [this] { return m_stopped || !m_empty.empty(); });
        if (m_stopped)
            throw Stopped();
        CallBlock* block = m_empty.back();
        m_empty.pop_back();
        block->used = 0;
        return block;
    }
    void pass(CallBlock* block)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_full.push_back(block);
        }
        m_hasFull.notify_one();
    }
    CallBlock* fullBlock()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_hasFull.wait(lock, [this] { return !m_full.empty(); });
        CallBlock* block = m_full.front();
        m_full.pop_front();
        return block;
    }
    void giveBack(CallBlock* block)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_empty.push_back(block);
        }
        m_hasEmpty.notify_one();
    }
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopped = true;
        }
        m_hasEmpty.notify_all();
    }

private:
    std::array<CallBlock, 4> m_blocks;
    std::mutex m_mutex;
    std::condition_variable m_hasEmpty;
    std::condition_variable m_hasFull;
    std::vector<CallBlock*> m_empty;
    std::deque<CallBlock*> m_full;
    bool m_stopped = false;
};

template <class T>
void put(unsigned char*& p, const T& value)
{
    std::memcpy(p, &value, sizeof value);
    p += sizeof value;
}

template <class T>
T take(const unsigned char*& p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    p += sizeof value;
    return value;
}

// The sink of the scanning thread.
class CallRecorder final : public talXmlSink {
public:
    CallRecorder(CallPipe& pipe, const char* textBegin, const char* textEnd)
        : m_pipe(pipe), m_block(pipe.emptyBlock()), m_textBegin(textBegin), m_textEnd(textEnd)
    {
    }
    void finish(bool ok)
    {
        m_block->last = true;
        m_block->ok = ok;
        m_pipe.pass(m_block);
    }

    void startElement(const char* name, std::size_t nameLength, const talXmlAttribute* attributes,
                      std::size_t count, bool stable) override
    {
        unsigned char* p = room(Call::Start, sizeof name + 2 * sizeof count + 1 + count * sizeof *attributes);
        put(p, name);
        put(p, nameLength);
        put(p, count);
        put(p, stable);
        if (count > 0)
            std::memcpy(p, attributes, count * sizeof *attributes);
    }
    void endElement() override { room(Call::End, 0); }
    void characters(const char* s, std::size_t len) override { bytes(Call::Bytes, s, len); }
    void startCdata() override { room(Call::StartCdata, 0); }
    void endCdata() override { room(Call::EndCdata, 0); }
    void comment(const char* data, std::size_t len) override { bytes(Call::Comment, data, len); }
    void processingInstruction(const char* target, std::size_t targetLength, const char* data,
                               std::size_t len) override
    {
        unsigned char* p = room(Call::Instruction, sizeof target + sizeof targetLength + sizeof data + sizeof len);
        put(p, target);
        put(p, targetLength);
        put(p, data);
        put(p, len);
    }
    void declaration(const char* version, std::size_t length) override { bytes(Call::Declaration, version, length); }
    void reading(std::size_t done, std::size_t total) override
    {
        unsigned char* p = room(Call::Reading, sizeof done + sizeof total);
        put(p, done);
        put(p, total);
    }

private:
    // Room for a call and its size bytes, in a new block when this one is full.
    unsigned char* room(Call call, std::size_t size)
    {
        if (m_block->used + 1 + size > CallBlock::kSize) {
            m_pipe.pass(m_block);
            m_block = m_pipe.emptyBlock();
        }
        unsigned char* p = m_block->bytes.get() + m_block->used;
        m_block->used += 1 + size;
        *p = static_cast<unsigned char>(call);
        return p + 1;
    }
    // A text by its place in the document, else copied (only the few bytes of a
    // decoded reference or a line end lie elsewhere).
    void bytes(Call call, const char* s, std::size_t len)
    {
        const bool inText = s >= m_textBegin && s + len <= m_textEnd;
        if (inText || len == 0) {
            unsigned char* p = room(call, 1 + sizeof s + sizeof len);
            put(p, true);
            put(p, s);
            put(p, len);
            return;
        }
        unsigned char* p = room(call, 1 + sizeof len + len);
        put(p, false);
        put(p, len);
        std::memcpy(p, s, len);
    }

    CallPipe& m_pipe;
    CallBlock* m_block;
    const char* m_textBegin;
    const char* m_textEnd;
};

// A text as bytes() wrote it.
std::string_view takeBytes(const unsigned char*& p)
{
    if (take<bool>(p)) {
        const auto* s = take<const char*>(p);
        return std::string_view(s, take<std::size_t>(p));
    }
    const auto len = take<std::size_t>(p);
    const auto* s = reinterpret_cast<const char*>(p);
    p += len;
    return std::string_view(s, len);
}

void replay(const CallBlock& block, talXmlSink& sink)
{
    const unsigned char* p = block.bytes.get();
    const unsigned char* const end = p + block.used;
    while (p < end) {
        switch (static_cast<Call>(*p++)) {
        case Call::Start: {
            const auto* name = take<const char*>(p);
            const auto nameLength = take<std::size_t>(p);
            const auto count = take<std::size_t>(p);
            const bool stable = take<bool>(p);
            // The block is aligned for its first call only: the attributes are copied out.
            talXmlAttribute attributes[16];
            std::vector<talXmlAttribute> many;
            talXmlAttribute* list = attributes;
            if (count > std::size(attributes)) {
                many.resize(count);
                list = many.data();
            }
            if (count > 0)
                std::memcpy(list, p, count * sizeof *list);
            p += count * sizeof *list;
            sink.startElement(name, nameLength, list, count, stable);
            break;
        }
        case Call::End:
            sink.endElement();
            break;
        case Call::Bytes: {
            const std::string_view text = takeBytes(p);
            sink.characters(text.data(), text.size());
            break;
        }
        case Call::StartCdata:
            sink.startCdata();
            break;
        case Call::EndCdata:
            sink.endCdata();
            break;
        case Call::Comment: {
            const std::string_view text = takeBytes(p);
            sink.comment(text.data(), text.size());
            break;
        }
        case Call::Instruction: {
            const auto* target = take<const char*>(p);
            const auto targetLength = take<std::size_t>(p);
            const auto* data = take<const char*>(p);
            const auto len = take<std::size_t>(p);
            sink.processingInstruction(target, targetLength, data, len);
            break;
        }
        case Call::Declaration: {
            const std::string_view text = takeBytes(p);
            sink.declaration(text.data(), text.size());
            break;
        }
        case Call::Reading: {
            const auto done = take<std::size_t>(p);
            sink.reading(done, take<std::size_t>(p));
            break;
        }
        }
    }
}

}  // namespace

bool talScanXmlInPlaceAlongside(char* begin, char* end, talXmlSink& sink, talGrowingText* growing)
{
    CallPipe pipe;
    std::thread scanning;
    try {
        scanning = std::thread([&pipe, begin, end, growing] {
            try {
                CallRecorder recorder(pipe, begin, end);
                bool ok = false;
                try {
                    ok = scanInPlace(begin, end, recorder, growing);
                } catch (const CallPipe::Stopped&) {
                    return;
                } catch (...) {
                    ok = false;   // memory ran out: the streaming route reads it then
                }
                recorder.finish(ok);
            } catch (const CallPipe::Stopped&) {
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: the scanning and the sink's calls on this one.
        return scanInPlace(begin, end, sink, growing);
    }
    // Should a call of the sink throw, the scanning stops at its next block.
    struct Joined {
        CallPipe& pipe;
        std::thread& thread;
        ~Joined()
        {
            pipe.stop();
            thread.join();
        }
    } joined{pipe, scanning};
    for (;;) {
        CallBlock* block = pipe.fullBlock();
        replay(*block, sink);
        const bool last = block->last;
        const bool ok = block->ok;
        pipe.giveBack(block);
        if (last)
            return ok;
    }
}

namespace {

// Up to `room` characters of the UTF-8 at u, before end, each as one wide
// character; u moves past those read. -1 at a byte no sequence starts with
// (or one cut short): the text is not such UTF-8 and the toolkit reads it.
std::ptrdiff_t decodeUtf8(const unsigned char*& u, const unsigned char* end, wchar_t* out, std::size_t room)
{
    std::size_t n = 0;
    while (u < end && n < room) {
        const unsigned c = u[0];
        const std::ptrdiff_t left = end - u;
        if (c < 0x80) {
            out[n++] = static_cast<wchar_t>(c);
            ++u;
        } else if (c >= 0xC2 && c < 0xE0 && left > 1) {
            out[n++] = static_cast<wchar_t>((c & 0x1F) << 6 | (u[1] & 0x3F));
            u += 2;
        } else if (c >= 0xE0 && c < 0xF0 && left > 2) {
            out[n++] = static_cast<wchar_t>((c & 0x0F) << 12 | (u[1] & 0x3F) << 6 | (u[2] & 0x3F));
            u += 3;
        } else if (c >= 0xF0 && c < 0xF5 && left > 3) {
            out[n++] = static_cast<wchar_t>((c & 0x07) << 18 | (u[1] & 0x3F) << 12 | (u[2] & 0x3F) << 6
                                            | (u[3] & 0x3F));
            u += 4;
        } else {
            return -1;
        }
    }
    return static_cast<std::ptrdiff_t>(n);
}

// The characters of checked UTF-8: its bytes but the continuation bytes.
std::size_t countUtf8Characters(const unsigned char* u, std::size_t n)
{
    std::size_t continuations = 0;
    for (std::size_t i = 0; i < n; ++i)
        continuations += (u[i] & 0xC0) == 0x80 ? 1 : 0;
    return n - continuations;
}

// The string a node or an attribute the builder has just made keeps: the
// toolkit gives it only to read, and its setters copy.
wxString& keptString(const wxString& kept)
{
    return const_cast<wxString&>(kept);
}

}  // namespace

void talAppendXmlText(wxString& text, const char* p, std::size_t n)
{
    if (n == 0)
        return;
    // Short texts are decoded at once, long ones checked first, then decoded a block at a time.
    constexpr std::size_t kShort = 256;
    constexpr std::size_t kBlock = 1024;
    wchar_t wide[kBlock];
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    const auto* const end = u + n;
    if (n <= kShort) {
        const std::ptrdiff_t count = decodeUtf8(u, end, wide, kBlock);
        if (count < 0)
            text += wxString::FromUTF8(p, n);
        else
            text.append(wide, static_cast<std::size_t>(count));
        return;
    }
    if (!talIsXmlUtf8(p, n)) {
        text += wxString::FromUTF8(p, n);
        return;
    }
    text.reserve(text.length() + countUtf8Characters(u, n));
    while (u < end)
        text.append(wide, static_cast<std::size_t>(decodeUtf8(u, end, wide, kBlock)));
}

wxString talXmlText(const char* p, std::size_t n)
{
    wxString text;
    talAppendXmlText(text, p, n);
    return text;
}

void talSetXmlContent(wxXmlNode& node, const char* p, std::size_t n)
{
    wxString& content = keptString(node.GetContent());
    content.clear();
    talAppendXmlText(content, p, n);
}

wxXmlAttribute* talMakeXmlAttributes(const talXmlAttribute* attributes, std::size_t count)
{
    wxXmlAttribute* first = nullptr;
    wxXmlAttribute* last = nullptr;
    for (std::size_t k = 0; k < count; ++k) {
        const talXmlAttribute& a = attributes[k];
        auto* attribute = new wxXmlAttribute(talXmlText(a.name, a.nameLength), wxString());
        talAppendXmlText(keptString(attribute->GetValue()), a.value, a.valueLength);
        if (last == nullptr)
            first = attribute;
        else
            last->SetNext(attribute);
        last = attribute;
    }
    return first;
}

bool talEqualsIgnoringAsciiCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}
