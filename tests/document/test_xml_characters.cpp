// A character XML does not allow (NUL, the controls, a lone surrogate, U+FFFE,
// U+FFFF) never makes a saved book unreadable: wherever a text comes from, the
// writer writes U+FFFD in its place, and the texts that come in (imported files,
// names typed into the program's questions) hold U+FFFD from the start.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "document/talEnterpriseInfo.h"
#include "talBookBytes.h"
#include "talBothRoutes.h"
#include "talControllerTest.h"

namespace {

const char* const kReplacement = "\xEF\xBF\xBD";

struct Forbidden {
    const char* name;
    std::uint32_t code;
};

const Forbidden kForbidden[] = {
    {"NUL", 0x0},      {"U+0001", 0x1},      {"form feed", 0xC},           {"escape", 0x1B},
    {"U+FFFE", 0xFFFE}, {"U+FFFF", 0xFFFF}, {"lone surrogate", 0xD800},
};

// "A", the character, "B".
wxString around(std::uint32_t code)
{
    wxString text("A");
    text.append(1, wxUniChar(code));
    text += "B";
    return text;
}

// Every message the import showed, for failure messages.
wxString joined(const std::vector<wxString>& messages)
{
    wxString all;
    for (const wxString& m : messages)
        all << m << "\n";
    return all;
}

// The text as UTF-32 with its byte-order mark, each UTF-8 sequence taken as one
// code point (so a lone surrogate's three bytes give that surrogate).
std::string utf32(const std::string& utf8)
{
    std::string out("\xFF\xFE\0\0", 4);
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t code = c;
        std::size_t n = 1;
        if (c >= 0xE0) {
            code = (c & 0x0Fu) << 12 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6
                   | (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
            n = 3;
        }
        for (int k = 0; k < 4; ++k)
            out.push_back(static_cast<char>((code >> (8 * k)) & 0xFF));
        i += n;
    }
    return out;
}

wxString replaced()
{
    return wxString::FromUTF8("A\xEF\xBF\xBD" "B");
}

class talXmlCharactersTest : public talControllerTest {
public:
    // The book: one purchase in the journal "Achats".
    void start()
    {
        talControllerTest::start(talTestJournal("budget=\"false\" id=\"\" deleted=\"false\" nom=\"Achats\"",
                                                talTestEntry("2024-03-10", "Fournitures", "601", "521", "100")));
    }
    talArticle& firstEntry() { return page("Achats")->getData().getArticles()[0]; }
    // The book as a save writes it (journals put back first), read back through both routes.
    std::string savedAndReadBack()
    {
        accounting->getJournal()->updateXml();
        std::string text;
        talXmlBytesOf(*fso, text);
        std::string read;
        EXPECT_TRUE(talReadsBackThroughBothRoutes(text, &read));
        return read;
    }
};

}  // namespace

TEST_F(talXmlCharactersTest, WhateverHoldsTheCharacterTheSavedBookOpensWithTheReplacementInItsPlace)
{
    const struct {
        const char* place;
        std::function<void(talXmlCharactersTest&, const wxString&)> put;
    } places[] = {
        {"entry description", [](talXmlCharactersTest& t, const wxString& s) { t.firstEntry().setDescription(s); }},
        {"entry reference", [](talXmlCharactersTest& t, const wxString& s) { t.firstEntry().setReference(s); }},
        {"line label",
         [](talXmlCharactersTest& t, const wxString& s) { t.firstEntry().getMouvements()[0].setAttribute("label", s); }},
        {"line account", [](talXmlCharactersTest& t, const wxString& s) { t.firstEntry().getMouvements()[1].setNumber(s); }},
        {"attribute of the tree",
         [](talXmlCharactersTest& t, const wxString& s) { t.host->plan->GetChildren()->AddAttribute("note", s); }},
        {"text of the tree",
         [](talXmlCharactersTest& t, const wxString& s) {
             wxXmlNode* instances = talTestChild(t.fso->getXmlDoc().GetRoot()->GetChildren(), "instances");
             instances->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), s));
         }},
        {"comment of the tree",
         [](talXmlCharactersTest& t, const wxString& s) {
             t.host->plan->AddChild(new wxXmlNode(wxXML_COMMENT_NODE, wxString(), s));
         }},
    };
    for (const Forbidden& c : kForbidden) {
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(c.name) + " in the " + place.place);
            start();
            const wxString text = around(c.code);
            ASSERT_EQ(text.length(), 3u);
            place.put(*this, text);
            const std::string read = savedAndReadBack();
            EXPECT_NE(read.find(std::string("A") + kReplacement + "B"), std::string::npos) << read;
        }
    }
}

TEST_F(talXmlCharactersTest, AnImportedFileWithTheCharacterGivesEntriesThatReadBackAsImported)
{
    // One entry of two rows; the character stands in the first row's label,
    // in both rows' description and piece, as a spreadsheet or a tool wrote it.
    const auto rows = [](const std::string& c) {
        return "01/02/2024;601;100;d;A" + c + "B;A" + c + "B;A" + c + "B;Achats\n"
               "01/02/2024;521;100;c;;A" + c + "B;A" + c + "B;Achats\n";
    };
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"NUL", rows(std::string(1, '\0'))},
        {"U+0001", rows("\x01")},
        {"form feed", rows("\x0C")},
        {"escape", rows("\x1B")},
        {"U+FFFE", rows("\xEF\xBF\xBE")},
        {"U+FFFF", rows("\xEF\xBF\xBF")},
        {"lone surrogate", utf32(rows("\xED\xA0\x80"))},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        start();
        const wxString path = tempDir() + "/ecritures.csv";
        talTestWriteFile(path, f.bytes);
        host->openAnswers.push_back(wxArrayString(1, &path));
        host->separatorAnswers = {';'};
        accounting->importEcritures("talliro");
        ASSERT_EQ(page("Achats")->getData().getArticles().size(), 2u) << joined(host->messages);
        const talArticle& imported = page("Achats")->getData().getArticles()[1];
        EXPECT_EQ(imported.getDescription(), replaced());
        EXPECT_EQ(imported.storedReference(), replaced());
        EXPECT_EQ(imported.getMouvements()[0].getLabel(), replaced());

        const std::string read = savedAndReadBack();
        talFileFormat again;
        ASSERT_TRUE(again.setXmlBytes(read.data(), read.size()));
        const talArticleObjContainer& entries = again.getJournals().front()->getArticles();
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[1].getDescription(), replaced());
        EXPECT_EQ(entries[1].getMouvements()[0].getLabel(), replaced());
    }
}

TEST_F(talXmlCharactersTest, NamesTypedIntoTheQuestionsHoldTheReplacement)
{
    const wxString typed = around(0x1B);
    const struct {
        const char* question;
        std::function<wxString(talXmlCharactersTest&)> answer;   // what the program keeps
    } questions[] = {
        {"new journal",
         [&](talXmlCharactersTest& t) {
             t.host->textAnswers = {typed};
             EXPECT_TRUE(t.accounting->newJournal());
             return t.accounting->getJournal()->getJrnNameList(false).Last();
         }},
        {"renamed journal",
         [&](talXmlCharactersTest& t) {
             t.host->renameAnswers = {{"Achats", typed}};
             t.accounting->renameJournal();
             return t.accounting->getJournal()->getJrnNameList(false).Last();
         }},
        {"enterprise name",
         [&](talXmlCharactersTest&) {
             talApplyEnterpriseInfo({typed, typed, typed, 2});
             EXPECT_EQ(talTheEnterpriseAddress, replaced());
             EXPECT_EQ(talTheEnterpriseID, replaced());
             return talTheEnterpriseName;
         }},
    };
    for (const auto& q : questions) {
        SCOPED_TRACE(q.question);
        start();
        EXPECT_EQ(q.answer(*this), replaced());
        savedAndReadBack();
    }
}
