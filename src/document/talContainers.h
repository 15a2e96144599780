// The two files a document is stored in: ".tal", the Base64 of the UTF-8 XML text
// on one line, and ".talx", a zip archive whose one member "mirel.xml" holds it.
// The kind is chosen by the final extension of the path, in any case: ".talx",
// ".tal", anything else is neither.
//
// Reading: a ".tal" text may carry line ends and blanks (mail and editors add
// them); an archive must hold one member, "mirel.xml" in any case, whose text
// stays within the limits below. A refused file is logged with its reason.
//
// Every write is atomic: the bytes go to a temporary file in the target's folder,
// which is flushed and synced, renamed over the target, and the folder is synced.
// The target is never written over: a failed save (a full disk) leaves it whole,
// and a target with other hard links gets a new file under the name saved to
// while its other names keep the old version (what a snapshot wants). A symbolic
// link is followed to its target (the link stays); the target's permissions,
// group and extended attributes, its access-control list among them, are kept
// (each where the user may give it to the file); a target
// nobody may write to is refused. Another save of the same file at the same
// moment (another process or window) never slips between a save's check that the
// file is still the one it knows and its rename: both happen under an advisory
// lock, taken without waiting, and a save that finds it taken is refused (on a
// file system without advisory locks, or one other machines share, a lock file
// made beside the target as well; where even that cannot be made without locks
// the save is made and says it could not be sure). A save stalled so long that
// another took its lock over is refused, never put in the other's place. A
// name that shows a named pipe or a device is refused, never replaced. A
// failure is logged with the path and the system's reason and returns false; the
// previous file is then left as it was. Temporary files that interrupted saves
// left beside the target are removed by its next save; one a running save holds
// is not, nor any file the program did not make.
#pragma once

#include <atomic>
#include <cstdint>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <wx/string.h>

#include "core/talFileReaders.h"
#include "document/talTextBuffer.h"
#include "document/talXmlScanner.h"

class wxXmlNode;

// Asked, under the save's lock and just before the rename, whether the file at the
// path may be replaced; false refuses the save (the check tells why).
using talReplaceCheck = std::function<bool()>;

// Limits of an archive's unpacked text, whatever it is packed into: an absolute
// size far above any real book (a million entries are about 700 MB of XML), which
// no save writes beyond, and the machine's memory (its RAM and swap), which a text
// this machine held could not exceed. A size an archive declares is checked before
// any memory is taken, a size it does not declare while it is inflated.
constexpr std::uint64_t talLargestDocumentText = std::uint64_t(3) << 30;
// What tells that a file is still the one the program read or last wrote: its
// size, its modification time and a checksum of its bytes.
struct talFileStamp {
    bool known = false;
    std::uint64_t size = 0;
    std::int64_t seconds = 0;
    long nanoseconds = 0;
    std::uint32_t crc = 0;
};
// True when a file is at the path and it is no longer the one the stamp was
// taken of (its size, its modification time or its bytes differ). A missing
// file or an unknown stamp changed nothing that a save would lose.
bool talFileChangedSince(const wxString& path, const talFileStamp& stamp);

enum class talContainerKind { None, Tal, Talx };
talContainerKind talContainerKindOf(const wxString& path);
// Tells that a document was not written because its path names neither container.
void talLogNeitherContainer(const wxString& path);

// The XML text of a document's file, as UTF-8 bytes (a large book never becomes
// a wide-character string), into a buffer of the text's size: a ".tal" file's
// strict Base64 decoded; a plain archive is inflated straight into the buffer,
// other forms of archive go through the toolkit.
// The stamp, when asked for, is that of the file as it was read.
bool talReadTalText(const wxString& path, talTextBuffer& xml, talFileStamp* stamp = nullptr);
bool talReadTalxText(const wxString& path, talTextBuffer& xml);

// The member of a plain archive (deflated, as saving writes it) inflated on a
// second thread into the buffer while its text is read (talGrowingText): the
// reading of a large document need not wait for the whole text. Where no thread
// can be started, it is inflated whole on the calling one first.
class talTalxInflation {
public:
    ~talTalxInflation();
    talTalxInflation(const talTalxInflation&) = delete;
    talTalxInflation& operator=(const talTalxInflation&) = delete;

    talGrowingText& text() { return *m_text; }
    // Waits for the inflation's end: true when the whole text came out as packed.
    bool finish();
    // The text is not wanted any more (it is read again another way): the
    // inflation stops after the piece it is making, and its end is waited for.
    void giveUp();

private:
    friend bool talReadTalxText(const wxString&, talTextBuffer&, std::size_t, std::unique_ptr<talTalxInflation>&,
                                talFileStamp*);
    // Starts inflating the archive's bytes from start into the buffer, sized for the text.
    talTalxInflation(talTextBuffer zip, std::size_t start, std::size_t packed, std::uint32_t crc, talTextBuffer& xml);
    void run(std::size_t start, std::size_t packed, std::size_t length, std::uint32_t crc, char* out);

    talTextBuffer m_zip;
    std::unique_ptr<talGrowingText> m_text;
    std::thread m_thread;
    std::atomic<bool> m_givenUp{false};
    bool m_ok = false;
};
// The same, reading the file once: a plain archive whose text is at least
// `inflatedAlongsideFrom` bytes long is inflated on a second thread (`inflation`
// set, the buffer sized for the text and filled as it goes); any other is read
// at once. False (told) when the file could not be read or is refused.
bool talReadTalxText(const wxString& path, talTextBuffer& xml, std::size_t inflatedAlongsideFrom,
                     std::unique_ptr<talTalxInflation>& inflation, talFileStamp* stamp = nullptr);
// The same on the container's bytes in memory. The Base64 text is compacted in
// place. The archive's problem is the reason it was refused, in words.
bool talDecodeTalText(char* text, std::size_t size, talTextBuffer& xml);
bool talUnzipDocumentText(const char* zip, std::size_t size, talTextBuffer& xml, wxString& problem);
// The stamp, when asked for, is that of the file as written.
bool talWriteTalData(const char* xml, std::size_t size, const wxString& path, talFileStamp* written = nullptr,
                     const talReplaceCheck& mayReplace = {});
// The whole text as the archive's member, cut into slices written as pieces
// (talWriteTalxPieces) on talWritingThreads() threads.
bool talWriteTalxData(const char* xml, std::size_t size, const wxString& path, talFileStamp* written = nullptr,
                      const talReplaceCheck& mayReplace = {});
// The threads an archive is written on: one per processor, 16 at most.
unsigned talWritingThreads();
// Writes a text given in pieces as the archive of one member, atomically: the
// pieces are written and deflated on `threads` threads at once while the calling
// thread writes the file from them, in order, as they come. `write(i, out)` puts
// piece i of `count` into the buffer (what it held dropped), false when memory
// ran out; it is called from those threads. The text's length goes to `size`.
using talPieceWriter = std::function<bool(std::size_t piece, talTextBuffer& out)>;
bool talWriteTalxPieces(std::size_t count, const talPieceWriter& write, unsigned threads, const wxString& path,
                        std::size_t* size, talFileStamp* written = nullptr, const talReplaceCheck& mayReplace = {});
// Writes the bytes as the whole content of the file at the path, atomically.
bool talWriteFileAtomically(const wxString& path, const char* data, std::size_t size,
                            talFileStamp* written = nullptr, const talReplaceCheck& mayReplace = {});
// Tells that the document at the path was not saved for want of memory (its file unchanged).
void talLogSaveOutOfMemory(const wxString& path);
// The system's words for an error number (errno).
wxString talSystemReason(int error);
// Replaces the folder sync that ends a save (null puts the real one back): lets
// tests see what a failing sync gives.
void talSetFolderSyncForTesting(std::function<bool(const std::string&)> sync);
// Replaces the advisory lock call of saves (flock; null puts it back): lets tests
// run saves on what a file system without a lock service answers (ENOLCK).
void talSetFileLockForTesting(std::function<int(int, int)> call);
// Replaces what tells whether a folder lies on a file system other machines
// share (null puts it back): lets tests run saves on a share's locks.
void talSetSharedFolderForTesting(std::function<bool(const std::string& folder)> shared);
// Runs the work in every save after its last check, just before it replaces the
// file (null: none): lets tests see a save stalled there.
void talSetBeforeReplaceForTesting(std::function<void()> work);
// Replaces the clock, one that only goes forward, on which a save watches a lock
// file dated later than its folder's clock (null puts the steady clock back):
// lets tests see such a lock held as long as it is not watched long enough.
void talSetLockWatchClockForTesting(std::function<std::chrono::steady_clock::time_point()> clock);

// The version-number rule of the older versioned entries the document reader
// converts (the greatest number is the version kept): true with the number when
// the text is a decimal integer; otherwise logs E354b (missing) or E353
// (unreadable) and gives false.
bool talReadVersionNumber(bool present, const wxString& text, long& number);
