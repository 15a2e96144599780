// Compact texts of entries and lines: every text comes back as the string stored,
// whichever way it came in (typed, or read from a document's UTF-8), but for a
// character XML does not allow, which is U+FFFD from the start (as a document
// writes it); and a document written from compact texts has the bytes it had from
// strings.
#include <string>

#include <gtest/gtest.h>

#include "core/talXmlChars.h"
#include "document/talArticle.h"
#include "document/talCompactText.h"
#include "document/talXmlScanner.h"
#include "talTestEnv.h"

namespace {

class talCompactTextTest : public talTestFixture {};

wxString wide(std::initializer_list<wchar_t> chars)
{
    return wxString(std::wstring(chars));
}

// The strings a book may hold: empty, short and long ASCII, accents, signs
// outside the basic plane, the XML specials, a lone surrogate and a NUL.
std::vector<std::pair<const char*, wxString>> sampleTexts()
{
    return {
        {"empty", wxString()},
        {"short", "401"},
        {"fifteen bytes", "123456789012345"},
        {"sixteen bytes", "1234567890123456"},
        {"long label", "Achats de marchandises du mois de janvier 2024"},
        {"accents", wxString::FromUTF8("Société Kandé — crédit")},
        {"accents past the inline room", wxString::FromUTF8("éééééééé")},
        {"outside the basic plane", wxString::FromUTF8("reçu \xF0\x9F\x92\xB6")},
        {"XML specials", "a<b & \"c\"\t\r\n"},
        {"lone surrogate", wide({L'a', static_cast<wchar_t>(0xD800), L'b'})},
        {"NUL inside", wide({L'x', L'\0', L'y'})},
    };
}

}  // namespace

TEST_F(talCompactTextTest, GivesBackTheStringStored)
{
    for (const auto& [name, text] : sampleTexts()) {
        // The lone surrogate and the NUL come back as U+FFFD.
        const wxString kept = talXmlSafeText(text);
        const talCompactText compact(text);
        EXPECT_EQ(compact.str(), kept) << name;
        EXPECT_EQ(compact.empty(), text.empty()) << name;
        std::string utf8;
        talCompactText::appendUtf8(text, utf8);
        EXPECT_EQ(compact.view(), utf8) << name;

        // Copies, moves and assignments over inline and heap texts alike.
        talCompactText copy(compact);
        talCompactText other("something longer than fifteen bytes");
        other = copy;
        talCompactText moved(std::move(copy));
        EXPECT_EQ(other.str(), kept) << name;
        EXPECT_EQ(moved.str(), kept) << name;
        talCompactText self(text);
        self = static_cast<const talCompactText&>(self);
        EXPECT_EQ(self.str(), kept) << name;
    }
}

TEST_F(talCompactTextTest, DocumentTextsReadAsTheReaderReadsThem)
{
    // Valid UTF-8, and bytes that are not UTF-8 at all or not of XML characters:
    // the text is what the document reader's own conversion makes of them, a
    // character XML does not allow as U+FFFD.
    const std::string inputs[] = {"", "512100", "Soci\xC3\xA9t\xC3\xA9", "caf\xC3\xA9 au lait et croissants du matin",
                                  "bad \xC3", "lone \xED\xA0\x80 surrogate", "\xFF\xFE", "trunc \xF0\x9F",
                                  "bell \x07 and tab \t", std::string("NUL \0 inside and long enough", 28)};
    for (const std::string& bytes : inputs) {
        const wxString read = talXmlSafeText(talXmlText(bytes.data(), bytes.size()));
        talCompactText compact;
        compact.assignDocumentText(bytes);
        EXPECT_EQ(compact.str(), read) << bytes;
        std::string written;
        talCompactText::appendUtf8(read, written);
        EXPECT_EQ(compact.view(), written) << bytes;
        EXPECT_EQ(talInternDocumentText(bytes), read) << bytes;
    }
}

TEST_F(talCompactTextTest, InternedTextsAreSharedAndStay)
{
    const wxString& first = talInternText("601100");
    const wxString& again = talInternDocumentText("601100");
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(&talInternText(wxString()), &talEmptyText());
    for (int i = 0; i < 10000; ++i)
        talInternText(wxString::Format("X%d", i));
    EXPECT_EQ(first, "601100");
    EXPECT_EQ(&talInternText("601100"), &first);

    // Texts that differ only past the eighth byte, in their length, or beyond
    // sixteen bytes each keep a copy of their own, found again by either way in.
    const std::string texts[] = {"40110000", "401100001", "401100002", "4011000010000000", "4011000010000001",
                                 "40110000100000001", "40110000100000002", std::string("4011") + '\0' + "0",
                                 std::string("4011") + '\0' + "0" + '\0', "Soci\xC3\xA9t\xC3\xA9"};
    for (const std::string& a : texts) {
        const wxString& byBytes = talInternDocumentText(a);
        EXPECT_EQ(byBytes, talXmlSafeText(talXmlText(a.data(), a.size()))) << a;
        EXPECT_EQ(&talInternText(byBytes), &byBytes) << a;
        for (const std::string& b : texts) {
            if (a != b) {
                EXPECT_NE(&talInternDocumentText(b), &byBytes) << a << " and " << b;
            }
        }
    }
}

TEST_F(talCompactTextTest, LinesKeepEveryText)
{
    for (const auto& [name, text] : sampleTexts()) {
        wxArrayString tags;
        tags.Add(text);
        talMouvement line(-1, TAL_MVT_DEBIT, text, text, text, text, text, tags, wxDateTime());
        const talMouvement copy(line);
        const wxString kept = talXmlSafeText(text);
        for (const talMouvement* l : {static_cast<const talMouvement*>(&line), &copy}) {
            EXPECT_EQ(l->number(), kept) << name;
            EXPECT_EQ(l->value(), kept) << name;
            EXPECT_EQ(l->label(), kept) << name;
            EXPECT_EQ(l->storedReference(), kept) << name;
            EXPECT_EQ(l->getLettrage(), kept) << name;
            ASSERT_EQ(l->attributes().size(), 1u) << name;
            EXPECT_EQ(l->attributes()[0], text) << name;
        }
        line.setDocumentTexts("411", "12.50", "Client", "F1", "AB");
        EXPECT_EQ(line.number(), "411");
        EXPECT_EQ(line.amount(), 12.5);
        EXPECT_EQ(line.label(), "Client");
        EXPECT_EQ(copy.label(), kept) << name;
    }
}

TEST_F(talCompactTextTest, TagListsAreSharedByContent)
{
    wxArrayString one;
    one.Add("a;b");
    wxArrayString two;
    two.Add("a");
    two.Add("b");
    wxArrayString same;
    same.Add("a;b");
    EXPECT_EQ(&talInternTags(one), &talInternTags(same));
    EXPECT_NE(&talInternTags(one), &talInternTags(two));
    EXPECT_EQ(talInternTags(two), two);
}

TEST_F(talCompactTextTest, WhatFewLinesAndEntriesHaveIsKeptThroughCopies)
{
    wxArrayString tags;
    tags.Add("virement");
    const wxDateTime due(15, wxDateTime::Mar, 2024);
    const talMouvement plain(-1, TAL_MVT_CREDIT, "401", "10", "", "", "", wxArrayString(), wxDateTime());
    talMouvement original(7, TAL_MVT_DEBIT, "601", "10", "", "", "", tags, due);
    talMouvement copied(original);
    const talMouvement rich(std::move(copied));
    EXPECT_EQ(plain.getId(), -1);
    EXPECT_FALSE(plain.echeance().IsValid());
    EXPECT_TRUE(plain.attributes().empty());
    EXPECT_EQ(rich.getId(), 7);
    EXPECT_EQ(rich.echeance(), due);
    EXPECT_EQ(rich.getAttributes(), tags);

    talArticle entry(-1, "Banque", "Virement", "");
    entry.setCounterpartAccount("521");
    entry.setAttribute("lettrage", "AA");
    talArticle copy(entry);
    entry.setCounterpartAccount("");
    EXPECT_EQ(copy.getTargetJournal(), "Banque");
    EXPECT_EQ(copy.getCounterpartAccount(), "521");
    EXPECT_EQ(copy.getLettrage(), "AA");
    EXPECT_EQ(copy.getId(), -1);
    EXPECT_EQ(entry.getCounterpartAccount(), "");
    EXPECT_EQ(talArticle().getTargetJournal(), "");
}
