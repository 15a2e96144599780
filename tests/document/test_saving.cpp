// Saving a document where it lives: through symbolic links to their target,
// keeping hard links, refusing a read-only document, telling the system's reason,
// cleaning up after an interrupted save, and never replacing a file that changed
// on the disk since the document was read or last saved without being asked.
#include <cerrno>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include "document/talContainers.h"
#include "document/talFileFormat.h"
#include "talBookBytes.h"
#include "talTestEnv.h"

namespace {


const std::string kOld = "ancien contenu";
const std::string kNew = "nouveau contenu, plus long que l'ancien";

class talSavingTest : public talTestFixture {
protected:
    void TearDown() override
    {
        talSetFolderSyncForTesting(nullptr);
        talTestFixture::TearDown();
    }
    bool save(const wxString& path) { return talWriteFileAtomically(path, kNew.data(), kNew.size()); }
    wxArrayString filesIn(const wxString& folder)
    {
        wxArrayString files;
        wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        files.Sort();
        return files;
    }
};

}  // namespace

TEST_F(talSavingTest, LinksKeepPointingAtTheDocumentTheyName)
{
    const wxString real = tempDir() + "/livres/vrai.talx";
    ASSERT_EQ(mkdir((tempDir() + "/livres").utf8_str(), 0755), 0);
    talTestWriteFile(real, kOld);

    // A relative symbolic link, and a link to that link.
    const wxString link = tempDir() + "/lien.talx";
    const wxString linkToLink = tempDir() + "/lien2.talx";
    ASSERT_EQ(symlink("livres/vrai.talx", link.utf8_str()), 0);
    ASSERT_EQ(symlink("lien.talx", linkToLink.utf8_str()), 0);
    ASSERT_TRUE(save(linkToLink));
    struct stat info;
    ASSERT_EQ(lstat(link.utf8_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(lstat(linkToLink.utf8_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(talTestReadFile(real), kNew);

    // A hard link: both names still show the same, new, document.
    talTestWriteFile(real, kOld);
    const wxString hard = tempDir() + "/dur.talx";
    ASSERT_EQ(::link(real.utf8_str(), hard.utf8_str()), 0);
    ASSERT_TRUE(save(hard));
    EXPECT_EQ(talTestReadFile(real), kNew);
    struct stat a, b;
    ASSERT_EQ(stat(real.utf8_str(), &a), 0);
    ASSERT_EQ(stat(hard.utf8_str(), &b), 0);
    EXPECT_EQ(a.st_ino, b.st_ino);
    EXPECT_EQ(a.st_nlink, 2u);
    // Shorter text over a longer one leaves nothing of the old.
    ASSERT_TRUE(talWriteFileAtomically(hard, kOld.data(), kOld.size()));
    EXPECT_EQ(talTestReadFile(real), kOld);

    // A link to a document not written yet creates it behind the link.
    const wxString dangling = tempDir() + "/nouveau.talx";
    ASSERT_EQ(symlink("livres/futur.talx", dangling.utf8_str()), 0);
    ASSERT_TRUE(save(dangling));
    EXPECT_EQ(talTestReadFile(tempDir() + "/livres/futur.talx"), kNew);
    ASSERT_EQ(lstat(dangling.utf8_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));

    // No temporary file stays anywhere.
    for (const wxString& file : filesIn(tempDir()))
        EXPECT_FALSE(wxFileName(file).GetFullName().StartsWith(".")) << file;
}

TEST_F(talSavingTest, ReadOnlyDocumentIsRefusedAndKept)
{
    const wxString path = tempDir() + "/lecture.talx";
    talTestWriteFile(path, kOld);
    ASSERT_EQ(chmod(path.utf8_str(), 0444), 0);
    EXPECT_FALSE(save(path));
    EXPECT_TRUE(log().has(wxString::FromUTF8("Le document \"") + path
                              + wxString::FromUTF8("\" est en lecture seule : il n'a pas été enregistré."),
                          wxLOG_Error));
    EXPECT_EQ(talTestReadFile(path), kOld);

    // Through a link too.
    const wxString link = tempDir() + "/lien.talx";
    ASSERT_EQ(symlink("lecture.talx", link.utf8_str()), 0);
    EXPECT_FALSE(save(link));
    EXPECT_EQ(talTestReadFile(path), kOld);
}

TEST_F(talSavingTest, FailedWritesTellTheSystemsReason)
{
    struct Case {
        const char* name;
        wxString path;
        int error;
    };
    const wxString file = tempDir() + "/fichier";
    talTestWriteFile(file, "x");
    const Case cases[] = {
        {"missing folder", tempDir() + "/absent/doc.talx", ENOENT},
        {"folder is a file", file + "/doc.tal", ENOTDIR},
        {"link loop", tempDir() + "/boucle.talx", ELOOP},
    };
    ASSERT_EQ(symlink("boucle.talx", (tempDir() + "/boucle.talx").utf8_str()), 0);
    for (const Case& c : cases) {
        log().clear();
        EXPECT_FALSE(save(c.path)) << c.name;
        EXPECT_TRUE(log().has(wxString::FromUTF8("Impossible d'écrire dans le fichier \"") + c.path + "\" : "
                                  + talSystemReason(c.error),
                              wxLOG_Error))
            << c.name << ": " << log().texts().front();
    }
}

TEST_F(talSavingTest, FolderSyncFailureAfterTheRenameIsNoFailedSave)
{
    const wxString path = tempDir() + "/doc.talx";
    talTestWriteFile(path, kOld);
    talSetFolderSyncForTesting([](const std::string&) {
        errno = EIO;
        return false;
    });
    EXPECT_TRUE(save(path));
    EXPECT_EQ(talTestReadFile(path), kNew);
    EXPECT_TRUE(log().texts(wxLOG_Error).empty());
    EXPECT_TRUE(log().contains(wxString::FromUTF8("a été enregistré, mais le dossier n'a pas pu être synchronisé")));
}

TEST_F(talSavingTest, TemporaryFilesOfAnInterruptedSaveGoAtTheNextSave)
{
    const wxString path = tempDir() + "/doc.talx";
    talTestWriteFile(path, kOld);
    // Left by saves killed half-way, and files that only look alike.
    const char* const stale[] = {"/.doc.talx.a1B2c3", "/.doc.talx.ZZZZZZ"};
    const char* const kept[] = {"/.doc.talx.abc", "/.doc.talx.abcdef.bak", "/.autre.talx.a1B2c3", "/doc.talx.a1B2c3"};
    for (const char* name : stale)
        talTestWriteFile(tempDir() + name, "moitié");
    for (const char* name : kept)
        talTestWriteFile(tempDir() + name, "autre");
    ASSERT_TRUE(save(path));
    wxArrayString expected;
    expected.push_back(path);
    for (const char* name : kept)
        expected.push_back(tempDir() + name);
    expected.Sort();
    EXPECT_EQ(filesIn(tempDir()), expected);
}

namespace {

// A small book saved as a file, opened again as a document.
class talChangedFileTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        path = tempDir() + "/livre.talx";
        open();
    }

public:
    // (Public: the cases' table changes the file through the fixture.)
    // The book written anew and opened.
    void open()
    {
        talFileFormat made;
        ASSERT_TRUE(made.setXmlDoc("<talliro><exercice><plan_comptable/></exercice></talliro>"));
        ASSERT_TRUE(made.saveFile(path));
        fso = std::make_unique<talFileFormat>();
        ASSERT_TRUE(fso->openFile(path));
        log().clear();
    }
    // Sets the file's modification time (seconds after the epoch, nanoseconds).
    void setTime(const timespec& time)
    {
        const timespec times[2] = {time, time};
        ASSERT_EQ(utimensat(AT_FDCWD, path.utf8_str(), times, 0), 0);
    }
    timespec timeOfFile()
    {
        struct stat info;
        EXPECT_EQ(stat(path.utf8_str(), &info), 0);
        return info.st_mtim;
    }
    // What another program or window would have saved there meanwhile.
    static std::string otherBook()
    {
        talFileFormat other;
        EXPECT_TRUE(other.setXmlDoc("<talliro><exercice><plan_comptable><compt num=\"4\" nom=\"Tiers\"/>"
                                    "</plan_comptable></exercice></talliro>"));
        std::string text;
        other.getXmlBytes(text);
        return text;
    }

    wxString path;
    std::unique_ptr<talFileFormat> fso;
};

}  // namespace

TEST_F(talChangedFileTest, AFileChangedOnTheDiskIsNotReplacedByABatchSave)
{
    const struct {
        const char* change;
        std::function<void(talChangedFileTest&)> make;
        bool refused;
    } cases[] = {
        {"nothing", [](talChangedFileTest&) {}, false},
        {"saved over by another program",
         [](talChangedFileTest& t) { ASSERT_TRUE(talWriteTalxBytes(otherBook(), t.path)); }, true},
        {"other bytes, same size and time",
         [](talChangedFileTest& t) {
             const timespec time = t.timeOfFile();
             std::string bytes = talTestReadFile(t.path);
             bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
             talTestWriteFile(t.path, bytes);
             t.setTime(time);
         },
         true},
        {"only its time",
         [](talChangedFileTest& t) {
             timespec time = t.timeOfFile();
             time.tv_sec += 60;
             t.setTime(time);
         },
         true},
        {"removed", [](talChangedFileTest& t) { ASSERT_EQ(unlink(t.path.utf8_str()), 0); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        open();
        c.make(*this);
        const std::string before = talTestReadFile(path);
        EXPECT_EQ(fso->saveFile(path), !c.refused);
        if (c.refused) {
            EXPECT_EQ(talTestReadFile(path), before);
            EXPECT_TRUE(log().has(wxString::FromUTF8("Le document \"") + path
                                      + wxString::FromUTF8("\" n'a pas été enregistré : le fichier a été modifié sur le "
                                                           "disque depuis qu'il a été ouvert ou enregistré (par un autre "
                                                           "programme ou une autre fenêtre) ; l'enregistrer effacerait "
                                                           "ces modifications."),
                                  wxLOG_Error))
                << (log().empty() ? wxString() : log().texts()[0]);
        } else {
            EXPECT_NE(talFileFormat::textOfFile(path), "");
        }
    }
}

TEST_F(talChangedFileTest, WhatTheUserAgreedToReplaceIsReplacedAndTheProgramsOwnSavesAreKnown)
{
    ASSERT_TRUE(talWriteTalxBytes(otherBook(), path));
    EXPECT_TRUE(fso->changedOnDisk(path));
    // Another name of the same file is the same file.
    EXPECT_TRUE(fso->changedOnDisk(tempDir() + "/./livre.talx"));
    EXPECT_FALSE(fso->changedOnDisk(tempDir() + "/autre.talx"));
    ASSERT_TRUE(fso->saveFile(path, talChangedFile::overwrite));
    EXPECT_EQ(talFileFormat::textOfFile(path).find("Tiers"), std::string::npos);
    // The file is now the one this document wrote: its next saves go on.
    EXPECT_FALSE(fso->changedOnDisk(path));
    EXPECT_TRUE(fso->saveFile(path));
    EXPECT_TRUE(fso->saveFile(path));
    // Saved elsewhere, the document follows its new file.
    const wxString copy = tempDir() + "/copie.tal";
    ASSERT_TRUE(fso->saveFile(copy));
    EXPECT_FALSE(fso->changedOnDisk(path));
    ASSERT_TRUE(talWriteTalBytes(otherBook(), copy));
    EXPECT_TRUE(fso->changedOnDisk(copy));
    EXPECT_FALSE(fso->saveFile(copy));
    EXPECT_EQ(talFileFormat::textOfFile(copy).find("Tiers") != std::string::npos, true);
}
