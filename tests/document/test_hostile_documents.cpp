// Damaged and hostile documents (tests/data/hostile, made by
// tools/make_hostile_fixtures.py): each one opens, or is refused with its reason,
// in a bounded time and without a crash; what opens saves back unchanged.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "document/talContainers.h"
#include "document/talFileFormat.h"
#include "talTestEnv.h"

namespace {

// What a document reads as: the text saving would write.
std::string textOf(const wxString& path)
{
    talFileFormat fso;
    if (!fso.openFile(path))
        return std::string();
    std::string text;
    fso.getXmlBytes(text);
    return text;
}

class talHostileDocumentTest : public talTestFixture {};

}  // namespace

TEST_F(talHostileDocumentTest, EachFixtureOpensOrIsRefusedWithItsReasonInBoundedTime)
{
    struct Case {
        const char* file;
        bool opens;
        const char* message;   // part of the error logged, when refused
    };
    const Case cases[] = {
        {"zip64.talx", true, ""},
        {"zip64-huge-size.talx", false, "son texte décompressé dépasserait"},
        {"zip-bomb.talx", false, "archive piégée"},
        {"zip-bomb-zip64.talx", false, "archive piégée"},
        {"two-members.talx", false, "l'archive contient plusieurs éléments mirel.xml"},
        {"unexpected-member.talx", false, "l'archive contient un élément inattendu (\"lisezmoi.txt\""},
        {"no-member.talx", false, "élément inattendu (\"autre.xml\""},
        {"truncated.talx", false, "n'a pas été ouvert"},
        {"final-newline.tal", true, ""},
        {"crlf-76-columns.tal", true, ""},
        {"not-base64.tal", false, "son contenu n'est pas un texte Base64."},
    };
    for (const Case& c : cases) {
        log().clear();
        const wxString path = talTestDataPath(wxString("hostile/") + c.file);
        const auto start = std::chrono::steady_clock::now();
        talFileFormat fso;
        const bool opened = fso.openFile(path);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(opened, c.opens) << c.file;
        EXPECT_LT(seconds, 5.0) << c.file;
        if (!c.opens) {
            EXPECT_TRUE(log().contains(wxString::FromUTF8("Le document \"") + path
                                       + wxString::FromUTF8("\" n'a pas été ouvert : ")))
                << c.file;
            EXPECT_TRUE(log().contains(wxString::FromUTF8(c.message))) << c.file;
            EXPECT_FALSE(fso.getXmlDoc().IsOk()) << c.file;
            continue;
        }
        // What opened saves back as it read, in both containers.
        std::string text;
        fso.getXmlBytes(text);
        for (const char* copy : {"/copie.talx", "/copie.tal"}) {
            ASSERT_TRUE(fso.saveFile(tempDir() + copy)) << c.file;
            EXPECT_EQ(textOf(tempDir() + copy), text) << c.file << copy;
        }
    }
}
