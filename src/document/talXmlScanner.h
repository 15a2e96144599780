// Two XML scanners that drive one sink, with nothing of accounting in them.
//
// talScanXmlInPlace parses a UTF-8 text in place, in one pass that builds no tree,
// for the forms of XML documents are written in, with expat's checks (character
// references, duplicate attributes, "--" in comments, text around the root, the
// encoding...). It gives up (false, possibly after some calls to the sink and with
// the text overwritten) on anything else, for talParseXmlWithExpat to read the
// text again: that one reads every form of XML and words every error.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string_view>

#include <wx/string.h>

class wxXmlAttribute;
class wxXmlNode;

// Limits no real document comes near (a few levels, a dozen attributes): past
// them the in-place scanner gives up and expat stops with a message, before a
// tree too deep to free or an element too slow to read is built.
constexpr std::size_t talXmlDepthLimit = 1000;
constexpr std::size_t talXmlAttributeLimit = 1000;
// A tag (its attributes' values with it), a comment, an instruction or the
// declaration is held whole by expat until it ends, and its values go into the
// tree whole: past this many bytes (no value a book holds comes near a
// kilobyte) the in-place scanner gives up and expat stops with a message.
// Texts and data sections are read piece by piece and have no such limit.
constexpr std::size_t talXmlMarkupLimit = std::size_t(16) << 20;

// One attribute as either scanner gives it.
struct talXmlAttribute {
    const char* name;
    std::size_t nameLength;
    const char* value;
    std::size_t valueLength;
};

// What a scanner reports, in document order.
class talXmlSink {
public:
    virtual ~talXmlSink() = default;
    // stable: the attribute values stay valid until the whole text is read.
    virtual void startElement(const char* name, std::size_t nameLength, const talXmlAttribute* attributes,
                              std::size_t count, bool stable) = 0;
    virtual void endElement() = 0;
    virtual void characters(const char* s, std::size_t len) = 0;
    virtual void startCdata() = 0;
    virtual void endCdata() = 0;
    virtual void comment(const char* data, std::size_t len) = 0;
    virtual void processingInstruction(const char* target, std::size_t targetLength, const char* data,
                                       std::size_t len) = 0;
    // The version of the XML declaration.
    virtual void declaration(const char* version, std::size_t length) = 0;
    // How far the scanner has read, every talReadingStep bytes or so; told to
    // whoever follows the reading (talTellReading) unless the sink says otherwise.
    virtual void reading(std::size_t done, std::size_t total);
};

// The in-place route over [begin, end) (a zero byte must follow end). False, with
// nothing logged, when the text has to go through expat.
bool talScanXmlInPlace(char* begin, char* end, talXmlSink& sink);

// A text still being written (inflated on another thread) while it is scanned.
// The writer tells how far the bytes are final; the scanner may read up to the
// end of the last piece of markup found complete there (a few kilobytes short of
// what is written, for the bytes a search reads past what it finds), which it
// finds as it asks. Markup is followed the way the in-place scanner reads it:
// tags with their quoted values, comments, instructions and data sections; past
// a document type, nothing more is readable until the whole text is written, and
// nothing more at all past a tag, comment or instruction longer than
// talXmlMarkupLimit (the scanner gives up on it without waiting for its end).
class talGrowingText {
public:
    talGrowingText(const char* begin, std::size_t size);
    talGrowingText(const talGrowingText&) = delete;
    talGrowingText& operator=(const talGrowingText&) = delete;

    // The writer: the first `written` bytes are final.
    void wrote(std::size_t written);
    // The writer is done: all the bytes are final (ok), or they never will be.
    void finish(bool ok);

    // The scanner (one thread): waits until what can be read goes past `from` (or
    // the whole text is), and gives its end; null when the text will not be complete.
    const char* readablePast(const char* from);
    // How many times the scanner had read all it could and waited for bytes.
    std::size_t stalls() const { return m_stalls.load(); }

private:
    void follow(std::size_t limit);

    const char* const m_begin;
    const std::size_t m_size;
    // The markup followed so far (scanner's thread only).
    enum class Markup { Outside, Tag, DoubleQuoted, SingleQuoted, Comment, Instruction, DataSection, Unsure, TooLong };
    Markup m_markup = Markup::Outside;
    std::size_t m_markupStart = 0;  // where the piece of markup followed starts
    std::size_t m_followed = 0;     // where the following stopped
    std::size_t m_followedTo = 0;   // the bytes written when it last ran
    std::size_t m_lastEnd = 0;      // what the scanner may read
    // What the writer tells (under the lock).
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_written = 0;
    bool m_done = false;
    bool m_ok = false;
    std::atomic<std::size_t> m_stalls{0};
};

// The same calls with the same result, the scanning done on a second thread
// while the calling one makes the sink's calls (a few blocks of calls behind):
// for long texts, whose reading then costs about the longer of the two halves.
// The sink is called on the calling thread only. With a growing text, the
// scanning waits for the bytes it reads; it gives up when they will not come.
// Where no thread can be started, the scanning is made on the calling thread.
bool talScanXmlInPlaceAlongside(char* begin, char* end, talXmlSink& sink, talGrowingText* growing = nullptr);

// expat over the bytes; an error is logged with its line and false returned.
bool talParseXmlWithExpat(const char* data, std::size_t size, talXmlSink& sink);

// The message of a document that is not well-formed XML, in French: the
// parser's reason (its error code, in French where known, else the parser's own
// words) and the line.
wxString talXmlParseErrorText(int expatError, int line);

// UTF-8 made of XML characters only: no control character but tab and line ends,
// no surrogate, no U+FFFE or U+FFFF, no overlong or truncated sequence. Such a
// text reads as characters that give back the very same bytes.
bool talIsXmlUtf8(const char* data, std::size_t size);

// Both scanners give valid UTF-8 (expat checks it, the in-place one checks each
// value, text, comment and instruction before it hands it over), so short texts
// are decoded without the toolkit's checks, and long ones, once checked, into a
// string of their length made once (the toolkit's conversion held them twice
// over, four bytes a character each time). Bytes that are no such UTF-8 are read
// as the toolkit reads them.
wxString talXmlText(const char* p, std::size_t n);
// The same, added at the end of a string.
void talAppendXmlText(wxString& text, const char* p, std::size_t n);
// The text as the content of a node made for it: the toolkit's nodes copy the
// string they are given (its strings cannot be moved), so a long text would be
// held twice while it is handed over; it is decoded where the node keeps it.
void talSetXmlContent(wxXmlNode& node, const char* p, std::size_t n);
// Equal bytes, for the few bytes of a name: compared a word at a time (two words
// that may overlap), reading nothing outside either range.
inline bool talEqualShortBytes(const char* a, const char* b, std::size_t n)
{
    auto word32 = [](const char* p) {
        std::uint32_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    auto word64 = [](const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    if (n > 16) {
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    if (n >= 8)
        return word64(a) == word64(b) && word64(a + n - 8) == word64(b + n - 8);
    if (n >= 4)
        return word32(a) == word32(b) && word32(a + n - 4) == word32(b + n - 4);
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// True when the text is the lower-case word in any ASCII letter case.
bool talEqualsIgnoringAsciiCase(std::string_view text, std::string_view lower);

// The attributes as the toolkit's list, for a new element (in linear time,
// where adding them one by one walks the list each time).
wxXmlAttribute* talMakeXmlAttributes(const talXmlAttribute* attributes, std::size_t count);
