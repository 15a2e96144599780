// The files the entry import is given, as its command reads them: what is no
// regular file or more than the machine's memory holds is refused with its
// reason while the other files come in, and a UTF-8 file with a few bytes of
// another encoding keeps its accents, the summary naming the lines to check.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "core/talFileReaders.h"
#include "talControllerTest.h"
#include "talNamedPipe.h"

namespace {

const wxString kJournal =
    talTestJournal("budget=\"false\" id=\"\" deleted=\"false\" nom=\"Achats\"", wxString());

class talImportFilesTest : public talControllerTest {
protected:
    void TearDown() override
    {
        talSetMachineMemoryForTesting(0);
        talControllerTest::TearDown();
    }
    // The descriptions of the entries of the purchases journal.
    std::vector<wxString> descriptions()
    {
        std::vector<wxString> out;
        for (const auto& entry : page("Achats")->getData().getArticles())
            out.push_back(entry->getDescription());
        return out;
    }
};

}  // namespace

TEST_F(talImportFilesTest, WhatIsNoRegularFileOrTooLargeIsRefusedAndTheOtherFilesComeIn)
{
    start(kJournal);
    const wxString dir = tempDir();
    talNamedPipe pipe(dir + "/tube.csv");
    ASSERT_TRUE(pipe.made());
    talTestWriteFile(dir + "/grand.csv", std::string(2 << 20, ' '));
    talTestWriteFile(dir + "/bon.csv", "01/02/2024;601;10;d;;Achat;P1;Achats\n01/02/2024;401;10;c;;Achat;P1;Achats\n");
    talSetMachineMemoryForTesting(std::uint64_t(16) << 20);
    wxArrayString chosen;
    for (const char* name : {"", "/tube.csv", "/grand.csv", "/bon.csv"})
        chosen.Add(dir + name);
    host->openAnswers.push_back(chosen);
    host->separatorAnswers = {';'};   // asked once: for the only file read
    accounting->importEcritures("talliro");

    EXPECT_FALSE(pipe.readerWasHeld());
    EXPECT_EQ(descriptions(), std::vector<wxString>{"Achat"});
    const wxString refused = wxString::FromUTF8(" » n'a pas été importé : ");
    EXPECT_TRUE(log().has(wxString::FromUTF8("Le fichier « ") + dir + refused
                              + wxString::FromUTF8("c'est un dossier, pas un fichier."),
                          wxLOG_Error));
    EXPECT_TRUE(log().has(wxString::FromUTF8("Le fichier « ") + dir + "/tube.csv" + refused
                              + wxString::FromUTF8("ce n'est pas un fichier ordinaire (un tube ou un périphérique, "
                                                   "par exemple)."),
                          wxLOG_Error));
    EXPECT_TRUE(log().has(wxString::FromUTF8("Le fichier « ") + dir + "/grand.csv" + refused
                              + wxString::FromUTF8("il fait 2 Mo, et son importation demanderait plus que la mémoire "
                                                   "dont le programme dispose (16 Mo)."),
                          wxLOG_Error));
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_TRUE(host->messages[0].Contains(wxString::FromUTF8("1 écriture(s) importée(s)"))) << host->messages[0];
}

namespace {

// What the process holds now of what a limit counts: its address space (VmSize)
// or its data (VmData), in bytes.
std::uint64_t held(int resource)
{
    const std::string name = resource == RLIMIT_AS ? "VmSize:" : "VmData:";
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(name, 0) == 0)
            return std::strtoull(line.c_str() + name.size(), nullptr, 10) * 1024;
    return 0;
}

}  // namespace

// A process run under a memory limit (ulimit -v, a container's) may take far less
// than the machine holds: the import's guard counts the limit, and a file whose
// import would pass it is refused before it is read, instead of the program
// ending when the memory runs out half-way.
TEST_F(talImportFilesTest, AFileLargerThanTheProcessMayHoldIsRefusedUnderItsMemoryLimit)
{
    const wxString path = tempDir() + "/grand.csv";
    talTestWriteFile(path, std::string(std::size_t(32) << 20, ' '));
    for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // 256 MB more than the process holds: the 32 MB file would need 512 MB.
            struct rlimit limit;
            if (::getrlimit(resource, &limit) != 0)
                ::_exit(3);
            limit.rlim_cur = held(resource) + (std::uint64_t(256) << 20);
            if (::setrlimit(resource, &limit) != 0)
                ::_exit(3);
            if (talMachineMemory() > limit.rlim_cur || talAvailableMemory() > (std::uint64_t(256) << 20))
                ::_exit(4);
            wxString text;
            talImportFileNotes notes;
            const bool refused = talReadImportFile(path, text, &notes) == talImportFileRead::refused
                                 && notes.refusal.Contains(wxString::FromUTF8("mémoire dont le programme dispose"));
            ::_exit(refused ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << resource;
        EXPECT_EQ(WEXITSTATUS(status), 0) << (resource == RLIMIT_AS ? "RLIMIT_AS" : "RLIMIT_DATA");
    }
}

TEST_F(talImportFilesTest, AUtf8FileWithBytesOfAnotherEncodingKeepsItsAccentsAndNamesTheLines)
{
    start(kJournal);
    talTestWriteFile(tempDir() + "/mixte.csv",
                     "01/02/2024;601;10;d;;Caf\xC3\xA9 livr\xC3\xA9;P1;Achats\n"
                     "01/02/2024;401;10;c;;Caf\xC3\xA9 livr\xC3\xA9;P1;Achats\n"
                     "02/02/2024;601;5;d;;Th\xE9;P2;Achats\n"
                     "02/02/2024;401;5;c;;Th\xE9;P2;Achats\n");
    host->openAnswers.push_back(wxArrayString(1, tempDir() + "/mixte.csv"));
    host->separatorAnswers = {';'};
    accounting->importEcritures("talliro");

    EXPECT_EQ(descriptions(), (std::vector<wxString>{wxString::FromUTF8("Café livré"), wxString::FromUTF8("Thé")}));
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_TRUE(host->messages[0].Contains(wxString::FromUTF8("2 écriture(s) importée(s)"))) << host->messages[0];
    EXPECT_TRUE(host->messages[0].Contains(wxString::FromUTF8("2 ligne(s) contenaient des octets qui ne sont pas de "
                                                              "l'UTF-8 (lignes 3, 4)")))
        << host->messages[0];
}
