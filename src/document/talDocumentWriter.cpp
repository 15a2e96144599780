/*
 * Turns the wx XML tree and the journals' entries back into XML text, either into one buffer or
 * split into pieces. Writer walks the tree node by node, writing straight into a talTextBuffer
 * through a raw cursor and growing the buffer when room runs out. When it meets an element that
 * the journal map links to a talJrnData, it writes that journal's written entries inline. In
 * pieces mode it instead ends the current markup piece and records entry pieces of at most 4096
 * entries, which Pieces::write produces later. Character escaping is looked up in tables built at
 * compile time, and each formatted date is cached per writer or per thread.
 */
#include "document/talDocumentWriter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "core/talXmlChars.h"
#include "document/talJrnData.h"

namespace {

// What the writer puts in place of an ASCII character, by escape mode: the
// markup characters the mode escapes, and U+FFFD for the controls XML does not
// allow (core/talXmlChars.h), in every mode. The rest is UTF-8 encoded.
enum class Escape { None, Text, Attribute };

// Index 0 means the character is written as it is; index 8 is the replacement written for controls
// XML does not allow. The tables below store these indices, never the texts.
constexpr const char* kEscapeTexts[] = {nullptr, "&lt;", "&gt;", "&amp;", "&#xD;", "&quot;", "&#x9;", "&#xA;",
                                        "\xEF\xBF\xBD"};
// Each length is the byte count of the text at the same index; for example "&quot;" at index 5 has
// 6. ascii copies exactly this many bytes, so the two arrays must change together.
constexpr unsigned char kEscapeLengths[] = {0, 4, 4, 5, 5, 6, 5, 5, 3};

// Three 128-entry tables indexed by ASCII code. Text mode escapes the markup characters and
// carriage return, attribute mode also escapes the quote, tab and line feed, and none escapes only
// the disallowed controls.
struct EscapeTable {
    unsigned char none[128] = {};
    unsigned char text[128] = {};
    unsigned char attribute[128] = {};
    constexpr EscapeTable()
    {
        // Only codes below 0x20 are tested. The escapes loop runs afterwards, so its entries
        // replace any index set here for the same character.
        for (unsigned c = 0; c < 0x20; ++c)
            if (!talIsXmlChar(c))
                none[c] = text[c] = attribute[c] = 8;
        const struct {
            char c;
            unsigned char escape;
            bool inText;
        } escapes[] = {{'<', 1, true}, {'>', 2, true}, {'&', 3, true}, {'\r', 4, true},
                       {'"', 5, false}, {'\t', 6, false}, {'\n', 7, false}};
        for (const auto& e : escapes) {
            attribute[static_cast<unsigned char>(e.c)] = e.escape;
            if (e.inText)
                text[static_cast<unsigned char>(e.c)] = e.escape;
        }
    }
    // Any mode other than Attribute or Text falls back to the none table.
    const unsigned char* of(Escape mode) const
    {
        return mode == Escape::Attribute ? attribute : mode == Escape::Text ? text : none;
    }
};
constexpr EscapeTable kEscapes;

// The dates' texts a writer made, by date.
using Dates = std::unordered_map<long long, std::string>;

// m_p and m_end bound the free room inside the buffer's capacity. The buffer's own size is brought
// up to date only by finish, by a growth, or when entryPieces hands the text over.
class Writer {
public:
    // Entries are written inline, or (pieces given) left to pieces of their own.
    Writer(const talDocumentWriter::Journals& journals, talTextBuffer& out, Dates& dates,
           std::vector<talDocumentWriter::Piece>* pieces = nullptr)
        : m_journals(journals), m_out(&out), m_pieces(pieces), m_dates(dates)
    {
        // Writing continues after whatever the buffer already holds.
        m_p = m_out->data() + m_out->size();
        m_end = m_out->data() + m_out->capacity();
    }
    // The text's size is set once writing is over.
    void finish() { m_out->setSize(static_cast<std::size_t>(m_p - m_out->data())); }
    bool ok() const { return m_ok; }
    // The written entries of a journal from first to last (indices), each on a line of its own.
    void entries(const talJrnData& journal, std::size_t first, std::size_t last, int indent);

    void node(const wxXmlNode* node, int indent);
    void raw(const wxString& text) { append(text, Escape::None); }
    template <std::size_t N>
    void literal(const char (&text)[N])
    {
        bytes(text, N - 1);
    }
    void newline()
    {
        ensure(1);
        *m_p++ = '\n';
    }

private:
    // Room for n more bytes; a failed growth stops writing (ok() is false).
    bool ensure(std::size_t n)
    {
        // The common case: there is enough room, so nothing is reserved.
        if (static_cast<std::size_t>(m_end - m_p) >= n)
            return true;
        const std::size_t used = static_cast<std::size_t>(m_p - m_out->data());
        // The size is set to the written bytes before reserving again, so the buffer accounts for
        // what has been written.
        m_out->setSize(used);
        // Growth doubles the capacity, or asks for the bytes needed plus 4096 when that is larger.
        // For example, with capacity 4096, 4000 bytes used and 200 needed, it asks for max(8192,
        // 8296) = 8296. Once m_ok is false, no growth is tried again.
        if (!m_ok || !m_out->reserve(std::max(m_out->capacity() * 2, used + n + 4096))) {
            m_ok = false;
            // After a failure m_p equals m_end, so every later ensure for one byte or more fails
            // as well, and what follows is dropped.
            m_p = m_end = m_out->data() + used;
            return false;
        }
        m_p = m_out->data() + used;
        m_end = m_out->data() + m_out->capacity();
        return true;
    }
    void bytes(const char* text, std::size_t n)
    {
        if (!ensure(n))
            return;
        std::memcpy(m_p, text, n);
        m_p += n;
    }
    void bytes(const std::string& text) { bytes(text.data(), text.size()); }
    void append(const wxString& text, Escape mode);
    // Text already in the UTF-8 the writer makes (talCompactText): only escaped.
    void append(std::string_view utf8, Escape mode);
    // One ASCII character, escaped for the mode's table.
    static void ascii(char*& out, std::uint32_t c, const unsigned char* escapes);
    // Starts a new line and indents it; an indent of 4 writes a line feed and four spaces.
    void indentation(int indent)
    {
        if (!ensure(static_cast<std::size_t>(indent) + 1))
            return;
        *m_p++ = '\n';
        std::memset(m_p, ' ', static_cast<std::size_t>(indent));
        m_p += indent;
    }
    template <std::size_t N>
    void attribute(const char (&prefix)[N], const wxString& value)
    {
        bytes(prefix, N - 1);
        append(value, Escape::Attribute);
        literal("\"");
    }
    template <std::size_t N>
    void attribute(const char (&prefix)[N], const talCompactText& value)
    {
        bytes(prefix, N - 1);
        append(value.view(), Escape::Attribute);
        literal("\"");
    }
    const std::string& date(const wxDateTime& date);
    // A date attribute's text: the date, or what the document held when it was unreadable.
    void dateText(const wxDateTime& date, const talKeptXml& kept, std::string_view attribute);
    // The kept unknown attributes, then (keptChildren) the kept unknown elements.
    void keptAttributes(const talKeptXml& kept);
    void keptChildren(const talKeptXml& kept, int indent);
    void article(const talArticle& article, int indent);
    void line(const talMouvement& line, int indent);
    // The journal's entries as pieces of their own, after the text so far (a piece too).
    void entryPieces(const talJrnData& journal, int indent);

    const talDocumentWriter::Journals& m_journals;
    talTextBuffer* m_out;
    std::vector<talDocumentWriter::Piece>* m_pieces;
    char* m_p = nullptr;
    char* m_end = nullptr;
    bool m_ok = true;
    Dates& m_dates;
};

// The caller has already made room, and c must be below 0x80 because each table holds only 128
// entries.
void Writer::ascii(char*& out, std::uint32_t c, const unsigned char* escapes)
{
    const unsigned escape = escapes[c];
    if (escape == 0) {
        *out++ = static_cast<char>(c);
        return;
    }
    std::memcpy(out, kEscapeTexts[escape], kEscapeLengths[escape]);
    out += kEscapeLengths[escape];
}

// Bytes a document text holds, as talCompactText keeps them: every character
// that is not UTF-8 of an XML character is written U+FFFD.
void Writer::append(std::string_view utf8, Escape mode)
{
    // Six bytes per input byte covers the longest escape, "&quot;". A copied UTF-8 sequence is
    // never longer than its input, and a replaced byte gives three.
    if (!ensure(6 * utf8.size()))
        return;
    const unsigned char* escapes = kEscapes.of(mode);
    char* out = m_p;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end) {
        const unsigned c = *p;
        if (c < 0x80) {
            ascii(out, c, escapes);
            ++p;
            continue;
        }
        // A zero length marks a byte that does not start valid UTF-8 of an XML character. Only
        // that one byte is replaced, and scanning resumes at the next byte, so a lone 0xC3
        // followed by 'A' gives the replacement and then 'A'.
        const std::size_t n = talXmlUtf8Length(p, end);
        if (n == 0) {
            talPutUtf8(out, talXmlReplacementChar);
            ++p;
            continue;
        }
        std::memcpy(out, p, n);
        out += n;
        p += n;
    }
    m_p = out;
}

// The toolkit's XML writer's escapes and UTF-8, so both give the same bytes, but
// for the characters XML does not allow, written U+FFFD.
void Writer::append(const wxString& text, Escape mode)
{
    // Characters from 0x80 up are encoded by talPutUtf8 one wchar_t at a time, and only ASCII goes
    // through the escape tables.
    const wchar_t* p = text.wc_str();
    const std::size_t n = text.length();
    // Every character takes at most six bytes ("&quot;", "&#xD;"; four for UTF-8).
    if (!ensure(6 * n))
        return;
    const unsigned char* escapes = kEscapes.of(mode);
    char* out = m_p;
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<std::uint32_t>(p[i]);
        if (c < 0x80)
            ascii(out, c, escapes);
        else
            talPutUtf8(out, c);
    }
    m_p = out;
}

const std::string& Writer::date(const wxDateTime& date)
{
    // An invalid date gives an empty text, so the attribute is written as "".
    static const std::string unset;
    if (!date.IsValid())
        return unset;
    // Dates are keyed by their tick count, so equal moments share one formatted text. References
    // into the unordered_map stay valid as more dates are added.
    const long long key = date.GetValue().GetValue();
    auto found = m_dates.find(key);
    if (found == m_dates.end()) {
        // Pieces are written on several threads at once: the toolkit's date
        // formatting is kept to one of them at a time.
        static std::mutex formatting;
        std::string text;
        {
            const std::lock_guard<std::mutex> one(formatting);
            text = talDateToString(date).utf8_string();
        }
        found = m_dates.emplace(key, std::move(text)).first;
    }
    return found->second;
}

// When the date is invalid and no unread value was kept, nothing is written between the quotes.
void Writer::dateText(const wxDateTime& date, const talKeptXml& kept, std::string_view attribute)
{
    if (date.IsValid())
        bytes(this->date(date));
    else if (const wxString* unread = kept.unreadValue(attribute))
        append(*unread, Escape::Attribute);
}

// Attribute names are written without escaping; only the values are escaped.
void Writer::keptAttributes(const talKeptXml& kept)
{
    for (const talKeptXml::Attribute& a : kept.unknownAttributes()) {
        literal(" ");
        append(a.first, Escape::None);
        literal("=\"");
        append(a.second, Escape::Attribute);
        literal("\"");
    }
}

void Writer::keptChildren(const talKeptXml& kept, int indent)
{
    for (const wxXmlNode* child = kept.firstChild(); child != nullptr; child = child->GetNext()) {
        indentation(indent);
        node(child, indent);
    }
}

void Writer::line(const talMouvement& line, int indent)
{
    // Attributes are written in a fixed order, and a line is always written with deleted="false".
    const talKeptXml& kept = line.kept();
    attribute("<mouvement label=\"", line.compactLabel());
    attribute(" reference=\"", line.compactReference());
    attribute(" lettrage=\"", line.compactLettrage());
    // dateText leaves the echeance value open; the literal that writes the type supplies its
    // closing quote.
    literal(" echeance=\"");
    dateText(line.echeance(), kept, "echeance");
    // A type kept because it could not be read wins over the type held by the line.
    if (const wxString* unread = kept.unreadValue("type"))
        attribute("\" type=\"", *unread);
    else if (line.getType() == TAL_MVT_DEBIT)
        literal("\" type=\"debit\"");
    else
        literal("\" type=\"credit\"");
    attribute(" number=\"", line.number());
    attribute(" deleted=\"false\" value=\"", line.compactValue());
    if (line.hasDescription())
        attribute(" libelle=\"", *line.sharedDescription());
    keptAttributes(kept);
    const wxArrayString& tags = line.attributes();
    // The element closes itself when it has neither tags nor kept child elements.
    if (tags.empty() && kept.firstChild() == nullptr) {
        literal("/>");
        return;
    }
    literal(">");
    if (!tags.empty()) {
        indentation(indent + 2);
        literal("<attributs>");
        for (const wxString& tag : tags) {
            indentation(indent + 4);
            attribute("<attribut value=\"", tag);
            literal("/>");
        }
        indentation(indent + 2);
        literal("</attributs>");
    }
    keptChildren(kept, indent + 2);
    indentation(indent);
    literal("</mouvement>");
}

void Writer::article(const talArticle& article, int indent)
{
    // As for lines, the dates leave their values open, and the literal that follows each one
    // closes the quote.
    const talKeptXml& kept = article.kept();
    attribute("<article code=\"", article.compactReference());
    attribute(" libelle=\"", article.compactDescription());
    attribute(" lettrage=\"", article.getLettrage());
    if (article.isDeleted())
        literal(" deleted=\"true\" recordDate=\"");
    else
        literal(" deleted=\"false\" recordDate=\"");
    dateText(article.getRecordDate(), kept, "recordDate");
    literal("\" valueDate=\"");
    dateText(article.getValueDate(), kept, "valueDate");
    if (article.isValidated())
        literal("\" validated=\"true\"");
    else
        literal("\" validated=\"false\"");
    if (article.getIsExpanded())
        literal(" expanded=\"true\"");
    else
        literal(" expanded=\"false\"");
    keptAttributes(kept);
    const talMouvementObjContainer& lines = article.getMouvements();
    // An article with no lines and no kept children closes itself.
    if (lines.empty() && kept.firstChild() == nullptr) {
        literal("/>");
        return;
    }
    literal(">");
    for (const auto& item : lines) {
        indentation(indent + 2);
        line(*item, indent + 2);
    }
    keptChildren(kept, indent + 2);
    indentation(indent);
    literal("</article>");
}

// The range is half-open, [first, last), and entries that isWritten rejects are skipped. For
// example, the second piece covers indices 4096 to 8191.
void Writer::entries(const talJrnData& journal, std::size_t first, std::size_t last, int indent)
{
    const talArticleObjContainer& all = journal.getArticles();
    for (std::size_t i = first; i < last; ++i) {
        const talArticle& entry = all[i];
        if (!talJrnData::isWritten(entry))
            continue;
        indentation(indent);
        article(entry, indent);
    }
}

// Entries per piece: a few megabytes of text.
constexpr std::size_t kEntriesPerPiece = 4096;

// The text so far becomes a markup piece, and the journal's entries become ranges of 4096. With
// 10000 entries this gives [0,4096), [4096,8192) and [8192,10000). Markup written after this goes
// to a fresh 4096-byte buffer.
void Writer::entryPieces(const talJrnData& journal, int indent)
{
    finish();
    // The entry fields of a markup piece are null or zero; Pieces::write relies on the null
    // journal to tell markup pieces apart.
    m_pieces->push_back({std::move(*m_out), nullptr, 0, 0, 0});
    const std::size_t count = journal.getArticles().size();
    for (std::size_t first = 0; first < count; first += kEntriesPerPiece)
        m_pieces->push_back({talTextBuffer(), &journal, first, std::min(count, first + kEntriesPerPiece), indent});
    // The markup that follows goes to a new piece.
    *m_out = talTextBuffer(4096);
    if (!m_out->isOk())
        m_ok = false;
    m_p = m_out->data();
    m_end = m_p + m_out->capacity();
}

void Writer::node(const wxXmlNode* node, int indent)
{
    // Node types without a case, such as the document node itself, write nothing.
    switch (node->GetType()) {
    case wxXML_CDATA_SECTION_NODE:
        literal("<![CDATA[");
        append(node->GetContent(), Escape::None);
        literal("]]>");
        break;
    case wxXML_TEXT_NODE:
        append(node->GetContent(), Escape::Text);
        break;
    case wxXML_ELEMENT_NODE: {
        literal("<");
        append(node->GetName(), Escape::None);
        for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext()) {
            literal(" ");
            append(a->GetName(), Escape::None);
            literal("=\"");
            append(a->GetValue(), Escape::Attribute);
            literal("\"");
        }
        // Journals are matched by element pointer. An element whose entries are all unwritten, and
        // which has no children, closes itself.
        const auto journal = m_journals.find(node);
        bool hasEntries = false;
        if (journal != m_journals.end())
            for (const auto& entry : journal->second->getArticles())
                if (talJrnData::isWritten(*entry)) {
                    hasEntries = true;
                    break;
                }
        if (node->GetChildren() == nullptr && !hasEntries) {
            literal("/>");
            break;
        }
        literal(">");
        const wxXmlNode* previous = nullptr;
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
            // Text children get no indentation, because it would become part of their content.
            if (child->GetType() != wxXML_TEXT_NODE)
                indentation(indent + 2);
            this->node(child, indent + 2);
            previous = child;
        }
        // When the last child is text, the closing tag follows it directly, so the text keeps its
        // exact end. Entries always end on an indented closing tag.
        bool lastIsText = previous != nullptr && previous->GetType() == wxXML_TEXT_NODE;
        if (hasEntries) {
            if (m_pieces != nullptr)
                entryPieces(*journal->second, indent + 2);
            else
                entries(*journal->second, 0, journal->second->getArticles().size(), indent + 2);
            lastIsText = false;
        }
        if (!lastIsText)
            indentation(indent);
        literal("</");
        append(node->GetName(), Escape::None);
        literal(">");
        break;
    }
    case wxXML_COMMENT_NODE:
        literal("<!--");
        append(node->GetContent(), Escape::None);
        literal("-->");
        break;
    case wxXML_PI_NODE:
        literal("<?");
        append(node->GetName(), Escape::None);
        literal(" ");
        append(node->GetContent(), Escape::None);
        literal("?>");
        break;
    default:
        break;
    }
}

}  // namespace

namespace {

// The whole document through the writer: its declaration and its nodes.
bool writeDocument(const wxXmlDocument& document, Writer& writer)
{
    // The version and encoding names are copied from the document exactly as they are.
    writer.literal("<?xml version=\"");
    writer.raw(document.GetVersion());
    writer.literal("\" encoding=\"");
    writer.raw(document.GetFileEncoding());
    writer.literal("\"?>\n");
    if (document.GetDoctype().IsValid()) {
        writer.literal("<!DOCTYPE ");
        writer.raw(document.GetDoctype().GetFullString());
        writer.literal(">\n");
    }
    const wxXmlNode* documentNode = document.GetDocumentNode();
    // Each top-level node is written at indent 0 and followed by a line feed.
    for (const wxXmlNode* node = documentNode ? documentNode->GetChildren() : nullptr; node; node = node->GetNext()) {
        writer.node(node, 0);
        writer.newline();
    }
    // The size is set even after a failure, and the result then comes from ok().
    writer.finish();
    return writer.ok();
}

// The dates a thread formatted for the pieces of one text (a few hundred in a
// book): each piece would otherwise format again those of the pieces before.
Dates& threadDates(std::uint64_t text)
{
    // The cache belongs to one text number. When a thread moves on to another Pieces object's
    // text, the cache is cleared first. Owner 0 never matches, because numbering starts at 1.
    thread_local std::uint64_t owner = 0;
    thread_local Dates dates;
    if (owner != text) {
        dates.clear();
        owner = text;
    }
    return dates;
}

// Each Pieces object takes the next number, which separates the texts in threadDates.
std::atomic<std::uint64_t> g_texts{0};

}  // namespace

bool talDocumentWriter::write(const wxXmlDocument& document, const Journals& journals, talTextBuffer& out)
{
    // Whatever out held before is discarded, and at least 4096 bytes are reserved.
    out.setSize(0);
    if (!out.reserve(std::max<std::size_t>(out.capacity(), 4096)))
        return false;
    Dates dates;
    Writer writer(journals, out, dates);
    return writeDocument(document, writer);
}

// The text that remains after the last entry piece is always pushed as the final markup piece,
// even when writing failed. In that case m_ok records the failure.
talDocumentWriter::Pieces::Pieces(const wxXmlDocument& document, const Journals& journals) : m_text(++g_texts)
{
    talTextBuffer text(4096);
    Dates dates;
    Writer writer(journals, text, dates, &m_pieces);
    m_ok = text.isOk() && writeDocument(document, writer);
    m_pieces.push_back({std::move(text), nullptr, 0, 0, 0});
}

// Markup pieces are copied as they are. Entry pieces are written at this point with an empty
// journal map and with the calling thread's own date cache, so calls on different threads share no
// Dates map.
bool talDocumentWriter::Pieces::write(std::size_t i, talTextBuffer& out) const
{
    const Piece& piece = m_pieces[i];
    out.setSize(0);
    if (piece.journal == nullptr) {
        if (!out.reserve(piece.text.size()))
            return false;
        if (piece.text.size() > 0)
            std::memcpy(out.data(), piece.text.data(), piece.text.size());
        out.setSize(piece.text.size());
        return true;
    }
    if (!out.reserve(std::max<std::size_t>(out.capacity(), 4096)))
        return false;
    const Journals none;
    Writer writer(none, out, threadDates(m_text));
    writer.entries(*piece.journal, piece.first, piece.last, piece.indent);
    writer.finish();
    return writer.ok();
}

// Journals without an element are left out. If two journals share an element, the later one in the
// vector wins.
talDocumentWriter::Journals talDocumentWriter::byNode(const std::vector<std::unique_ptr<talJrnData>>& journals)
{
    Journals out;
    for (const auto& journal : journals)
        if (journal->getNode() != nullptr)
            out[journal->getNode()] = journal.get();
    return out;
}
