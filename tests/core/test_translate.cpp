#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "talTestEnv.h"

namespace {

class talTranslateTest : public talTestFixture {
protected:
    // A resource folder of our own: tempDir()/share/langs/fr_FR.
    wxString langDir()
    {
        talExecutablePath = tempDir();
        const wxString dir = tempDir() + "/share/langs/fr_FR";
        wxFileName::Mkdir(dir, 0700, wxPATH_MKDIR_FULL);
        return dir;
    }
    void write(const wxString& path, const char* utf8)
    {
        wxFileName::Mkdir(wxFileName(path).GetPath(), 0700, wxPATH_MKDIR_FULL);
        wxFFile f(path, "wb");
        ASSERT_TRUE(f.IsOpened());
        f.Write(utf8, strlen(utf8));
    }
};

}  // namespace

TEST_F(talTranslateTest, LineRules)
{
    const wxString dir = langDir();
    write(dir + "/rules.lang",
          "# a comment=never read\n"
          "Save = Enregistrer\n"
          "Expr=a=b\n"
          "  #Hash = dièse\n"
          "Empty value=\n"
          "=no key\n"
          "No equal sign\n"
          "Crlf = Fin de ligne Windows\r\n"
          "   \n"
          "Last = dernière ligne sans saut");
    updateTranslations();
    EXPECT_TRUE(log().empty());

    const struct {
        const char* key;
        const wchar_t* value;
    } cases[] = {
        {"Save", L"Enregistrer"},
        {"Expr", L"a=b"},                       // text after the first "=", the second included
        {"#Hash", L"dièse"},                    // blank before "#": not a comment
        {"# a comment", L"# a comment"},        // comment: the key is its own translation
        {"Empty value", L"Empty value"},        // nothing after "=": ignored
        {"Crlf", L"Fin de ligne Windows"},
        {"Last", L"dernière ligne sans saut"},  // no final line feed
        {"save", L"save"},                      // exact match only
        {"Save ", L"Save "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(talXTranslate(c.key), wxString(c.value)) << c.key;
    EXPECT_EQ(talTranslationMap.size(), 5u);
}

TEST_F(talTranslateTest, FilesAreReadInSortedPathOrderSubFoldersAndHiddenOnesIncluded)
{
    const wxString dir = langDir();
    // The directory walk gives a folder's sub-folders before its files; sorted,
    // "b.lang" comes before "z/deep.lang", so "z/deep.lang" has the last word.
    write(dir + "/b.lang", "Shared = b\nOnlyB = seulement b\n");
    write(dir + "/z/deep.lang", "Deep = profond\nShared = z/deep\n");
    write(dir + "/.hidden/h.lang", "Hidden = caché\n");
    write(dir + "/0.lang", "Shared = 0\n");
    write(dir + "/notes.txt", "Txt = jamais\n");
    updateTranslations();

    EXPECT_EQ(talXTranslate("Shared"), "z/deep");
    EXPECT_EQ(talXTranslate("OnlyB"), "seulement b");
    EXPECT_EQ(talXTranslate("Deep"), "profond");
    EXPECT_EQ(talXTranslate("Hidden"), wxString(L"caché"));
    EXPECT_EQ(talXTranslate("Txt"), "Txt");
    EXPECT_TRUE(log().empty());
}

TEST_F(talTranslateTest, ReloadEmptiesTheTableAndAMissingFolderLeavesItEmpty)
{
    talTranslationMap["Old"] = "ancien";
    talExecutablePath = tempDir();   // no langs folder at all
    updateTranslations();
    EXPECT_TRUE(talTranslationMap.empty());
    EXPECT_EQ(talXTranslate("Old"), "Old");
    EXPECT_TRUE(log().empty());
}

TEST_F(talTranslateTest, UnreadableFilesAreReportedAndTheOthersStillRead)
{
    const wxString dir = langDir();
    write(dir + "/ok.lang", "Key = valeur\n");
    retrieveTranslations(dir + "/gone.lang");
    EXPECT_EQ(log().texts(wxLOG_Error), std::vector<wxString>{wxString(L"E452b Incohérence interne")});
    retrieveTranslations(dir + "/ok.lang");
    EXPECT_EQ(talXTranslate("Key"), "valeur");
}

TEST_F(talTranslateTest, ShippedFrenchTableTranslatesTheCoreKeys)
{
    updateTranslations();   // the repository's share/
    EXPECT_TRUE(log().empty());
    for (const char* key : {"is not a valid amount.", "Please switch to accounting mode and try again."}) {
        EXPECT_NE(talXTranslate(key), key) << key;
        EXPECT_FALSE(talXTranslate(key).empty()) << key;
    }
}
