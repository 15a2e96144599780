/*
 * Tests the text file readers. getFileContent reads UTF-8 and trims blanks at both ends, while
 * getFileContent2 detects the encoding and keeps them. The import path (talDecodeImportText for
 * bytes in memory, talReadImportFile for a file) takes UTF-8, Windows-1252 or UTF-16 with or
 * without its mark, and reports the lines whose bytes were not UTF-8. talInvalidBytesNotice turns
 * those lines into the user's message. Before opening a file, talReadImportFile refuses anything
 * that is not a regular file or that is larger than the machine's memory allows.
 */
#include <vector>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>

#include "core/talFileReaders.h"
#include "talNamedPipe.h"
#include "talTestEnv.h"

namespace {

// Each test writes its files under the fixture's own temporary folder, and log() gathers the
// messages the code under test emits.
class talFileReadersTest : public talTestFixture {
protected:
    // Writes the bytes raw in binary mode, so zero bytes and line ends reach the file unchanged.
    // It uses EXPECT because an ASSERT cannot stop a function that returns a value.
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
    // Blank lines inside the text are kept; only the two ends are trimmed.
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
    // All four encodings must decode to the same text, with the blank before and the newline after
    // still in place.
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
        // Without its mark, as some programs write it: every other byte is zero.
        {"utf16 without mark", std::string("0\0" "1\0/\0" "0\0" "2\0;\0" "c\0a\0f\0\xE9\0\n\0", 22), L"01/02;café\n"},
        {"utf16 big-endian without mark", std::string("\0" "0\0" "1\0/\0" "0\0" "2\0;\0" "c\0a\0f\0\xE9\0\n", 22),
         L"01/02;café\n"},
    };
    // Each case is checked twice, once by decoding in memory and once by reading a written file,
    // and both must agree.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(talDecodeImportText(c.bytes.data(), c.bytes.size()), wxString(c.text));
        wxString read;
        ASSERT_EQ(talReadImportFile(write("import.txt", c.bytes), read), talImportFileRead::ok);
        EXPECT_EQ(read, wxString(c.text));
    }
}

// A UTF-8 file with a few bytes from another encoding (a line pasted from a
// Windows file): its UTF-8 stays UTF-8, each stray byte is read as the
// Windows-1252 character it stands for, and its lines are told. A file without
// UTF-8 at all is a Windows file, read as such without a word.
TEST_F(talFileReadersTest, AUtf8FileStaysUtf8AndItsLinesWithOtherBytesAreTold)
{
    const struct {
        const char* name;
        std::string bytes;
        const wchar_t* text;
        std::vector<std::size_t> lines;
    } cases[] = {
        {"one line from Windows", "caf\xC3\xA9\nd\xE9j\xE0 \x80\n\xE2\x82\xAC 5\n", L"café\ndéjà €\n€ 5\n", {2}},
        {"every kind of line end", "\xC3\xA9\r\n\xE9\r\xE9\n\n\xE9", L"é\r\né\ré\n\né", {2, 3, 5}},
        {"UTF-8 and a stray byte on one line", "\xC3\xA9t\xE9 \xC3\xA0", L"été à", {1}},
        {"a character cut at the end", "\xC3\xA9\n\xC3", L"é\nÃ", {2}},
        {"the UTF-8 mark, no UTF-8 character", "\xEF\xBB\xBF" "a\ncaf\xE9", L"a\ncafé", {2}},
        {"a surrogate is no UTF-8", "\xC3\xA9\n\xED\xA0\x80", L"é\ní\u00A0\u20AC", {2}},
        {"a Windows file", "caf\xE9\n\x80 5", L"café\n€ 5", {}},
        {"a UTF-8 file", "caf\xC3\xA9\n", L"café\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The vector starts out holding 99, so an exact match shows the decoder replaces its
        // contents rather than appending to them.
        std::vector<std::size_t> lines{99};
        EXPECT_EQ(talDecodeImportText(c.bytes.data(), c.bytes.size(), &lines), wxString(c.text));
        EXPECT_EQ(lines, c.lines);
        wxString read;
        talImportFileNotes notes;
        ASSERT_EQ(talReadImportFile(write("import.txt", c.bytes), read, &notes), talImportFileRead::ok);
        EXPECT_EQ(read, wxString(c.text));
        EXPECT_EQ(notes.invalidLines, c.lines);
    }
    // What the user reads: the file and its lines, the first ones named.
    std::vector<std::size_t> many;
    // These are 25 lines, from 2 to 50. The notice names the first 20 and counts the remaining 5.
    for (std::size_t line = 1; line <= 25; ++line)
        many.push_back(line * 2);
    EXPECT_EQ(talInvalidBytesNotice("/tmp/import.csv", {3, 7}),
              wxString::FromUTF8("Le fichier « /tmp/import.csv » est en UTF-8, mais 2 ligne(s) contenaient des octets "
                                 "qui ne sont pas de l'UTF-8 (lignes 3, 7) : ces octets ont été lus comme des caractères "
                                 "Windows-1252. Vérifiez les textes de ces lignes."));
    EXPECT_TRUE(talInvalidBytesNotice("f", many).Contains(
        wxString::FromUTF8("25 ligne(s) contenaient des octets qui ne sont pas de l'UTF-8 (lignes 2, 4, 6, 8, 10, 12, "
                           "14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40 et 5 autre(s))")));
    // With no lines there is nothing to tell, so the notice is empty.
    EXPECT_EQ(talInvalidBytesNotice("f", {}), "");
}

// Only a regular file whose text the machine's memory holds is read: a folder,
// a named pipe or a device is refused before it is opened (a pipe would hold the
// program for good), and so is a file larger than the memory its import takes.
TEST_F(talFileReadersTest, AnImportFileIsARegularFileTheMemoryHolds)
{
    // Puts the machine memory override back to 0 when the test ends, even if an ASSERT returns
    // early.
    struct Restore {
        ~Restore() { talSetMachineMemoryForTesting(0); }
    } restore;
    const wxString pipePath = tempDir() + "/tube.csv";
    talNamedPipe pipe(pipePath);
    ASSERT_TRUE(pipe.made());
    // A file of 2 MiB, which is over the limit, and one of 60 KiB, which is under it.
    const wxString large = write("grand.csv", std::string(2 << 20, 'x'));
    const wxString small = write("petit.csv", std::string(60 << 10, 'x'));
    const struct {
        const char* name;
        wxString path;
        talImportFileRead status;
        const char* refusal;
    } cases[] = {
        {"a folder", tempDir(), talImportFileRead::refused, "c'est un dossier, pas un fichier."},
        {"a named pipe", pipePath, talImportFileRead::refused,
         "ce n'est pas un fichier ordinaire (un tube ou un périphérique, par exemple)."},
        {"a device", "/dev/null", talImportFileRead::refused,
         "ce n'est pas un fichier ordinaire (un tube ou un périphérique, par exemple)."},
        {"more than the memory holds as text", large, talImportFileRead::refused,
         "il fait 2 Mo, et son importation demanderait plus que la mémoire dont le programme dispose (16 Mo)."},
        {"what the memory holds", small, talImportFileRead::ok, ""},
        {"a missing file", tempDir() + "/absent.csv", talImportFileRead::cannotOpen, ""},
    };
    // Sets the machine memory to 16 MiB, so the refusal message reads "16 Mo".
    talSetMachineMemoryForTesting(std::uint64_t(16) << 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text starts out non-empty, so the check at the end of the loop shows that every
        // refusal or failure leaves it empty.
        wxString text = "avant";
        talImportFileNotes notes;
        EXPECT_EQ(talReadImportFile(c.path, text, &notes), c.status);
        if (c.status == talImportFileRead::refused)
            EXPECT_EQ(notes.refusal, wxString::FromUTF8("Le fichier « ") + c.path
                                         + wxString::FromUTF8(" » n'a pas été importé : ") + wxString::FromUTF8(c.refusal));
        else
            EXPECT_EQ(notes.refusal, "");
        EXPECT_EQ(text.length(), c.status == talImportFileRead::ok ? std::size_t(60 << 10) : 0u);
    }
    // The pipe never had a reader waiting on it, so it was refused before anything opened it.
    EXPECT_FALSE(pipe.readerWasHeld());
    EXPECT_TRUE(log().empty());
}
