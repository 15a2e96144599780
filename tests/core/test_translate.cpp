#include <map>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/regex.h>
#include <wx/xml/xml.h>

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

namespace {

// The text of a C++ string literal's body (the escapes the sources use).
wxString literalText(const wxString& body)
{
    wxString text = body;
    text.Replace("\\\"", "\"");
    text.Replace("\\n", "\n");
    text.Replace("\\\\", "\\");
    return text;
}

// Every key the program's sources hand to the translation table as a literal,
// or mark as one (talKey), with the file it was seen in.
std::map<wxString, wxString> sourceKeys()
{
    std::map<wxString, wxString> keys;
    wxArrayString files;
    wxDir::GetAllFiles(wxString(TAL_SOURCE_DIR) + "/src", &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS);
    // Keys translated where they are written, and keys marked for a list translated later.
    const wxRegEx call("(talXTranslate|talKey)\\([[:space:]]*\"(([^\"\\\\]|\\\\.)*)\"[[:space:]]*\\)", wxRE_ADVANCED);
    for (const wxString& path : files) {
        if (!path.EndsWith(".cpp") && !path.EndsWith(".h"))
            continue;
        wxFFile file(path, "rb");
        wxString text;
        if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8))
            continue;
        while (call.Matches(text)) {
            size_t start = 0;
            size_t length = 0;
            call.GetMatch(&start, &length, 0);
            keys.emplace(literalText(call.GetMatch(text, 2)), wxFileName(path).GetFullName());
            text = text.Mid(start + length);
        }
    }
    return keys;
}

}  // namespace

TEST_F(talTranslateTest, EveryKeyTheProgramShowsHasFrenchText)
{
    updateTranslations();   // the repository's share/
    std::map<wxString, wxString> keys = sourceKeys();
    ASSERT_GT(keys.size(), 50u) << "the sources were not found";
    // The ribbon's labels come from the application description.
    wxXmlDocument config;
    ASSERT_TRUE(config.Load(wxString(TAL_SOURCE_DIR) + "/share/config.xml"));
    std::vector<const wxXmlNode*> nodes{config.GetRoot()};
    while (!nodes.empty()) {
        const wxXmlNode* node = nodes.back();
        nodes.pop_back();
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
            nodes.push_back(child);
        if (node->GetName() == "ui")
            continue;
        for (const wxXmlNode* up = node->GetParent(); up; up = up->GetParent())
            if (up->GetName() == "ui") {
                if (node->HasAttribute("label"))
                    keys.emplace(node->GetAttribute("label"), "config.xml");
                break;
            }
    }

    wxString missing;
    for (const auto& [key, file] : keys) {
        const auto it = talTranslationMap.find(key);
        if (it == talTranslationMap.end() || it->second.empty())
            missing << "\n  " << file << ": \"" << key << "\"";
    }
    EXPECT_TRUE(missing.empty()) << "keys without French text:" << missing;
}
