#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include "core/talFileReaders.h"
#include "talTestEnv.h"

namespace {

class talFileReadersTest : public talTestFixture {
protected:
    wxString write(const wxString& name, const std::string& bytes)
    {
        const wxString path = tempDir() + "/" + name;
        wxFFile f(path, "wb");
        EXPECT_TRUE(f.IsOpened());
        f.Write(bytes.data(), bytes.size());
        return path;
    }
};

}  // namespace

TEST_F(talFileReadersTest, Utf8ReaderTrimsBothEnds)
{
    EXPECT_EQ(getFileContent(write("a.xml", "\n  <doc>é</doc>\r\n\t")), wxString(L"<doc>é</doc>"));
    EXPECT_EQ(getFileContent(write("empty.txt", "")), "");
    EXPECT_EQ(getFileContent(write("inner.txt", "a\n\nb")), "a\n\nb");
    EXPECT_TRUE(log().empty());
}

TEST_F(talFileReadersTest, MissingFileGivesEmptyTextWithoutMessage)
{
    EXPECT_EQ(getFileContent(tempDir() + "/absent.xml"), "");
    EXPECT_EQ(getFileContent(tempDir()), "");   // a folder is not a file
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(getFileContent2(tempDir() + "/absent.xml"), "");
}

TEST_F(talFileReadersTest, AnyEncodingReaderDetectsTheEncodingAndKeepsBlanks)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf8.txt", " caf\xC3\xA9 \n"},
        {"bom.txt", "\xEF\xBB\xBF caf\xC3\xA9 \n"},
        {"latin1.txt", " caf\xE9 \n"},
        {"utf16.txt", std::string("\xFF\xFE \0c\0a\0f\0\xE9\0 \0\n\0", 16)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getFileContent2(write(c.name, c.bytes)), wxString(L" café \n")) << c.name;
}

TEST_F(talFileReadersTest, AnImportFileIsUtf8OrElseWindows1252)
{
    const struct {
        const char* name;
        std::string bytes;
        const wchar_t* text;
    } cases[] = {
        {"utf8", "5 \xE2\x82\xAC d'\xC5\x93ufs", L"5 € d'œufs"},
        {"utf8 mark", "\xEF\xBB\xBF" "caf\xC3\xA9", L"café"},
        {"windows", "5 \x80 d'\x9Cufs \x96 caf\xE9 \x85", L"5 € d'œufs – café …"},
        {"windows after a utf8 mark", "\xEF\xBB\xBF" "caf\xE9 \x80", L"café €"},
        {"bytes windows leaves unused", "a\x81" "b\x9D", L"a\uFFFDb\uFFFD"},
        {"utf16", std::string("\xFF\xFE" "c\0a\0f\0\xE9\0", 10), L"café"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(talDecodeImportText(c.bytes.data(), c.bytes.size()), wxString(c.text));
        wxString read;
        ASSERT_EQ(talReadImportFile(write("import.txt", c.bytes), read), talImportFileRead::ok);
        EXPECT_EQ(read, wxString(c.text));
    }
}
