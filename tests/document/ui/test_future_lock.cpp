// A book in a shared folder where another machine, whose clock runs a day
// ahead, left its save's lock file: « Enregistrer » in the ribbon is refused,
// saying the lock's date, as long as this program has not watched the lock
// unchanged for two minutes; then the same command saves the book.
#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <wx/filename.h>

#include "document/talContainers.h"
#include "talDialogAnswers.h"
#include "talDocumentWindows.h"

namespace {

class talFutureLockTest : public talOpenDocumentTest {
protected:
    void TearDown() override
    {
        talSetSharedFolderForTesting(nullptr);
        talSetLockWatchClockForTesting(nullptr);
        talOpenDocumentTest::TearDown();
    }
};

}  // namespace

TEST_F(talFutureLockTest, ASaveRefusedByALockDatedInTheFutureGoesThroughOnceTheLockWasWatchedLongEnough)
{
    std::chrono::steady_clock::time_point watch{};
    talSetLockWatchClockForTesting([&] { return watch; });
    talSetSharedFolderForTesting([](const std::string&) { return true; });
    const wxFileName book(doc->GetFilename());
    const wxString lock = book.GetPath() + "/." + book.GetFullName() + ".talsave.verrou";
    talTestWriteFile(lock, "4242\nposte-en-avance\n2f1c7a52-5c1e-4d5e-9a7a-2b6f1f0c9e11\n." + book.GetFullName().ToStdString()
                               + ".talsave.Ab12Cd\n");
    struct stat info;
    ASSERT_EQ(::stat(lock.utf8_str(), &info), 0);
    struct timespec ahead[2] = {info.st_atim, info.st_mtim};
    ahead[0].tv_sec += 86400;
    ahead[1].tv_sec += 86400;
    ASSERT_EQ(::utimensat(AT_FDCWD, lock.utf8_str(), ahead, 0), 0);
    const wxDateTime dated(static_cast<time_t>(ahead[1].tv_sec));
    const wxString date = dated.Format("%d/%m/%Y") + wxString::FromUTF8(" à ") + dated.Format("%H:%M:%S");
    const std::string before = talTestReadFile(doc->GetFilename());
    struct stat old;
    ASSERT_EQ(::stat(doc->GetFilename().utf8_str(), &old), 0);

    talDialogAnswers answers(nullptr);
    doc->Modify(true);
    ASSERT_TRUE(talClickRibbonButton(frame, "SAVE"));
    settle();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(talTestReadFile(doc->GetFilename()), before);
    const wxString told = logText();
    EXPECT_TRUE(told.Contains(wxString::FromUTF8("« poste-en-avance »"))) << told;
    EXPECT_TRUE(told.Contains(wxString::FromUTF8("daté du ") + date)) << told;

    // Two minutes later on this program's watch, the lock unchanged.
    watch += std::chrono::seconds(121);
    log().clear();
    ASSERT_TRUE(talClickRibbonButton(frame, "SAVE"));
    settle();
    EXPECT_FALSE(doc->IsModified()) << logText();
    struct stat saved;
    ASSERT_EQ(::stat(doc->GetFilename().utf8_str(), &saved), 0);
    EXPECT_NE(saved.st_ino, old.st_ino) << "the book was not written again";
    EXPECT_FALSE(wxFileName::FileExists(lock));
    EXPECT_EQ(answers.asked, 0);
}
