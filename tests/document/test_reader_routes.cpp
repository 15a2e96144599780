// The two routes of the document reader give the same tree, entries and messages:
// the fast one (one pass in place, with expat's checks) and the streaming one
// (expat). What the fast route is not sure of must go to the streaming one.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <expat.h>
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "document/talDocumentReader.h"
#include "document/talXmlScanner.h"
#include "document/talDocumentWriter.h"
#include "talFastRoute.h"
#include "talTestEnv.h"
#include "talXmlCallTrace.h"
#include "talWrittenText.h"

namespace {

struct Outcome {
    bool ok = false;
    std::string text;   // the whole document as saving writes it, entries included
    wxString version;
    bool repaired = false;
    std::vector<wxString> messages;
};

talTextBuffer bufferOf(const std::string& text)
{
    talTextBuffer buffer(text.size());
    if (!text.empty())
        std::copy(text.begin(), text.end(), buffer.data());
    buffer.setSize(text.size());
    return buffer;
}

class talReaderRoutesTest : public talTestFixture {
protected:
    Outcome streaming(const std::string& text)
    {
        return run([&](wxXmlDocument& document, talDocumentReader::Journals& journals, bool& repaired) {
            return talDocumentReader::parseStreaming(text.data(), text.size(), document, journals, repaired);
        });
    }
    // The reader as opening uses it: the fast route, the streaming one when needed.
    Outcome full(const std::string& text)
    {
        return run([&](wxXmlDocument& document, talDocumentReader::Journals& journals, bool& repaired) {
            return talDocumentReader::parse(text.data(), text.size(), document, journals, repaired);
        });
    }
    bool takenByFastRoute(const std::string& text)
    {
        log().clear();
        talTextBuffer buffer = bufferOf(text);
        wxXmlDocument document;
        talDocumentReader::Journals journals;
        bool repaired = false;
        const bool ok = talReadByFastRoute(buffer, document, journals, repaired);
        if (!ok) {
            EXPECT_TRUE(log().empty()) << "a declined text tells nothing";
        }
        return ok;
    }
    void expectSame(const Outcome& a, const Outcome& b, const std::string& name)
    {
        EXPECT_EQ(a.ok, b.ok) << name;
        EXPECT_EQ(a.text, b.text) << name;
        EXPECT_EQ(a.version, b.version) << name;
        EXPECT_EQ(a.repaired, b.repaired) << name;
        EXPECT_EQ(a.messages, b.messages) << name;
    }

    // Scanned on a second thread, a text gives the very calls and result of the
    // scanning on this one.
    void expectSameCallsAlongside(const std::string& text, const std::string& name)
    {
        const std::string direct = talXmlScanTrace(text, talScanXmlInPlace);
        const std::string alongside = talXmlScanTrace(text, talXmlScanAlongside);
        if (direct == alongside)
            return;
        const auto at = std::mismatch(direct.begin(), direct.end(), alongside.begin(), alongside.end());
        const std::size_t from = static_cast<std::size_t>(at.first - direct.begin());
        ADD_FAILURE() << name << ": the calls differ from byte " << from << ":\n"
                      << direct.substr(from, 200) << "\n--- alongside:\n" << alongside.substr(from, 200);
    }

private:
    Outcome run(const std::function<bool(wxXmlDocument&, talDocumentReader::Journals&, bool&)>& parse)
    {
        log().clear();
        Outcome o;
        wxXmlDocument document;
        talDocumentReader::Journals journals;
        o.ok = parse(document, journals, o.repaired);
        if (o.ok) {
            o.text = talWrittenText(document, journals);
            o.version = document.GetVersion();
        }
        o.messages = log().texts();
        return o;
    }
};

std::string book()
{
    std::ifstream in(talTestDataPath("document/book.xml").utf8_string(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string repeated(const std::string& text, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

std::string numberedAttributes(std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    return out;
}

const std::string kJournalOpen =
    "<talliro><exercice><livre_journal><journal_auxiliaire nom=\"J\">";
const std::string kJournalClose = "</journal_auxiliaire></livre_journal></exercice></talliro>";

}  // namespace

TEST_F(talReaderRoutesTest, WellFormedTextsTakeTheFastRouteAndReadAsExpatReadsThem)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"the test book", book()},
        {"text after a line end keeps its indentation", "<r><a>\n   hello &amp; bye\n</a></r>"},
        {"white space given by a reference is dropped at the start", "<r><a>&#32;x &#32; y</a></r>"},
        {"spaces before a reference are a piece of their own", "<r><a>  &amp;x</a>\t<b>  \n</b></r>"},
        {"mixed content", "<r>a<b/>  c<!--k-->\n d<?pi  data ?>e&lt;&gt;&apos;&quot;&#x41;&#66;</r>"},
        {"character data section", "<r><![CDATA[ <x> \r\n y ]]>tail<![CDATA[]]></r>"},
        {"carriage returns", "<?xml version=\"1.0\"?>\r\n<r a=\"x\r\ny\">\r\n text\r\r\n</r>\r\n"},
        {"attribute white space and references", "<r a=\"&#9;t&#10;n\t\n.&#13;\" b='it&apos;s \"q\"' c=\"&lt;&amp;\"/>"},
        {"comments and instructions around the root", "<!--a--><?pi x?>\n<r/><!--b-->\n<?q?>\n"},
        {"byte order mark and full declaration",
         "\xEF\xBB\xBF<?xml version=\"1.1\" encoding=\"utf-8\" standalone=\"yes\"?><r/>"},
        {"characters beyond ASCII", "<r a=\"\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E\">\xC3\x80" "B&#x1D11E;&#233;</r>"},
        {"long values, their characters past the first sixteen bytes",
         "<r a=\"0123456789abcdef\" b=\"0123456789abcdefg\" c=\"0123456789abcdefgh\xC3\xA9ijklmnop&amp;qrstuvwxyz012\" "
         "d='0123456789abcdefghijklmnopq\"rstuvwxyz' e=\"0123456789abcdefghijklmno\tpqrstu\xF0\x9F\x98\x80\"/>"},
        {"characters beyond ASCII beside references and blanks, in comments and instructions",
         "<!--\xC3\xA9--><r a='\xC3\xA9&amp;\xEF\xBF\xBD\t\xF4\x8F\xBF\xBD' b=\"\xE2\x82\xAC\">"
         "<?p \xC3\xA9?><![CDATA[\xC3\xA9]]></r><?q \xF0\x9F\x98\x80?>"},
        {"comment line ends", "<r><!-- a\r\nb\rc --><?p a\r\nb?></r>"},
        {"empty comment, instruction and values", "<r a=\"\" b=''><!----><?p?><x></x ></r\n>"},
        {"spaces around the equals sign, greater-than in a value", "<r a = \">\" \n b\t=\t'x' />"},
        {"names with dots, hyphens and digits", "<a-b.c1 x.y=\"1\" _z:w=\"2\"><d1/></a-b.c1>"},
        {"brackets that end no data section", "<r>a]]b]&gt;<![CDATA[x]]]></r>"},
        {"references beyond the basic plane", "<r a=\"&#x1F600;\">&#128512;&#xFFFD;</r>"},
        {"entries with references and white space",
         kJournalOpen
             + "<article code=\"&lt;1&gt;\" libelle=\"a&#10;b\tc\" lettrage=\"\" deleted=\"false\" "
               "recordDate=\"2024-01-10 00:00:00:000\" valueDate=\"2024-01-10 00:00:00:000\" validated=\"true\" "
               "expanded=\"false\">\n  text inside <!-- c -->"
               "<mouvement label=\"&amp;\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"debit\" number=\"601\" "
               "deleted=\"false\" value=\"5\"><attributs><attribut value=\"&#233;t&#xE9;\"/></attributs></mouvement>"
               "<mouvement label=\"\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"credit\" number=\"521\" "
               "deleted=\"false\" value=\"5\"/></article>\n  after <b/>"
             + kJournalClose},
        {"damaged entries tell the same messages",
         kJournalOpen
             + "<article code=\"\" libelle=\"a\" deleted=\"yes\" recordDate=\"2024-01-01\" validated=\"TRUE\">"
               "<mouvement type=\"Debit\" number=\"601\" value=\"10\"/>"
               "<mouvement echeance=\"bientot\" type=\"credit\" number=\"401\" deleted=\"TRUE\" value=\"x\">"
               "<attributs><attribut/></attributs></mouvement></article>"
             + kJournalClose},
        {"entries holding what the program does not read",
         talTestReadFile(talTestDataPath("hostile/unknown-content.xml"))},
        {"unreadable dates and sides", talTestReadFile(talTestDataPath("hostile/unreadable-sides.xml"))},
        {"versions beside lines", talTestReadFile(talTestDataPath("hostile/lines-and-versions.xml"))},
        {"nested to the limit", std::string("<r>") + repeated("<a>", 998) + "<b/>" + repeated("</a>", 998) + "</r>"},
        {"attributes to the limit", "<r" + numberedAttributes(1000) + "/>"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(takenByFastRoute(c.text)) << c.name;
        expectSameCallsAlongside(c.text, c.name);
        const Outcome reference = streaming(c.text);
        ASSERT_TRUE(reference.ok) << c.name;
        expectSame(full(c.text), reference, c.name);
    }
}

// Names are compared a word at a time: every byte of every length still counts.
TEST_F(talReaderRoutesTest, ShortByteComparisonsSeeEveryByte)
{
    const std::string text = "abcdefghijklmnopqrstuvwxyz";
    for (std::size_t n = 0; n <= 20; ++n) {
        const std::string a = text.substr(0, n);
        const std::string same = a;
        EXPECT_TRUE(talEqualShortBytes(a.data(), same.data(), n)) << n;
        for (std::size_t i = 0; i < n; ++i) {
            std::string other = a;
            other[i] = static_cast<char>(other[i] ^ 0x20);
            EXPECT_FALSE(talEqualShortBytes(a.data(), other.data(), n)) << n << " " << i;
        }
    }
}

TEST_F(talReaderRoutesTest, WhatTheFastRouteCannotVouchForGoesToExpat)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"unclosed element", "<r><a></r>"},
        {"attribute given twice", "<r a=\"1\" b=\"2\" a=\"3\"/>"},
        {"entry attribute given twice",
         kJournalOpen + "<article code=\"a\" code=\"b\"/>" + kJournalClose},
        {"undefined entity", "<r>&nbsp;</r>"},
        {"undefined entity in an attribute", "<r a=\"&e;\"/>"},
        {"reference to a non-character", "<r>&#0;</r>"},
        {"reference to a surrogate", "<r a=\"&#xD800;\"/>"},
        {"upper-case hexadecimal mark", "<r>&#X41;</r>"},
        {"ampersand alone", "<r>a & b</r>"},
        {"less-than in an attribute", "<r a=\"<\"/>"},
        {"end of a data section in text", "<r>a]]>b</r>"},
        {"double hyphen in a comment", "<r><!-- a -- b --></r>"},
        {"comment ending in a hyphen", "<r><!-- a ---></r>"},
        {"text after the root", "<r/>junk"},
        {"text after the root before a comment", "<r/>junk<!--c-->"},
        {"text before the root", "junk<r/>"},
        {"two roots", "<r/><r/>"},
        {"no root", "<!-- only -->"},
        {"empty text", ""},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xE9\">\xE9</r>"},
        {"document type with an entity", "<!DOCTYPE r [<!ENTITY e \"v\">]><r>&e;</r>"},
        {"truncated UTF-8", "<r>\xC3</r>"},
        {"overlong UTF-8", "<r>\xC0\xAF</r>"},
        {"control character", "<r>a\x01</r>"},
        // Wherever the bytes are, values included, they are checked before they are handed over.
        {"truncated UTF-8 in an attribute", "<r a=\"\xC3\"/>"},
        {"overlong UTF-8 in an attribute", "<r a=\"x\xC0\xAFy\"/>"},
        {"control character in an attribute", "<r a=\"a\x01\"/>"},
        {"control character after a reference in an attribute", "<r a=\"&amp;\x01\"/>"},
        {"surrogate in an attribute after a line end", "<r a=\"a\n\xED\xA0\x80\"/>"},
        {"non-character in an entry attribute", kJournalOpen + "<article code=\"\xEF\xBF\xBF\"/>" + kJournalClose},
        {"stray byte in a line attribute",
         kJournalOpen + "<article code=\"a\"><mouvement label=\"\xFF\"/></article>" + kJournalClose},
        {"code point past U+10FFFF in an attribute", "<r a=\"\xF4\x90\x80\x80\"/>"},
        {"control character far into a long attribute", "<r a=\"0123456789abcdefghij\x01klmnopqrstuvwxyz\"/>"},
        {"truncated UTF-8 far into a long attribute", "<r a=\"0123456789abcdefgh\xE2\x82klmnopqrstuvwxyz\"/>"},
        {"unterminated long attribute", "<r a=\"0123456789abcdefghijklmnopqrstuvwxyz/>"},
        {"control character in a comment", "<r><!-- \x02 --></r>"},
        {"truncated UTF-8 in a comment before the root", "<!-- \xC3 --><r/>"},
        {"control character in an instruction", "<r><?pi \x1F?></r>"},
        {"stray byte in a data section", "<r><![CDATA[\xF5]]></r>"},
        {"zero byte in text", std::string("<r>a\0b</r>", 10)},
        {"zero byte in an attribute", std::string("<r a=\"a\0b\"/>", 12)},
        {"surrogate in text", "<r>\xED\xBF\xBF</r>"},
        {"attributes not separated", "<r b=\"1\"c=\"2\"/>"},
        {"declaration inside the root", "<r><?xml version=\"1.0\"?></r>"},
        {"declaration not at the start", "  <?xml version=\"1.0\"?><r/>"},
        {"declaration without version", "<?xml encoding=\"UTF-8\"?><r/>"},
        {"zero byte in the declaration's version", std::string("<?xml version=\"1.0\0\x01\" encoding=\"UTF-8\"?><r/>", 44)},
        {"zero byte in the declaration's encoding", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\0\"?><r/>", 43)},
        {"zero byte in the declaration's standalone", std::string("<?xml version=\"1.0\" standalone=\"no\0\"?><r/>", 42)},
        {"reserved instruction name", "<r><?XmL a?></r>"},
        {"elements closed crosswise", "<r><a><b></a></b></r>"},
        {"element name starting with a digit", "<r><1a/></r>"},
        {"slash apart from its bracket", "<r/ >"},
        {"unclosed root", "<r><a/>"},
        {"unterminated attribute value", "<r a=\"1/>"},
        {"unterminated comment", "<r><!-- a </r>"},
        {"unterminated data section", "<r><![CDATA[ a </r>"},
        {"instruction without a name", "<r><? a?></r>"},
        {"attribute without a value", "<r a/>"},
        {"text after the root inside white space", "<r/>\n x \n"},
        {"damaged entry then a fault", kJournalOpen + "<article deleted=\"yes\"/><x>&bad;</x>" + kJournalClose},
        // Names beyond ASCII: expat's rules decide (letters yes, a byte order mark no).
        {"accented element name", "<r><\xC3\xA9t\xC3\xA9/></r>"},
        {"accented attribute name", "<r \xC3\xA9=\"1\"/>"},
        {"byte order mark in a name", "<r><a\xEF\xBB\xBF" "b/></r>"},
        {"byte order mark in an entry attribute", kJournalOpen + "<article co\xEF\xBB\xBF" "de=\"a\"/>" + kJournalClose},
        // Past the limits, expat stops with a message.
        {"nested too deep", std::string("<r>") + repeated("<a>", 1000) + repeated("</a>", 1000) + "</r>"},
        {"empty element nested too deep",
         std::string("<r>") + repeated("<a>", 999) + "<b/>" + repeated("</a>", 999) + "</r>"},
        {"too many attributes", "<r" + numberedAttributes(1001) + "/>"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(takenByFastRoute(c.text)) << c.name;
        expectSameCallsAlongside(c.text, c.name);
        expectSame(full(c.text), streaming(c.text), c.name);
    }
}

TEST_F(talReaderRoutesTest, TheProgramsOwnXmlFilesReadTheSameByBothRoutes)
{
    // Charts, configurations and templates as shipped: real-world texts of every size.
    wxArrayString files;
    wxDir::GetAllFiles(talTestSourceDir() + "/share", &files, "*.xml");
    ASSERT_FALSE(files.empty());
    for (const wxString& file : files) {
        std::ifstream in(file.utf8_string(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string text = bytes.str();
        const Outcome reference = streaming(text);
        expectSame(full(text), reference, file.utf8_string());
        const bool plain = text.find("<!DOCTYPE") == std::string::npos && text.find("encoding=\"ISO") == std::string::npos;
        if (reference.ok && plain) {
            EXPECT_TRUE(takenByFastRoute(text)) << file;
        }
    }
}

TEST_F(talReaderRoutesTest, AFaultyDocumentIsToldInFrench)
{
    struct Case {
        int reason;
        const char* told;
    } cases[] = {
        {XML_ERROR_UNCLOSED_TOKEN, "balise ou texte non terminé"},
        {XML_ERROR_TAG_MISMATCH, "balise de fin qui ne correspond pas à la balise ouverte"},
        {XML_ERROR_INVALID_TOKEN, "caractère ou balise invalide"},
        // A reason without French text is still told, as the parser gives it.
        {XML_ERROR_UNEXPECTED_STATE, "unexpected parser state - please send a bug report"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(talXmlParseErrorText(c.reason, 7),
                  wxString::FromUTF8("Le document n'est pas un XML valide : ") + wxString::FromUTF8(c.told) + " (ligne 7).");

    // Through the reader as opening uses it: an element left open on line 2.
    const Outcome opened = full("<r>\n<a></r>");
    EXPECT_FALSE(opened.ok);
    ASSERT_EQ(opened.messages.size(), 1u);
    EXPECT_EQ(opened.messages[0],
              wxString::FromUTF8("Le document n'est pas un XML valide : balise de fin qui ne correspond pas à la balise ouverte (ligne 2)."));
}

// A tag, a comment, an instruction or the declaration is held whole by expat
// (which reads it again from its start with every chunk it is given) and its
// values go into the tree whole: up to the limit it is read, one byte past it
// both routes refuse the text with the same message, and expat does not wait
// for the end of a piece of markup already past the limit.
TEST_F(talReaderRoutesTest, MarkupPastTheLimitIsRefusedByBothRoutesWithItsLine)
{
    const std::size_t limit = talXmlMarkupLimit;
    // Blanks that make a piece of markup `length` bytes long with the `besides` bytes it has.
    auto blanks = [](std::size_t length, std::size_t besides) { return std::string(length - besides, ' '); };
    const struct {
        const char* name;
        std::string text;
        int line;   // where the refused piece starts; 0: the text is read
    } cases[] = {
        {"a start tag at the limit", "<r>\n<a" + blanks(limit, 4) + "/></r>", 0},
        {"a start tag one byte past it", "<r>\n<a" + blanks(limit + 1, 4) + "/></r>", 2},
        {"an end tag one byte past it", "<r>\n<a></a" + blanks(limit + 1, 4) + "></r>", 2},
        {"a comment one byte past it", "<r>\n<!--" + blanks(limit + 1, 7) + "--></r>", 2},
        {"an instruction one byte past it", "<r>\n<?pi" + blanks(limit + 1, 6) + "?></r>", 2},
        {"the declaration one byte past it", "<?xml version=\"1.0\"" + blanks(limit + 1, 21) + "?>\n<r/>", 1},
        // Refused for its length before its end is looked for (it never comes).
        {"a value that never ends", "<r>\n<a b=\"" + std::string(2 * limit + (1 << 20), ' '), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome reference = streaming(c.text);
        EXPECT_EQ(reference.ok, c.line == 0);
        if (c.line != 0) {
            ASSERT_EQ(reference.messages.size(), 1u);
            EXPECT_EQ(reference.messages[0],
                      wxString::Format(wxString::FromUTF8("Le document porte à la ligne %d une balise, un commentaire "
                                                          "ou une instruction de plus de 16 Mo : il n'est pas lu."),
                                       c.line));
        }
        expectSame(full(c.text), reference, c.name);
    }
}

namespace {

// Several megabytes of every kind of content, so that the calls fill many of the
// blocks that go from one thread to the other: decoded references (copied),
// elements with more attributes than a block's call keeps at hand, comments,
// instructions, data sections and the reading told every megabyte.
std::string longMixedText(std::size_t rounds, const std::string& last)
{
    const std::string piece = "<a x=\"1&amp;2\" y='&#233;t\xC3\xA9'>\n  t&lt;&#10;u\r\nv<!-- c --><?p d?>"
                              "<![CDATA[ <z> ]]><b" + numberedAttributes(40) + "/></a>\n";
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>";
    for (std::size_t i = 0; i < rounds; ++i)
        text += piece;
    text += last + "<!-- " + std::string(300000, 'w') + " --></r>\n";
    return text;
}

}  // namespace

TEST_F(talReaderRoutesTest, ALongTextReadsTheSameScannedAlongside)
{
    const std::string text = longMixedText(11000, "");
    ASSERT_GT(text.size(), std::size_t(9) << 19) << "longer than what opening scans on one thread";
    expectSameCallsAlongside(text, "long text");
    const std::string trace = talXmlScanTrace(text, talXmlScanAlongside);
    EXPECT_NE(trace.find("\nread "), std::string::npos) << "the reading is told on the way";

    // Opening reads such a text alongside: the document and entries are the streaming route's.
    EXPECT_TRUE(takenByFastRoute(text));
    expectSame(full(text), streaming(text), "long text");

    // A fault near the end is found after most of the calls were made: declined the same way.
    expectSameCallsAlongside(longMixedText(11000, "<c a=\"\x01\"/>"), "long text with a late fault");
}

TEST_F(talReaderRoutesTest, ASinkThatFailsStopsTheScanningAlongside)
{
    // The sink gives up long before the end, while the scanning thread waits for
    // room: the failure comes out and the scanning stops.
    class FailingSink : public talXmlCallTrace {
    public:
        std::size_t left = 2000;
        void startElement(const char* name, std::size_t nameLength, const talXmlAttribute* attributes,
                          std::size_t count, bool stable) override
        {
            if (left-- == 0)
                throw std::runtime_error("stop");
            talXmlCallTrace::startElement(name, nameLength, attributes, count, stable);
        }
    };
    std::string text = longMixedText(11000, "");
    FailingSink sink;
    EXPECT_THROW(talScanXmlInPlaceAlongside(text.data(), text.data() + text.size(), sink), std::runtime_error);
    EXPECT_NE(sink.calls.find("<b a0=[0]"), std::string::npos);
}

namespace {

// The text scanned while another thread writes it in pieces of any length (up
// to a few kilobytes, each once the scanning has read all it could) into a
// buffer of zero bytes, as an archive is inflated; `complete` false: the writer
// stops short of the end and says the rest will not come.
std::string scanWhileWritten(const std::string& text, unsigned seed, bool complete = true)
{
    std::string buffer(text.size(), '\0');
    talGrowingText growing(buffer.data(), buffer.size());
    std::atomic<bool> scanned{false};
    std::thread writer([&] {
        std::size_t stalls = 0;
        std::mt19937 random(seed);
        std::size_t written = 0;
        for (;;) {
            const std::size_t n = std::min<std::size_t>(text.size() - written, 1 + random() % 3000);
            if (n == 0 || (!complete && written + n == text.size()))
                break;
            std::memcpy(buffer.data() + written, text.data() + written, n);
            written += n;
            growing.wrote(written);
            while (growing.stalls() == stalls && !scanned)
                std::this_thread::yield();
            stalls = growing.stalls();
        }
        growing.finish(complete);
    });
    talXmlCallTrace trace;
    const bool ok = talScanXmlInPlaceAlongside(buffer.data(), buffer.data() + buffer.size(), trace, &growing);
    scanned = true;
    writer.join();
    return trace.calls + (ok ? "ok" : "declined");
}

// Markup whose closing marks are easy to take too early: quotes of the other
// kind and greater-than signs in values, brackets in data sections, question
// marks in instructions, each longer than what the scanner keeps behind the
// written bytes.
std::string markupAcrossPieces()
{
    std::string text = "<?xml version=\"1.0\"?>\n<!-- before -->\n<r>";
    for (int i = 0; i < 30; ++i) {
        const std::string run(5000 + i * 97, static_cast<char>('a' + i % 26));
        text += "<a q=\"" + run + "'>'\" p='" + run + "\">\"'>" + run + " > " + run + "</a>";
        text += "<!-- " + run + " - > -" + run + " -->";
        text += "<?pi " + run + " ? > ?" + run + "?>";
        text += "<![CDATA[" + run + "]] > ]>" + run + "]]>";
        text += "<b/>\n";
    }
    return text + "</r>\n<!-- after -->\n";
}

}  // namespace

TEST_F(talReaderRoutesTest, ATextScannedAsItIsWrittenGivesTheCallsOfTheWholeText)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"every kind of content", longMixedText(2000, "")},
        {"closing marks inside the markup", markupAcrossPieces()},
        {"a fault near the end", longMixedText(2000, "<c a=\"\x01\"/>")},
        {"a document type: nothing read before the end", "<!DOCTYPE r>" + longMixedText(2000, "")},
        {"text after the root", longMixedText(2000, "") + "x"},
    };
    for (const Case& c : cases) {
        // What is declined may be declined after more calls (the end is seen last).
        const std::string direct = talXmlScanTrace(c.text, talScanXmlInPlace);
        const bool declined = direct.size() >= 8 && direct.compare(direct.size() - 8, 8, "declined") == 0;
        for (unsigned seed = 1; seed <= 3; ++seed) {
            const std::string growing = scanWhileWritten(c.text, seed);
            const std::string end = growing.substr(growing.size() - std::min<std::size_t>(60, growing.size()));
            if (declined)
                EXPECT_EQ(growing.substr(growing.size() - 8), "declined") << c.name << ", pieces " << seed;
            else
                EXPECT_TRUE(growing == direct) << c.name << ", pieces " << seed << ": " << end;
        }
    }
    // Bytes that never come (a damaged archive) make the scanning give up.
    const std::string cut = scanWhileWritten(longMixedText(2000, ""), 4, false);
    EXPECT_EQ(cut.substr(cut.size() - 8), "declined");
}
