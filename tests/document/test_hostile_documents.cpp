// Damaged and hostile documents (tests/data/hostile, made by
// tools/make_hostile_fixtures.py): each one opens, or is refused with its reason,
// in a bounded time and without a crash; what opens saves back unchanged.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "document/talContainers.h"
#include "document/talFileFormat.h"
#include "document/talDocumentReader.h"
#include "document/talDocumentWriter.h"
#include "talAllocatedBytes.h"
#include "talBookBytes.h"
#include "talCpuTime.h"
#include "talNamedPipe.h"
#include "talGeneratedBook.h"
#include "talTestEnv.h"
#include "talWrittenText.h"

namespace {

// How many times the processor time of opening an ordinary book of 16 MB a
// hostile file may cost: a bound only a runaway passes. Processor time is not
// the same work under load (a busy machine shares the caches and the memory:
// the 17 MB of blanks of one fixture took from 1 to 8 times the ordinary
// book's), so the bound is far from what the work costs, and the times are
// printed.
constexpr double kAtMostTimesAnOrdinaryBook = 100;

class talHostileDocumentTest : public talTestFixture {
protected:
    void TearDown() override
    {
        talSetMachineMemoryForTesting(0);
        talTestFixture::TearDown();
    }
};

}  // namespace

TEST_F(talHostileDocumentTest, EachFixtureOpensOrIsRefusedWithItsReasonInBoundedTime)
{
    struct Case {
        const char* file;
        bool opens;
        std::vector<const char*> messages;   // parts of what is logged
        std::vector<const char*> kept;       // parts of the saved text: what must not change
        std::size_t unposted;                // entries left out of posting
    };
    const Case cases[] = {
        // Containers.
        {"zip64.talx", true, {}, {"code=\"A1\""}, 0},
        {"zip64-huge-size.talx", false, {"son texte décompressé dépasserait"}, {}, 0},
        {"two-members.talx", false, {"l'archive contient plusieurs éléments mirel.xml"}, {}, 0},
        {"unexpected-member.talx", false, {"l'archive contient un élément inattendu (\"lisezmoi.txt\""}, {}, 0},
        {"no-member.talx", false, {"élément inattendu (\"autre.xml\""}, {}, 0},
        {"truncated.talx", false, {"truncated.talx\" n'a pas été ouvert : l'archive est endommagée."}, {}, 0},
        {"final-newline.tal", true, {}, {"code=\"A1\""}, 0},
        {"crlf-76-columns.tal", true, {}, {"code=\"A1\""}, 0},
        {"not-base64.tal", false, {"son contenu n'est pas un texte Base64."}, {}, 0},
        // Limits.
        {"deep-nesting.talx", false, {"Le document est imbriqué sur plus de 1000 niveaux"}, {}, 0},
        {"many-attributes.talx", false, {"L'élément <exercice> du document porte plus de 1000 attributs"}, {}, 0},
        {"blanks-in-a-value.talx", false,
         {"Le document porte à la ligne 6 une balise, un commentaire ou une instruction de plus de 16 Mo : il n'est "
          "pas lu."},
         {}, 0},
        {"bom-in-name.xml", false, {"Le document n'est pas un XML valide : "}, {}, 0},
        // Entries.
        {"unreadable-dates.xml", true,
         {"L'écriture \"D1\" (Trente février) du journal \"Achats\" : sa date d'enregistrement "
          "\"2025-02-30 00:00:00:000\" n'est pas une date ; l'écriture est gardée telle quelle et n'est pas "
          "comptabilisée.",
          "L'écriture \"D2\" (Date à la française) du journal \"Achats\" : sa date de valeur \"20/05/2025\"",
          "L'écriture \"D3\" (Chiffres seuls) du journal \"Achats\" : sa date de valeur \"2025-5-20\""},
         {"recordDate=\"2025-02-30 00:00:00:000\"", "valueDate=\"20/05/2025\"", "valueDate=\"2025-5-20\""}, 3},
        {"unreadable-sides.xml", true,
         {"L'écriture \"S3\" (Sens vide) du journal \"Achats\" : le sens d'une de ses lignes n'est ni debit ni "
          "credit ; l'écriture est gardée telle quelle et n'est pas comptabilisée.",
          "L'écriture \"S4\" (Sens inconnu) du journal \"Achats\" : le sens d'une de ses lignes"},
         {"type=\"\"", "type=\"avoir\""}, 2},
        {"unknown-content.xml", true, {},
         {"expanded=\"false\" origine=\"import\" note=\"à revoir\">", "value=\"100\" poste=\"12\">",
          "<commentaire auteur=\"ab\">vu</commentaire>", "<note>texte</note>", "<b>gras</b>"},
         0},
        {"misspelt-lines.xml", true,
         {"L'écriture \"M1\" (Lignes sous un nom mal écrit) du journal \"Achats\" : un élément inconnu contient "
          "des lignes, qui ne sont pas lues ; il est gardé tel quel."},
         {"<mouvements>", "value=\"5\""}, 0},
        {"lines-and-versions.xml", true,
         {"L'écriture \"V1\" (Lignes et versions) du journal \"Achats\" : elle a à la fois des lignes et des "
          "versions anciennes"},
         {"<version number=\"1\" code=\"V1\" libelle=\"ancienne\"", "value=\"7\""}, 0},
        {"deleted-in-capitals.xml", true, {}, {"code=\"X2\""}, 0},
    };
    // The work of opening an ordinary book as long as the longest text these
    // files make the reader go through (16 MB, the longest tag it reads before
    // refusing it), in this run: no hostile file comes near a hundred times
    // that (one that made the reader walk its whole text again at every step,
    // or inflate the exabytes a size declares, would run for hours).
    const wxString ordinary = tempDir() + "/ordinaire.talx";
    ASSERT_TRUE(talWriteGeneratedBook(ordinary, 32000));
    const double reference = [&] {
        const double start = talProcessCpuSeconds();
        talFileFormat fso;
        EXPECT_TRUE(fso.openFile(ordinary));
        return talProcessCpuSeconds() - start;
    }();
    log().clear();
    for (const Case& c : cases) {
        log().clear();
        const wxString path = talTestDataPath(wxString("hostile/") + c.file);
        const double start = talProcessCpuSeconds();
        talFileFormat fso;
        bool opened = false;
        if (path.EndsWith(".xml")) {
            const std::string text = talTestReadFile(path);
            opened = fso.setXmlBytes(text.data(), text.size());
        } else {
            opened = fso.openFile(path);
        }
        const double seconds = talProcessCpuSeconds() - start;
        EXPECT_EQ(opened, c.opens) << c.file;
        std::printf("%s: %.1f ms of processor time (an ordinary book: %.1f ms)\n", c.file, seconds * 1e3,
                    reference * 1e3);
        EXPECT_LT(seconds, kAtMostTimesAnOrdinaryBook * reference) << c.file;
        for (const char* message : c.messages)
            EXPECT_TRUE(log().contains(wxString::FromUTF8(message))) << c.file << ": " << message;
        if (!c.opens) {
            EXPECT_FALSE(fso.getXmlDoc().IsOk()) << c.file;
            continue;
        }
        // What opened saves back with what it held, in both containers, and
        // reads back to the same text.
        std::string text;
        talXmlBytesOf(fso, text);
        for (const char* part : c.kept)
            EXPECT_NE(text.find(part), std::string::npos) << c.file << ": " << part;
        for (const char* copy : {"/copie.talx", "/copie.tal"}) {
            ASSERT_TRUE(fso.saveFile(tempDir() + copy)) << c.file;
            EXPECT_EQ(talTextOfFile(tempDir() + copy), text) << c.file << copy;
        }
        std::size_t written = 0;
        talArticleArray posted;
        for (const auto& journal : fso.getJournals()) {
            for (const auto& entry : journal->getArticles())
                written += talJrnData::isWritten(*entry) ? 1 : 0;
            journal->collect(posted, false);
        }
        EXPECT_EQ(written - posted.size(), c.unposted) << c.file;
    }
}

TEST_F(talHostileDocumentTest, WhatTheUserChangesReplacesWhatWasKept)
{
    talFileFormat fso;
    const std::string bytes = talTestReadFile(talTestDataPath("hostile/unreadable-dates.xml"));
    ASSERT_TRUE(fso.setXmlBytes(bytes.data(), bytes.size()));
    talArticle& first = fso.getJournals()[0]->getArticles()[0];
    EXPECT_TRUE(first.hasUnreadValues());
    first.setRecordDate(wxDateTime(1, wxDateTime::Mar, 2025));
    EXPECT_FALSE(first.hasUnreadValues());
    std::string text;
    talXmlBytesOf(fso, text);
    EXPECT_EQ(text.find("2025-02-30"), std::string::npos);
    EXPECT_NE(text.find("recordDate=\"2025-03-01 00:00:00:000\""), std::string::npos);

    const std::string sides = talTestReadFile(talTestDataPath("hostile/unreadable-sides.xml"));
    talFileFormat other;
    ASSERT_TRUE(other.setXmlBytes(sides.data(), sides.size()));
    talArticle& unknown = other.getJournals()[0]->getArticles()[3];
    ASSERT_TRUE(unknown.hasUnreadValues());
    unknown.getMouvements()[0].setAttribute("type", "debit");
    EXPECT_FALSE(unknown.hasUnreadValues());
    // Variants read as their side.
    const talArticle& variants = other.getJournals()[0]->getArticles()[0];
    EXPECT_EQ(variants.getMouvements()[0].getType(), TAL_MVT_CREDIT);
    EXPECT_EQ(variants.getMouvements()[1].getType(), TAL_MVT_DEBIT);
    EXPECT_FALSE(variants.hasUnreadValues());
}

// A large archive is read while it is inflated: the same document as its whole
// text gives; damaged near its end, where the reading has long begun, it is
// refused with its reason, told once.
TEST_F(talHostileDocumentTest, ALargeArchiveReadAsItIsInflatedIsRefusedWhenDamagedLate)
{
    const wxString path = tempDir() + "/grand.talx";
    ASSERT_TRUE(talWriteGeneratedBook(path, 10000));
    std::string whole;
    ASSERT_TRUE(talReadTalxBytes(path, whole));
    ASSERT_GE(whole.size(), talDocumentReader::longText);
    wxXmlDocument document;
    talDocumentReader::Journals journals;
    bool repaired = false;
    ASSERT_TRUE(talDocumentReader::parseStreaming(whole.data(), whole.size(), document, journals, repaired));
    talFileFormat opened;
    ASSERT_TRUE(opened.openFile(path));
    EXPECT_EQ(opened.getFileName(), path);
    std::string text;
    talXmlBytesOf(opened, text);
    EXPECT_TRUE(text == talWrittenText(document, journals));
    EXPECT_TRUE(log().empty());

    const std::string zip = talTestReadFile(path);
    const std::size_t directory = zip.rfind(std::string("PK\x01\x02", 4));
    ASSERT_NE(directory, std::string::npos);
    struct Damage {
        const char* name;
        std::size_t at;
    } damages[] = {
        {"a packed byte near the end", directory - 200},
        {"the checksum", directory + 16},
    };
    for (const Damage& d : damages) {
        std::string bytes = zip;
        bytes[d.at] = static_cast<char>(bytes[d.at] ^ 0x5A);
        const wxString damaged = tempDir() + "/abime.talx";
        ASSERT_TRUE(talWriteFileAtomically(damaged, bytes.data(), bytes.size()));
        log().clear();
        talFileFormat fso;
        EXPECT_FALSE(fso.openFile(damaged)) << d.name;
        EXPECT_FALSE(fso.getXmlDoc().IsOk()) << d.name;
        ASSERT_EQ(log().texts().size(), 1u) << d.name;
        EXPECT_TRUE(log().contains(wxString::FromUTF8("abime.talx\" n'a pas été ouvert : l'archive est endommagée.")))
            << d.name << ": " << log().texts()[0];
    }
}

// An archive is held to its text's size, never to how well it packs: past the
// machine's memory it is refused, before any memory is taken when it declares
// its size, as it is inflated when it does not (or lies); within it, a text that
// packs a thousand to one is read.
TEST_F(talHostileDocumentTest, AnArchiveIsRefusedForItsTextsSizeNeverForHowWellItPacks)
{
    const char* const bombs[] = {"zip-bomb.talx", "zip-bomb-zip64.talx", "zip-bomb-understated.talx"};
    for (const char* bomb : bombs) {
        SCOPED_TRACE(bomb);
        const wxString path = talTestDataPath(wxString("hostile/") + bomb);
        talSetMachineMemoryForTesting(std::uint64_t(8) << 20);
        log().clear();
        talTextBuffer text;
        EXPECT_FALSE(talReadTalxText(path, text));
        EXPECT_TRUE(log().contains(wxString::FromUTF8(
            "n'a pas été ouvert : son texte décompressé dépasserait la mémoire de cet ordinateur (8 Mo).")))
            << (log().empty() ? wxString() : log().texts()[0]);

        talSetMachineMemoryForTesting(0);
        log().clear();
        EXPECT_EQ(talReadTalxText(path, text), std::string(bomb) != "zip-bomb-understated.talx");
        EXPECT_FALSE(log().contains(wxString::FromUTF8("archive piégée")));
        EXPECT_FALSE(log().contains(wxString::FromUTF8("mémoire")));
    }
}

// 50,000 entries that differ only by their piece number pack far better than a
// hundred to one: the book the program saved opens again, whole.
TEST_F(talHostileDocumentTest, ARepetitiveBookTheProgramSavedOpensAgain)
{
    constexpr int kEntries = 50000;
    std::string entries;
    entries.reserve(kEntries * 520);
    char entry[600];
    for (int e = 0; e < kEntries; ++e) {
        std::snprintf(entry, sizeof entry,
                      "<article code=\"P%d\" libelle=\"Vente au comptant\" lettrage=\"\" deleted=\"false\" "
                      "recordDate=\"2024-03-10 00:00:00:000\" valueDate=\"2024-03-10 00:00:00:000\" "
                      "validated=\"true\" expanded=\"false\"><mouvement label=\"Vente\" reference=\"\" "
                      "lettrage=\"\" echeance=\"\" type=\"debit\" number=\"571\" deleted=\"false\" "
                      "value=\"1500\"/><mouvement label=\"Vente\" reference=\"\" lettrage=\"\" echeance=\"\" "
                      "type=\"credit\" number=\"701\" deleted=\"false\" value=\"1500\"/></article>",
                      e);
        entries += entry;
    }
    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><talliro><exercice plan=\"P\" "
                                 "model=\"M\"><livre_journal><journal_auxiliaire budget=\"false\" id=\"\" "
                                 "deleted=\"false\" nom=\"Caisse\">"
                                 + entries + "</journal_auxiliaire></livre_journal></exercice></talliro>";
    talFileFormat book;
    ASSERT_TRUE(book.setXmlBytes(document.data(), document.size()));
    const wxString path = tempDir() + "/repetitif.talx";
    ASSERT_TRUE(book.saveFile(path));
    const std::size_t archive = talTestReadFile(path).size();
    ASSERT_GT(book.textSize() / archive, 100u) << book.textSize() << " bytes of text in " << archive;

    log().clear();
    talFileFormat opened;
    ASSERT_TRUE(opened.openFile(path)) << (log().empty() ? wxString() : log().texts()[0]);
    ASSERT_EQ(opened.getJournals().size(), 1u);
    EXPECT_EQ(opened.getJournals()[0]->getArticles().size(), std::size_t(kEntries));
    EXPECT_TRUE(log().empty());
}

// A document's name on something that is no file (a named pipe nobody writes
// to, a folder) is refused at once with the reason, never waited on.
TEST_F(talHostileDocumentTest, WhatIsNoFileIsRefusedAtOnceWithTheReason)
{
    const struct {
        const char* name;
        bool pipe;
        const char* reason;
    } cases[] = {
        {"tube.talx", true, "ce n'est pas un fichier ordinaire (un tube ou un périphérique, par exemple)."},
        {"tube.tal", true, "ce n'est pas un fichier ordinaire (un tube ou un périphérique, par exemple)."},
        {"dossier.talx", false, "c'est un dossier, pas un fichier."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = tempDir() + "/" + c.name;
        // Should the opening wait on the pipe, its watch lets it go and says so.
        std::unique_ptr<talNamedPipe> pipe;
        if (c.pipe)
            pipe = std::make_unique<talNamedPipe>(path);
        ASSERT_TRUE(c.pipe ? pipe->made() : ::mkdir(path.utf8_str(), 0755) == 0);
        log().clear();
        talFileFormat fso;
        EXPECT_FALSE(fso.openFile(path));
        EXPECT_FALSE(pipe && pipe->readerWasHeld()) << "the opening waited on the pipe";
        EXPECT_TRUE(log().has(wxString::FromUTF8("Le document \"") + path + wxString::FromUTF8("\" n'a pas été ouvert : ")
                                  + wxString::FromUTF8(c.reason),
                              wxLOG_Error))
            << (log().empty() ? wxString() : log().texts()[0]);
    }
}

namespace {

// A small book, with what a case puts in it at the marks: attributes of the
// fiscal year {E}, of the entry {A} and of its first line {L}, the entry's
// description {D} and record date {R}, and nodes inside the fiscal year {X}.
std::string bookWith(std::map<char, std::string> parts)
{
    parts.emplace('D', "Fournitures");
    parts.emplace('R', "2024-01-10 00:00:00:000");
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<talliro>\n  <exercice plan=\"P\" model=\"M\"{E}>\n{X}"
        "    <livre_journal>\n      <journal_auxiliaire nom=\"Achats\" budget=\"false\" deleted=\"false\" id=\"\">\n"
        "        <article code=\"A1\" libelle=\"{D}\" lettrage=\"\" deleted=\"false\" recordDate=\"{R}\" "
        "valueDate=\"2024-01-10 00:00:00:000\" validated=\"false\" expanded=\"false\"{A}>\n"
        "          <mouvement label=\"\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"debit\" number=\"601\" "
        "deleted=\"false\" value=\"100\"{L}/>\n"
        "          <mouvement label=\"\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"credit\" number=\"401\" "
        "deleted=\"false\" value=\"100\"/>\n"
        "        </article>\n      </journal_auxiliaire>\n    </livre_journal>\n  </exercice>\n</talliro>\n";
    for (const char mark : {'E', 'X', 'A', 'L', 'D', 'R'}) {
        const std::string at = std::string("{") + mark + "}";
        text.replace(text.find(at), at.size(), parts[mark]);
    }
    return text;
}

}  // namespace

// Blanks by the megabyte in one value, text, comment, instruction or data
// section: the book opens with all of them and costs its text a few times over
// (four bytes a character where the tree keeps it), as any text of its size.
TEST_F(talHostileDocumentTest, BlanksByTheMegabyteInOneValueCostTheirTextAFewTimesOver)
{
    const std::string spaces(std::size_t(1) << 20, ' ');
    std::string lines;
    while (lines.size() < spaces.size())
        lines += "\n        ";
    const struct {
        const char* name;
        std::map<char, std::string> parts;
        std::string blanks;   // as the saved book holds them
    } cases[] = {
        {"an attribute of the fiscal year", {{'E', " addresse=\"Dakar" + spaces + "\""}}, spaces},
        {"the description of an entry", {{'D', "Fournitures" + spaces}}, spaces},
        {"an attribute of an entry the program does not read", {{'A', " note=\"" + spaces + "\""}}, spaces},
        {"an attribute of a line the program does not read", {{'L', " poste=\"" + spaces + "\""}}, spaces},
        {"the unreadable date of an entry", {{'R', "2024-13-45" + spaces}}, spaces},
        {"a text", {{'X', "    <note>vu" + lines + "fin</note>\n"}}, lines},
        {"a comment", {{'X', "<!--" + lines + "-->"}}, lines},
        {"an instruction", {{'X', "<?memo vu" + lines + "?>"}}, lines},
        {"a data section", {{'X', "<note><![CDATA[" + lines + "]]></note>"}}, lines},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = bookWith(c.parts);
        log().clear();
        wxXmlDocument document;
        talDocumentReader::Journals journals;
        bool repaired = false;
        {
            const talAllocatedBytes allocated;
            ASSERT_TRUE(talDocumentReader::parse(text.data(), text.size(), document, journals, repaired));
            // The reader's copy of the text, and four bytes a character where
            // the tree or the entry keeps the value, once: less than six bytes
            // a byte (the toolkit's own conversion alone took twelve).
            if (allocated.available()) {
                EXPECT_LT(allocated.bytes(), 6 * text.size());
            }
        }
        const std::string saved = talWrittenText(document, journals);
        EXPECT_NE(saved.find(c.blanks), std::string::npos) << "the blanks are kept";
        for (const wxString& message : log().texts())
            EXPECT_LT(message.length(), 300u) << "a message quotes the start of a value only";

        // The streaming route, which copies what it is given, reads the same book.
        wxXmlDocument streamed;
        talDocumentReader::Journals streamedJournals;
        ASSERT_TRUE(talDocumentReader::parseStreaming(text.data(), text.size(), streamed, streamedJournals, repaired));
        EXPECT_TRUE(talWrittenText(streamed, streamedJournals) == saved);
    }
}
