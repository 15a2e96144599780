// Saving a document where it lives: through symbolic links to their target, a
// hard link's other names keeping the old version, refusing a read-only document,
// telling the system's reason, keeping the file's group, a full disk, names as
// long as a folder takes, cleaning up after an interrupted save (never after one
// still running), and never replacing a file that changed on the disk since the
// document was read or last saved without being asked.
#include <algorithm>
#include <array>
#include <chrono>
#include <cerrno>
#include <cstdint>
#include <initializer_list>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include "document/talContainers.h"
#include "document/talFileFormat.h"
#include "talBookBytes.h"
#include "talGeneratedBook.h"
#include "talNodeOnDisk.h"
#include "talSmallFileSystem.h"
#include "talTestEnv.h"

namespace {


const std::string kOld = "ancien contenu";
const std::string kNew = "nouveau contenu, plus long que l'ancien";

class talSavingTest : public talTestFixture {
protected:
    void TearDown() override
    {
        talSetFolderSyncForTesting(nullptr);
        talSetFileLockForTesting(nullptr);
        talSetSharedFolderForTesting(nullptr);
        talSetBeforeReplaceForTesting(nullptr);
        talSetLockWatchClockForTesting(nullptr);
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

// The user "nobody", with no group beside his own.
constexpr uid_t kNobody = 65534;

// Runs the work in a child process as that user, in his own group only: its
// exit status (0 for true), 2 when the child could not become him.
int asUser(uid_t user, const std::function<bool()>& work)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            ::_exit(2);
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int asNobody(const std::function<bool()>& work)
{
    return asUser(kNobody, work);
}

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

    // A hard link: the name saved to shows the new document, the other names
    // keep the old one (what a snapshot made with "cp -al" wants).
    talTestWriteFile(real, kOld);
    const wxString hard = tempDir() + "/dur.talx";
    ASSERT_EQ(::link(real.utf8_str(), hard.utf8_str()), 0);
    ASSERT_TRUE(save(hard));
    EXPECT_EQ(talTestReadFile(hard), kNew);
    EXPECT_EQ(talTestReadFile(real), kOld);
    struct stat a, b;
    ASSERT_EQ(stat(real.utf8_str(), &a), 0);
    ASSERT_EQ(stat(hard.utf8_str(), &b), 0);
    EXPECT_NE(a.st_ino, b.st_ino);
    EXPECT_EQ(a.st_nlink, 1u);
    EXPECT_EQ(b.st_nlink, 1u);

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

// A book the user may write to in a folder he may not write to: the message
// names the folder, whose rights are what must change.
TEST_F(talSavingTest, AReadOnlyFolderIsNamedAsSuch)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "saving as another user, in a folder of the test's choice, needs the superuser";
    ASSERT_EQ(::chmod(tempDir().utf8_str(), 0755), 0);
    const wxString folder = tempDir() + "/verrouille";
    ASSERT_EQ(::mkdir(folder.utf8_str(), 0755), 0);
    const wxString path = folder + "/livre.talx";
    talTestWriteFile(path, kOld);
    ASSERT_EQ(::chown(path.utf8_str(), kNobody, kNobody), 0);
    EXPECT_EQ(asNobody([&] {
                  log().clear();
                  const bool saved = save(path);
                  return !saved && log().contains(wxString::FromUTF8("Le document \"") + path
                                                  + wxString::FromUTF8("\" n'a pas été enregistré : le dossier \"")
                                                  + folder + wxString::FromUTF8("\" est en lecture seule (")
                                                  + talSystemReason(EACCES));
              }),
              0);
    EXPECT_EQ(talTestReadFile(path), kOld);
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
    // Left by saves killed half-way, and files that only look alike: another
    // tool's or the user's, which no save of this program made.
    const char* const stale[] = {"/.doc.talx.talsave.a1B2c3", "/.doc.talx.talsave.ZZZZZZ"};
    const char* const kept[] = {"/.doc.talx.abc",         "/.doc.talx.abcdef.bak",      "/.autre.talx.a1B2c3",
                                "/doc.talx.a1B2c3",       "/.doc.talx.202412",          "/.doc.talx.ABCDEF",
                                "/.doc.talx.a1B2c3",      "/.autre.talx.talsave.a1B2c3", "/.doc.talx.talsave.abc"};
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

// An extended attribute of a file as stored, or "(none)".
std::string attributeOf(const wxString& path, const char* name)
{
    std::string value(4096, '\0');
    const ssize_t length = ::getxattr(path.utf8_str(), name, &value[0], value.size());
    if (length < 0)
        return "(none)";
    value.resize(static_cast<std::size_t>(length));
    return value;
}

// An access-control list as the kernel stores it (system.posix_acl_access):
// a version, then (tag, permissions, id) entries sorted by tag and id.
std::string accessList(std::initializer_list<std::array<std::uint32_t, 3>> entries)
{
    std::string bytes;
    auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    };
    put(2, 4);
    for (const auto& entry : entries) {
        put(entry[0], 2);
        put(entry[1], 2);
        put(entry[2], 4);
    }
    return bytes;
}

}  // namespace

// A book shared with a colleague through an access-control list stays shared
// after a save, its group's rights as they were, and keeps its other extended
// attributes (a file manager's tags, a backup tool's marks).
TEST_F(talSavingTest, TheBookKeepsItsAccessListAndExtendedAttributes)
{
    const wxString path = tempDir() + "/partage.talx";
    talTestWriteFile(path, kOld);
    ASSERT_EQ(::chmod(path.utf8_str(), 0640), 0);
    const std::uint32_t none = 0xFFFFFFFFu;
    // Owner rw-, user 4243 rw-, group r--, mask rw-, others ---.
    const std::string list =
        accessList({{{0x01, 6, none}}, {{0x02, 6, 4243}}, {{0x04, 4, none}}, {{0x10, 6, none}}, {{0x20, 0, none}}});
    if (::setxattr(path.utf8_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "access-control lists cannot be set in " << tempDir() << " (" << std::strerror(errno)
                     << "): what a save keeps of them is not tried";
    const bool tagged = ::setxattr(path.utf8_str(), "user.talliro.test", "compta", 6, 0) == 0;
    const std::string listBefore = attributeOf(path, "system.posix_acl_access");
    struct stat before;
    ASSERT_EQ(::stat(path.utf8_str(), &before), 0);

    ASSERT_TRUE(save(path));
    EXPECT_EQ(talTestReadFile(path), kNew);
    EXPECT_TRUE(attributeOf(path, "system.posix_acl_access") == listBefore) << "the access-control list was dropped";
    struct stat after;
    ASSERT_EQ(::stat(path.utf8_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    if (tagged)
        EXPECT_EQ(attributeOf(path, "user.talliro.test"), "compta");
    else
        std::printf("user extended attributes cannot be set in %s: only the access list is tried\n",
                    static_cast<const char*>(tempDir().utf8_str()));
}

namespace {

// What a share without a lock service answers to every advisory lock.
int noLockService(int, int)
{
    errno = ENOLCK;
    return -1;
}

// What a share whose locks each machine keeps to itself answers, seen from one
// machine while another holds the lock: granted.
int eachMachinesOwnLocks(int, int)
{
    return 0;
}

// Shares whose locks do not reach every machine.
struct talShareLocks {
    const char* name;
    int (*lock)(int, int);
};
const talShareLocks kShares[] = {
    {"no lock service", noLockService},
    {"each machine's own locks", eachMachinesOwnLocks},
};

// Saves from now on go to a share of that kind (a network file system).
void useShare(const talShareLocks& share)
{
    talSetFileLockForTesting(share.lock);
    talSetSharedFolderForTesting([](const std::string&) { return true; });
}

// The files of a folder whose names begin with a dot (a save's temporary files).
std::vector<std::string> hiddenFilesIn(const wxString& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.utf8_str())) {
        while (const dirent* item = ::readdir(dir))
            if (item->d_name[0] == '.' && std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0)
                names.push_back(item->d_name);
        ::closedir(dir);
    }
    return names;
}

// Bytes that stand for a book of that size.
std::string bookBytes(std::size_t size, char seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + i * 7 % 61);
    return bytes;
}

// Puts a file's times the given seconds back.
void ageFile(const wxString& path, long seconds)
{
    struct stat info;
    ASSERT_EQ(::stat(path.utf8_str(), &info), 0);
    struct timespec times[2] = {info.st_atim, info.st_mtim};
    times[0].tv_sec -= seconds;
    times[1].tv_sec -= seconds;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.utf8_str(), times, 0), 0);
}

}  // namespace

// A book its owner shares with a colleague through an access-control list: the
// colleague's save makes the new file his (he may not give it away), and the
// owner still opens and saves his book.
TEST_F(talSavingTest, AColleaguesSaveLeavesTheBookOpenToItsOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "saving as two users of the test's choice needs the superuser";
    constexpr uid_t kOwner = 4301;
    constexpr uid_t kColleague = 4302;
    ASSERT_EQ(::chmod(tempDir().utf8_str(), 0711), 0);
    const wxString folder = tempDir() + "/commun";
    ASSERT_EQ(::mkdir(folder.utf8_str(), 0777), 0);
    ASSERT_EQ(::chmod(folder.utf8_str(), 0777), 0);
    const wxString path = folder + "/livre.talx";
    talTestWriteFile(path, kOld);
    ASSERT_EQ(::chown(path.utf8_str(), kOwner, kOwner), 0);
    ASSERT_EQ(::chmod(path.utf8_str(), 0600), 0);
    const std::uint32_t none = 0xFFFFFFFFu;
    // Owner rw-, the colleague rw-, group ---, mask rw-, others ---.
    const std::string list =
        accessList({{{0x01, 6, none}}, {{0x02, 6, kColleague}}, {{0x04, 0, none}}, {{0x10, 6, none}}, {{0x20, 0, none}}});
    if (::setxattr(path.utf8_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "access-control lists cannot be set in " << tempDir() << " (" << std::strerror(errno) << ")";
    const auto opensAndReads = [&path](const std::string& expected) {
        return [&path, expected] {
            const int fd = ::open(path.utf8_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0)
                return false;
            std::string text(expected.size() + 1, '\0');
            const ssize_t n = ::read(fd, &text[0], text.size());
            ::close(fd);
            return n == static_cast<ssize_t>(expected.size()) && text.compare(0, expected.size(), expected) == 0;
        };
    };

    EXPECT_EQ(asUser(kColleague, [&] { return talWriteFileAtomically(path, kNew.data(), kNew.size()); }), 0);
    EXPECT_EQ(talTestReadFile(path), kNew);
    EXPECT_EQ(asUser(kOwner, opensAndReads(kNew)), 0) << "the owner is locked out of his book";
    EXPECT_EQ(asUser(kColleague, opensAndReads(kNew)), 0);
    // The owner saves in turn; his colleague keeps his access too.
    const std::string third = "troisième version";
    EXPECT_EQ(asUser(kOwner, [&] { return talWriteFileAtomically(path, third.data(), third.size()); }), 0);
    EXPECT_EQ(asUser(kOwner, opensAndReads(third)), 0);
    EXPECT_EQ(asUser(kColleague, opensAndReads(third)), 0);
    EXPECT_TRUE(hiddenFilesIn(folder).empty());
}

// On a file system whose locks fail, what a killed save left goes once it is old
// (a save writes and renames its file in one go); a recent one may be a save
// still running on another machine, and stays.
TEST_F(talSavingTest, WithoutLocksOnlyLongAbandonedTemporaryFilesGo)
{
    talSetFileLockForTesting(noLockService);
    const wxString path = tempDir() + "/doc.talx";
    talTestWriteFile(path, kOld);
    const wxString old = tempDir() + "/.doc.talx.talsave.a1B2c3";
    const wxString recent = tempDir() + "/.doc.talx.talsave.d4E5f6";
    const wxString alike = tempDir() + "/.doc.talx.ABCDEF";
    for (const wxString& name : {old, recent, alike})
        talTestWriteFile(name, "moitié");
    ageFile(old, 3600);
    ageFile(alike, 3600);
    ASSERT_TRUE(save(path));
    EXPECT_EQ(talTestReadFile(path), kNew);
    EXPECT_FALSE(wxFileName::FileExists(old));
    EXPECT_TRUE(wxFileName::FileExists(recent));
    EXPECT_TRUE(wxFileName::FileExists(alike));
    EXPECT_TRUE(log().texts(wxLOG_Warning).empty());
}

// Two saves of one book at once on a share whose locks do not reach every
// machine (it has none, or each machine keeps its own): a save told done is the
// one in the file, and the other is told refused. Each save checks,
// just before it replaces the book, that the book is still the one it read (as a
// document does), and takes its time over it so that the two meet there.
TEST_F(talSavingTest, WithoutLocksTwoSavesAtOnceNeverBothSayDone)
{
    for (const talShareLocks& share : kShares) {
        SCOPED_TRACE(share.name);
        useShare(share);
        const wxString path = tempDir() + "/livre.talx";
        int lost = 0;
        int refusedBoth = 0;
        for (int round = 0; round < 20; ++round) {
            talFileStamp read;
            ASSERT_TRUE(talWriteFileAtomically(path, kOld.data(), kOld.size(), &read));
            pid_t savers[2];
            const std::string texts[2] = {"premier poste " + std::to_string(round), "second poste " + std::to_string(round)};
            std::fflush(nullptr);
            for (int k = 0; k < 2; ++k) {
                savers[k] = ::fork();
                ASSERT_GE(savers[k], 0);
                if (savers[k] == 0) {
                    const talReplaceCheck unchanged = [&] {
                        ::usleep(20000);
                        return !talFileChangedSince(path, read);
                    };
                    ::_exit(talWriteFileAtomically(path, texts[k].data(), texts[k].size(), nullptr, unchanged) ? 0 : 1);
                }
            }
            bool done[2] = {false, false};
            for (int k = 0; k < 2; ++k) {
                int status = 0;
                ASSERT_EQ(::waitpid(savers[k], &status, 0), savers[k]);
                done[k] = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
            const std::string inFile = talTestReadFile(path);
            for (int k = 0; k < 2; ++k)
                if (done[k] && inFile != texts[k])
                    ++lost;
            refusedBoth += !done[0] && !done[1];
        }
        EXPECT_EQ(lost, 0) << "saves told done whose text is not in the file, in 20 rounds";
        EXPECT_EQ(refusedBoth, 0);
        EXPECT_EQ(hiddenFilesIn(tempDir()), std::vector<std::string>()) << "a temporary or lock file was left";
        std::printf("%s, 20 rounds of two saves at once: %d save(s) told done and lost.\n", share.name, lost);
    }
}

// A lock file a killed save left does not hold the book for good: once old, the
// next save takes it over; a recent one refuses the save, which says so.
TEST_F(talSavingTest, WithoutLocksALockFileLeftBehindHoldsOnlyAWhile)
{
    talSetFileLockForTesting(noLockService);
    const wxString path = tempDir() + "/livre.talx";
    talTestWriteFile(path, kOld);
    const wxString lock = tempDir() + "/.livre.talx.talsave.verrou";
    talTestWriteFile(lock, "4242\n");
    EXPECT_FALSE(save(path));
    EXPECT_EQ(talTestReadFile(path), kOld);
    EXPECT_TRUE(log().contains(wxString::FromUTF8("l'enregistre au même moment")));
    ageFile(lock, 3600);
    log().clear();
    EXPECT_TRUE(save(path));
    EXPECT_EQ(talTestReadFile(path), kNew);
    EXPECT_FALSE(wxFileName::FileExists(lock));
    EXPECT_TRUE(log().texts(wxLOG_Error).empty());
}

// A save paused while it writes (a laptop put to sleep, a stopped process) on a
// file system whose locks fail: its lock file holds the book while it is
// recent; once it is old, another save takes it over and is kept; the paused
// save, resumed, is refused and leaves the lock file of a later save in place.
TEST_F(talSavingTest, WithoutLocksAPausedSaveIsRefusedAndTheOtherKept)
{
    talSetFileLockForTesting(noLockService);
    const wxString path = tempDir() + "/livre.talx";
    const wxString lock = tempDir() + "/.livre.talx.talsave.verrou";
    const std::string large = bookBytes(std::size_t(96) << 20, 'p');
    bool caught = false;
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
        talFileStamp read;
        ASSERT_TRUE(talWriteFileAtomically(path, kOld.data(), kOld.size(), &read));
        const talReplaceCheck unchanged = [&] { return !talFileChangedSince(path, read); };
        std::fflush(nullptr);
        const pid_t paused = ::fork();
        ASSERT_GE(paused, 0);
        if (paused == 0)
            ::_exit(talWriteFileAtomically(path, large.data(), large.size(), nullptr, unchanged) ? 0 : 1);
        // Stopped while it writes its temporary file; or it ended first. The
        // bound only stops a hang.
        bool writing = false;
        bool ended = false;
        int status = 0;
        const auto start = std::chrono::steady_clock::now();
        while (!writing && !ended && std::chrono::steady_clock::now() - start < std::chrono::minutes(2)) {
            for (const std::string& name : hiddenFilesIn(tempDir())) {
                struct stat info;
                if (name.find("verrou") == std::string::npos
                    && ::stat((tempDir() + "/" + name).utf8_str(), &info) == 0 && info.st_size > 0
                    && static_cast<std::size_t>(info.st_size) < large.size())
                    writing = true;
            }
            if (!writing) {
                ended = ::waitpid(paused, &status, WNOHANG) == paused;
                ::usleep(100);
            }
        }
        if (!ended)
            ::kill(paused, SIGSTOP);
        struct stat info;
        caught = !ended && writing && ::stat(path.utf8_str(), &info) == 0
                 && static_cast<std::size_t>(info.st_size) == kOld.size();
        if (caught) {
            EXPECT_FALSE(talWriteFileAtomically(path, kNew.data(), kNew.size(), nullptr, unchanged))
                << "a save went through while another one was writing";
            EXPECT_EQ(talTestReadFile(path), kOld);
            // Paused for an hour: its lock file was not touched since.
            if (wxFileName::FileExists(lock))
                ageFile(lock, 3600);
            log().clear();
            EXPECT_TRUE(talWriteFileAtomically(path, kNew.data(), kNew.size(), nullptr, unchanged))
                << (log().empty() ? wxString() : log().texts().front());
            EXPECT_EQ(talTestReadFile(path), kNew);
            // A later save is writing now.
            talTestWriteFile(lock, "4242\n");
        }
        if (!ended) {
            ::kill(paused, SIGCONT);
            ASSERT_EQ(::waitpid(paused, &status, 0), paused);
        }
        if (caught) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "the paused save said it was done";
            EXPECT_EQ(talTestReadFile(path), kNew) << "the save that was kept was lost";
            EXPECT_EQ(talTestReadFile(lock), "4242\n") << "the paused save removed a lock it did not hold";
            ::unlink(lock.utf8_str());
        }
    }
    if (!caught)
        GTEST_SKIP() << "the paused save ended before it could be stopped while it wrote";
    EXPECT_EQ(hiddenFilesIn(tempDir()), std::vector<std::string>());
}

// Locks that hold on each machine but do not reach the other: a save elsewhere
// renames its file over the book while this save's check reads it. The check
// read the book the name showed before; the save is refused and the other kept.
TEST_F(talSavingTest, ABookReplacedWhileItIsCheckedIsNotReplacedAgain)
{
    const wxString path = tempDir() + "/livre.talx";
    talFileStamp read;
    ASSERT_TRUE(talWriteFileAtomically(path, kOld.data(), kOld.size(), &read));
    const std::string elsewhere = "enregistré sur l'autre poste";
    const talReplaceCheck checkedMeanwhile = [&] {
        const bool unchanged = !talFileChangedSince(path, read);
        const wxString other = tempDir() + "/autre-poste";
        talTestWriteFile(other, elsewhere);
        EXPECT_EQ(::rename(other.utf8_str(), path.utf8_str()), 0);
        return unchanged;
    };
    EXPECT_FALSE(talWriteFileAtomically(path, kNew.data(), kNew.size(), nullptr, checkedMeanwhile));
    EXPECT_EQ(talTestReadFile(path), elsewhere);
    EXPECT_TRUE(log().contains(wxString::FromUTF8("l'enregistre au même moment")));
    EXPECT_EQ(hiddenFilesIn(tempDir()), std::vector<std::string>());
}

// A save stalled between its last check and the replacing of the book (a
// stopped process, a share that hangs), on a share whose locks do not reach
// every machine, while another save of the book comes: for a short while the
// other save is refused and the stalled one goes on; once its lock went
// untouched long enough, the other save takes it over and is kept, and the
// stalled save, resumed, is refused and says why. Never both said done, and
// nothing of either is left beside the book.
TEST_F(talSavingTest, AStalledSaveWhoseLockWasTakenOverIsRefused)
{
    const struct {
        const char* name;
        long stalled;   // seconds
        bool otherKept;
        const char* told;
    } stalls[] = {
        {"stalled a second", 1, false, "l'enregistre au même moment"},
        {"stalled three minutes", 180, true, "resté en suspens"},
    };
    for (const talShareLocks& share : kShares) {
        for (const auto& stall : stalls) {
            SCOPED_TRACE(std::string(share.name) + ", " + stall.name);
            useShare(share);
            const wxString path = tempDir() + "/livre.talx";
            const wxString lock = tempDir() + "/.livre.talx.talsave.verrou";
            talFileStamp read;
            ASSERT_TRUE(talWriteFileAtomically(path, kOld.data(), kOld.size(), &read));
            const talReplaceCheck unchanged = [&] { return !talFileChangedSince(path, read); };
            const std::string other = "enregistré pendant l'arrêt";
            bool otherSaved = false;
            talSetBeforeReplaceForTesting([&] {
                talSetBeforeReplaceForTesting(nullptr);
                // Its lock file was not touched since the stall began.
                if (wxFileName::FileExists(lock))
                    ageFile(lock, stall.stalled);
                otherSaved = talWriteFileAtomically(path, other.data(), other.size(), nullptr, unchanged);
            });
            log().clear();
            const bool stalledSaved = talWriteFileAtomically(path, kNew.data(), kNew.size(), nullptr, unchanged);
            EXPECT_EQ(stalledSaved, !stall.otherKept);
            EXPECT_EQ(otherSaved, stall.otherKept);
            EXPECT_EQ(talTestReadFile(path), stall.otherKept ? other : kNew);
            EXPECT_TRUE(log().contains(wxString::FromUTF8(stall.told)))
                << (log().empty() ? wxString() : log().texts().front());
            EXPECT_EQ(hiddenFilesIn(tempDir()), std::vector<std::string>());
        }
    }
}

namespace {

// Runs a save in a child process that stops where it would replace the book (a
// signal it sends itself, left pending with the lock it holds): its pid.
pid_t saveStoppedBeforeReplacing(const wxString& path, int signal)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        talSetBeforeReplaceForTesting([signal] { ::raise(signal); });
        ::_exit(talWriteFileAtomically(path, kNew.data(), kNew.size()) ? 0 : 1);
    }
    return child;
}

// Waits until the child stopped (or ended): true when it stopped.
bool waitStopped(pid_t child)
{
    int status = 0;
    return ::waitpid(child, &status, WUNTRACED) == child && WIFSTOPPED(status);
}

}  // namespace

// The lock file a save left where the file system has no locks says whose it is:
// one of a save of this machine that ended without removing it (killed) is taken
// over at once, its temporary file removed with it; one of a save still running
// here refuses the save as a save at the same moment; one of another machine's
// save, while recent, refuses it too, saying that it may be an interrupted save
// and when its lock goes.
TEST_F(talSavingTest, WithoutLocksALockFileLeftBehindIsToldForWhatItIs)
{
    useShare(kShares[0]);
    const wxString path = tempDir() + "/livre.talx";
    const wxString lock = tempDir() + "/.livre.talx.talsave.verrou";

    // Killed while it held the book.
    talTestWriteFile(path, kOld);
    pid_t killed = saveStoppedBeforeReplacing(path, SIGKILL);
    ASSERT_GT(killed, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(wxFileName::FileExists(lock));
    log().clear();
    EXPECT_TRUE(save(path)) << (log().empty() ? wxString() : log().texts().front());
    EXPECT_EQ(talTestReadFile(path), kNew);
    EXPECT_EQ(hiddenFilesIn(tempDir()), std::vector<std::string>());

    // Stopped while it holds the book: still running here.
    talTestWriteFile(path, kOld);
    const pid_t stopped = saveStoppedBeforeReplacing(path, SIGSTOP);
    ASSERT_GT(stopped, 0);
    ASSERT_TRUE(waitStopped(stopped));
    log().clear();
    EXPECT_FALSE(save(path));
    EXPECT_TRUE(log().contains(wxString::FromUTF8("l'enregistre au même moment")));
    EXPECT_EQ(talTestReadFile(path), kOld);
    ::kill(stopped, SIGCONT);
    ASSERT_EQ(::waitpid(stopped, &status, 0), stopped);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save stopped here did not go on";
    EXPECT_EQ(talTestReadFile(path), kNew);

    // Another machine's, a minute old: as a save there writes it.
    talTestWriteFile(path, kOld);
    talTestWriteFile(lock, "4242\nposte-compta-2\n2f1c7a52-5c1e-4d5e-9a7a-2b6f1f0c9e11\n.livre.talx.talsave.Ab12Cd\n");
    ageFile(lock, 60);
    log().clear();
    EXPECT_FALSE(save(path));
    EXPECT_EQ(talTestReadFile(path), kOld);
    EXPECT_TRUE(log().contains(wxString::FromUTF8("« poste-compta-2 »"))) << (log().empty() ? wxString() : log().texts().front());
    EXPECT_TRUE(log().contains(wxString::FromUTF8("interrompu")));
    EXPECT_FALSE(log().contains(wxString::FromUTF8("une autre fenêtre")));
    ::unlink(lock.utf8_str());
}

// A lock file another machine left dated a day ahead of the folder's clock (its
// own clock runs ahead): its age tells nothing, so it holds the book only while
// this program has not watched it unchanged for two minutes. The refusal says
// the lock's date and how long is left; a lock touched meanwhile is watched
// again from then; once watched long enough the save takes it over.
TEST_F(talSavingTest, ALockFileDatedInTheFutureHoldsOnlyWhileWatched)
{
    for (const talShareLocks& share : kShares) {
        SCOPED_TRACE(share.name);
        useShare(share);
        std::chrono::steady_clock::time_point watch{};
        talSetLockWatchClockForTesting([&] { return watch; });
        const wxString path = tempDir() + "/livre.talx";
        const wxString lock = tempDir() + "/.livre.talx.talsave.verrou";
        talTestWriteFile(path, kOld);
        talTestWriteFile(lock, "4242\nposte-en-avance\n2f1c7a52-5c1e-4d5e-9a7a-2b6f1f0c9e11\n.livre.talx.talsave.Ab12Cd\n");
        ageFile(lock, -86400);
        const struct {
            long watchedSeconds;   // since the first refusal
            bool touched;          // the lock file touched again just before
            bool saved;
            const char* left;      // what the refusal says is left
        } steps[] = {
            {0, false, false, "réessayez dans 121 s"},
            {60, false, false, "réessayez dans 61 s"},
            {90, true, false, "réessayez dans 121 s"},
            {200, false, false, "réessayez dans 11 s"},
            {211, false, true, nullptr},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.watchedSeconds);
            watch = std::chrono::steady_clock::time_point{} + std::chrono::seconds(step.watchedSeconds);
            if (step.touched)
                ageFile(lock, -1);
            log().clear();
            EXPECT_EQ(save(path), step.saved) << (log().empty() ? wxString() : log().texts().front());
            EXPECT_EQ(talTestReadFile(path), step.saved ? kNew : kOld);
            if (step.saved) {
                EXPECT_FALSE(wxFileName::FileExists(lock));
                EXPECT_TRUE(log().texts(wxLOG_Error).empty());
                continue;
            }
            struct stat info;
            ASSERT_EQ(::stat(lock.utf8_str(), &info), 0);
            const wxDateTime dated(static_cast<time_t>(info.st_mtim.tv_sec));
            const wxString date = dated.Format("%d/%m/%Y") + wxString::FromUTF8(" à ") + dated.Format("%H:%M:%S");
            const wxString told = log().empty() ? wxString() : log().texts().front();
            EXPECT_TRUE(told.Contains(wxString::FromUTF8("« poste-en-avance »"))) << told;
            EXPECT_TRUE(told.Contains(wxString::FromUTF8("daté du ") + date)) << told;
            EXPECT_TRUE(told.Contains(wxString::FromUTF8(step.left))) << told;
        }
        talSetLockWatchClockForTesting(nullptr);
        EXPECT_EQ(hiddenFilesIn(tempDir()), std::vector<std::string>());
    }
}

namespace {

// A book of entries enough for its text to pass 4 MB: read and written the way long texts are.
wxString writeLongBook(const wxString& folder)
{
    const wxString path = folder + "/long.talx";
    EXPECT_TRUE(talWriteGeneratedBook(path, 12000));
    return path;
}

// Runs the work in a child process that may start no thread (its user's process
// limit reached; the superuser, whom no such limit holds, becomes "nobody" first):
// its exit status (0 for true), 77 when the limit could not be set.
int withoutThreads(const std::function<bool()>& work)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(77);
        const struct rlimit none = {0, 0};
        if (::setrlimit(RLIMIT_NPROC, &none) != 0)
            ::_exit(77);
        try {
            std::thread([] {}).join();
            ::_exit(77);
        } catch (const std::system_error&) {
        }
        // What the work throws ends the child, as it would end the program.
        const auto run = [&work]() noexcept { return work(); };
        ::_exit(run() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

// Where no thread can be started (the user's process limit reached), a long
// book still opens and saves, on the one thread there is, with or without a
// lock service, and leaves no lock behind.
TEST_F(talSavingTest, WithoutThreadsALongBookOpensAndSavesOnOneThread)
{
    const wxString folder = tempDir() + "/commun";
    ASSERT_EQ(::mkdir(folder.utf8_str(), 0777), 0);
    ASSERT_EQ(::chmod(folder.utf8_str(), 0777), 0);
    ASSERT_EQ(::chmod(tempDir().utf8_str(), 0711), 0);
    const wxString book = writeLongBook(folder);
    ASSERT_EQ(::chmod(book.utf8_str(), 0644), 0);
    const std::string text = talTextOfFile(book);
    ASSERT_GT(text.size(), std::size_t(4) << 20);

    const int status = withoutThreads([&] {
        talFileFormat fso;
        if (!fso.openFile(book))
            return false;
        if (!fso.saveFile(folder + "/copie.talx"))
            return false;
        talSetFileLockForTesting(noLockService);
        return fso.saveFile(folder + "/partage.talx");
    });
    if (status == 77)
        GTEST_SKIP() << "the test cannot keep a process from starting threads here";
    EXPECT_EQ(status, 0) << "the book did not open or save without threads (128 + a signal: it ended)";
    EXPECT_TRUE(talTextOfFile(folder + "/copie.talx") == text);
    EXPECT_TRUE(talTextOfFile(folder + "/partage.talx") == text);
    EXPECT_EQ(hiddenFilesIn(folder), std::vector<std::string>());
}

// A save over a name that shows no regular file (a named pipe, a character
// device, a link to one) is refused with its reason, as an import is, whatever
// writes it (a book in either container, an export): the node stays as it was,
// never replaced by a file nor written into, and nothing is left beside it.
TEST_F(talSavingTest, ANameThatIsNoRegularFileIsRefusedAndLeftAsItWas)
{
    const wxString source = tempDir() + "/livre.talx";
    ASSERT_TRUE(talWriteGeneratedBook(source, 20));
    talFileFormat fso;
    ASSERT_TRUE(fso.openFile(source));
    const struct {
        const char* name;
        std::function<bool(const wxString&)> write;
        const char* extension;
    } writers[] = {
        {"a book as an archive", [&](const wxString& p) { return fso.saveFile(p); }, ".talx"},
        {"a book as a text", [&](const wxString& p) { return fso.saveFile(p); }, ".tal"},
        {"an export", [](const wxString& p) { return talWriteFileAtomically(p, kNew.data(), kNew.size()); }, ".csv"},
    };
    int n = 0;
    for (const bool linked : {false, true}) {
        for (const auto& writer : writers) {
            const wxString folder = tempDir() + wxString::Format("/%d", ++n);
            ASSERT_EQ(::mkdir(folder.utf8_str(), 0755), 0);
            const wxString node = folder + "/noeud" + writer.extension;
            const wxString path = linked ? folder + "/lien" + writer.extension : node;
            if (linked) {
                ASSERT_EQ(::symlink(("noeud" + std::string(writer.extension)).c_str(), path.utf8_str()), 0);
            }
            talForEachNode(node, [&](talNodeKind kind, const talNodeIdentity& before) {
                SCOPED_TRACE(std::string(talNodeKindName(kind)) + (linked ? " behind a link, " : ", ") + writer.name);
                log().clear();
                EXPECT_FALSE(writer.write(path));
                EXPECT_TRUE(talIdentityOf(node) == before) << "the node was replaced";
                EXPECT_TRUE(log().contains(wxString::FromUTF8("ce n'est pas un fichier ordinaire")))
                    << (log().empty() ? wxString() : log().texts().front());
                EXPECT_EQ(hiddenFilesIn(folder), std::vector<std::string>());
            });
        }
    }
}

// A snapshot (a hard link) of a book on a disk that fills up: whether the save
// fits or not, no name ever holds a half-written book.
TEST_F(talSavingTest, AFullDiskNeverBreaksAHardLinkedBook)
{
    const std::string oldBook = bookBytes(40 << 10, 'a');
    const std::string newBook = bookBytes(100 << 10, 'A');
    const struct {
        const char* name;
        std::size_t room;   // free bytes once the book is there
        bool saved;
    } cases[] = {
        // Room for the new file beside the old one, but not for writing it over the old one as well.
        {"room for the new file", 120 << 10, true},
        {"no room for the new file", 50 << 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString folder = tempDir() + "/petit-" + wxString::FromAscii(c.saved ? "oui" : "non");
        talSmallFileSystem disk(folder, 1 << 20);
        if (!disk.mounted())
            GTEST_SKIP() << "a small file system cannot be mounted here (" << talSystemReason(disk.error())
                         << "): the full disk is not tried";
        const wxString book = folder + "/livre.talx";
        const wxString snapshot = folder + "/instantane.talx";
        talTestWriteFile(book, oldBook);
        ASSERT_EQ(::link(book.utf8_str(), snapshot.utf8_str()), 0);
        ASSERT_GT(disk.freeBytes(), c.room);
        talTestWriteFile(folder + "/remplissage", std::string(disk.freeBytes() - c.room, 'x'));
        ASSERT_LE(disk.freeBytes(), c.room);
        ASSERT_GE(disk.freeBytes() + 8192, c.room);

        log().clear();
        EXPECT_EQ(talWriteFileAtomically(book, newBook.data(), newBook.size()), c.saved);
        // (Compared whole, without printing books.)
        const std::string inBook = talTestReadFile(book);
        EXPECT_TRUE(inBook == (c.saved ? newBook : oldBook))
            << "the book holds " << inBook.size() << " bytes, "
            << (inBook.compare(0, 4, newBook, 0, 4) == 0 ? "beginning as the new one" : "beginning as the old one");
        EXPECT_TRUE(talTestReadFile(snapshot) == oldBook) << "the snapshot changed";
        EXPECT_EQ(hiddenFilesIn(folder), std::vector<std::string>());
        if (!c.saved) {
            EXPECT_TRUE(log().has(wxString::FromUTF8("Impossible d'écrire dans le fichier \"") + book + "\" : "
                                      + talSystemReason(ENOSPC),
                                  wxLOG_Error))
                << (log().empty() ? wxString() : log().texts().front());
        }
    }
}

// A name of up to the longest a folder takes (255 bytes) saves like any other,
// and what an interrupted save of it left goes at the next one.
TEST_F(talSavingTest, TheLongestNamesSave)
{
    const wxString e = wxString::FromUTF8("é");
    const struct {
        const char* name;
        wxString file;
    } cases[] = {
        {"247 bytes", wxString('l', 242) + ".talx"},
        {"248 bytes", wxString('l', 243) + ".talx"},
        {"255 bytes", wxString('l', 250) + ".talx"},
        {"255 bytes, two to a letter", [&] {
             wxString name;
             for (int i = 0; i < 125; ++i)
                 name += e;
             return name + ".talx";
         }()},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString folder = tempDir() + wxString::Format("/%d", ++n);
        ASSERT_EQ(::mkdir(folder.utf8_str(), 0755), 0);
        const wxString path = folder + "/" + c.file;
        talTestWriteFile(path, kOld);
        ASSERT_EQ(talTestReadFile(path), kOld);
        log().clear();
        EXPECT_TRUE(save(path)) << (log().empty() ? wxString() : log().texts().front());
        EXPECT_EQ(talTestReadFile(path), kNew);
        EXPECT_EQ(hiddenFilesIn(folder), std::vector<std::string>());
    }
}

namespace {

// Whether the file holds the beginning of the text (some of it at least): a
// save's temporary file once it writes, past its lock on the book; an empty
// one may be a save's that has not locked anything yet.
bool holdsTheStartOf(const wxString& path, const std::string& text)
{
    const int fd = ::open(path.utf8_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return false;
    char head[4096];
    const ssize_t n = ::pread(fd, head, std::min(sizeof head, text.size()), 0);
    ::close(fd);
    return n > 0 && std::memcmp(head, text.data(), static_cast<std::size_t>(n)) == 0;
}

}  // namespace

// Another process saving the same book at the same time holds it while it
// writes: a save meanwhile is refused and says so, its temporary file, still
// being written, is left alone, and its save goes through.
TEST_F(talSavingTest, ASaveWhileAnotherWritesIsRefusedAndLeavesItsTemporaryFile)
{
    const wxString path = tempDir() + "/livre.talx";
    talTestWriteFile(path, kOld);
    const std::string large = bookBytes(std::size_t(96) << 20, 'b');
    bool caught = false;
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
        std::fflush(nullptr);
        const pid_t other = ::fork();
        ASSERT_GE(other, 0);
        if (other == 0) {
            const bool saved = talWriteFileAtomically(path, large.data(), large.size());
            if (!saved)
                std::fprintf(stderr, "the other save: %s\n",
                             log().empty() ? "no message" : static_cast<const char*>(log().texts().front().utf8_str()));
            ::_exit(saved ? 0 : 1);
        }
        // Stopped while it writes its temporary file, found by what it holds
        // (before it may replace the book); or it ended first. The bound only
        // stops a hang.
        std::string temporary;
        int status = 0;
        bool ended = false;
        const auto start = std::chrono::steady_clock::now();
        while (temporary.empty() && !ended && std::chrono::steady_clock::now() - start < std::chrono::minutes(2)) {
            for (const std::string& name : hiddenFilesIn(tempDir()))
                if (holdsTheStartOf(tempDir() + "/" + name, large))
                    temporary = name;
            if (temporary.empty()) {
                ended = ::waitpid(other, &status, WNOHANG) == other;
                ::usleep(100);
            }
        }
        if (!ended)
            ::kill(other, SIGSTOP);
        caught = !ended && !temporary.empty() && holdsTheStartOf(tempDir() + "/" + temporary, large);
        struct stat info;
        if (caught) {
            log().clear();
            EXPECT_FALSE(save(path)) << "a save went through while another one was writing";
            EXPECT_TRUE(log().contains(wxString::FromUTF8("l'enregistre au même moment")));
            EXPECT_EQ(talTestReadFile(path), kOld);
            EXPECT_EQ(::stat((tempDir() + "/" + temporary).utf8_str(), &info), 0) << "its temporary file was removed";
        }
        if (!ended) {
            ::kill(other, SIGCONT);
            ASSERT_EQ(::waitpid(other, &status, 0), other);
        }
        if (caught) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other save failed";
            EXPECT_EQ(talTestReadFile(path).size(), large.size());
        }
        talTestWriteFile(path, kOld);
    }
    if (!caught)
        GTEST_SKIP() << "the other save ended before it could be stopped while it wrote";
}

// Saving a new book holds its folder while it writes: another new book saved in
// that folder meanwhile waits for it rather than being refused, and only a save
// that holds the folder far longer (paused) gets the refusal.
TEST_F(talSavingTest, TwoNewBooksSavedInOneFolderAtOnceAreBothSaved)
{
    const wxString folder = tempDir();
    const int other = ::open(folder.utf8_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    // The other save ends once this one has found the folder held: it waits.
    bool foundHeld = false;
    talSetFileLockForTesting([&](int fd, int operation) {
        const int result = ::flock(fd, operation);
        const int error = errno;
        if (result != 0 && error == EWOULDBLOCK && !foundHeld) {
            foundHeld = true;
            ::flock(other, LOCK_UN);
        }
        errno = error;
        return result;
    });
    EXPECT_TRUE(save(folder + "/premier.talx"));
    talSetFileLockForTesting(nullptr);
    EXPECT_TRUE(foundHeld);
    EXPECT_EQ(talTestReadFile(folder + "/premier.talx"), kNew);

    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    log().clear();
    EXPECT_FALSE(save(folder + "/second.talx"));
    EXPECT_TRUE(log().contains(wxString::FromUTF8("l'enregistre au même moment")));
    EXPECT_FALSE(wxFileName::FileExists(folder + "/second.talx"));
    ::close(other);
}

// A book in a folder shared by a group stays the group's after a save, with its
// permissions; where the user may not give the file to that group, the save is
// made all the same.
TEST_F(talSavingTest, TheBookKeepsItsGroupWhereTheUserMayGiveIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to a group of the test's choice needs the superuser";
    const wxString path = tempDir() + "/partage.talx";
    talTestWriteFile(path, kOld);
    const gid_t shared = 4242;
    ASSERT_EQ(::chown(path.utf8_str(), 0, shared), 0);
    ASSERT_EQ(::chmod(path.utf8_str(), 0664), 0);
    ASSERT_TRUE(save(path));
    struct stat info;
    ASSERT_EQ(::stat(path.utf8_str(), &info), 0);
    EXPECT_EQ(info.st_gid, shared);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    EXPECT_EQ(talTestReadFile(path), kNew);

    // A user outside the file's group: the save goes through, the file becomes his group's.
    ASSERT_EQ(::chmod(tempDir().utf8_str(), 0711), 0);
    const wxString folder = tempDir() + "/commun";
    ASSERT_EQ(::mkdir(folder.utf8_str(), 0777), 0);
    ASSERT_EQ(::chmod(folder.utf8_str(), 0777), 0);
    const wxString other = folder + "/livre.talx";
    talTestWriteFile(other, kOld);
    ASSERT_EQ(::chown(other.utf8_str(), kNobody, shared), 0);
    ASSERT_EQ(::chmod(other.utf8_str(), 0664), 0);
    EXPECT_EQ(asNobody([&] { return talWriteFileAtomically(other, kNew.data(), kNew.size()); }), 0);
    EXPECT_EQ(talTestReadFile(other), kNew);
    ASSERT_EQ(::stat(other.utf8_str(), &info), 0);
    EXPECT_EQ(info.st_gid, kNobody);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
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
        talXmlBytesOf(other, text);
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
            EXPECT_NE(talTextOfFile(path), "");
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
    EXPECT_EQ(talTextOfFile(path).find("Tiers"), std::string::npos);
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
    EXPECT_EQ(talTextOfFile(copy).find("Tiers") != std::string::npos, true);
}
