#include "document/talContainers.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <functional>
#include <cstdint>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <dirent.h>
#include <climits>
#include <unistd.h>

#include <wx/base64.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>
#include <libdeflate.h>
#include <zlib.h>

#include "core/talConversions.h"
#include "core/talFileReaders.h"
#include "document/talDeflatePieces.h"
#include "document/talXmlScanner.h"

namespace {

const char kMember[] = "mirel.xml";

// A document's text, its entries and their posting take about six times the text.
constexpr std::size_t kHeapPerTextByte = 6;
// A book's text deflates to about a tenth (a generated book of 100,000 entries: 9.5
// to 1 at the fastest level, 14 to 1 at the strongest): the room made ready for what
// the text builds goes to this many bytes of text per packed byte at most. (A book
// far more repetitive than that only takes back the first touch of some pages.)
constexpr std::size_t kBuiltPerPackedByte = 32;

void logCannotWrite(const wxString& path, int error)
{
    wxLogError(wxString::FromUTF8("Impossible d'écrire dans le fichier \"%s\" : %s"), path, talSystemReason(error));
}

// The stamp of a file whose bytes have the checksum.
talFileStamp stampOf(const struct stat& info, std::uint32_t crc)
{
    talFileStamp stamp;
    stamp.known = true;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.nanoseconds = static_cast<long>(info.st_mtim.tv_nsec);
    stamp.crc = crc;
    return stamp;
}

// The whole file, or false with the reason in words. Only a regular file is
// read (talOpenRegularFile).
bool readWholeFile(const wxString& path, talTextBuffer& bytes, wxString& problem, talFileStamp* stamp = nullptr)
{
    bytes.clear();
    std::uint64_t size = 0;
    const int fd = talOpenRegularFile(path, size, problem);
    if (fd < 0)
        return false;
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0;
    if (ok) {
        bytes = talTextBuffer(static_cast<std::size_t>(info.st_size));
        ok = bytes.isOk();
        if (!ok)
            errno = ENOMEM;
    }
    std::size_t done = 0;
    while (ok && done < bytes.capacity()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.capacity() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    const int error = errno;
    ::close(fd);
    if (!ok) {
        bytes.clear();
        problem = talSystemReason(error);
        return false;
    }
    bytes.setSize(done);
    if (stamp != nullptr) {
        info.st_size = static_cast<off_t>(done);
        *stamp = stampOf(info, static_cast<std::uint32_t>(libdeflate_crc32(0, bytes.data(), done)));
    }
    return true;
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The Base64 text with its line ends and blanks taken out (what mail and
// editors add), then decoded strictly: false when a character is out of place.
bool decodeBase64Text(char* text, std::size_t length, talTextBuffer& bytes)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v')
            text[kept++] = c;
    }
    talReserveHeap(wxBase64DecodedSize(kept) * kHeapPerTextByte);
    bytes = talTextBuffer(wxBase64DecodedSize(kept));
    if (!bytes.isOk())
        return false;
    const std::size_t n = wxBase64Decode(bytes.data(), bytes.capacity(), text, kept, wxBase64DecodeMode_Strict);
    if (n == wxCONV_FAILED) {
        bytes.clear();
        return false;
    }
    bytes.setSize(n);
    return true;
}

std::uint32_t le16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8;
}

std::uint32_t le32(const char* p)
{
    return le16(p) | le16(p + 2) << 16;
}

bool isMemberName(const char* name, std::size_t length)
{
    return talEqualsIgnoringAsciiCase(std::string_view(name, length), kMember);
}

wxString damagedArchive()
{
    return wxString::FromUTF8("l'archive est endommagée.");
}

// A member packed by a method the program does not read (only stored and
// deflated are): not damage, a tool that packs otherwise.
wxString otherMethod(std::uint32_t method)
{
    return wxString::Format(wxString::FromUTF8("son élément %s est compressé par une autre méthode (n° %u) que "
                                                "celle que le programme lit (Deflate) : enregistrez l'archive avec "
                                                "la compression ZIP ordinaire, ou sans compression."),
                            kMember, static_cast<unsigned>(method));
}

wxString unexpectedMember(const wxString& name)
{
    return wxString::Format(wxString::FromUTF8("l'archive contient un élément inattendu (\"%s\" ; seul %s est "
                                                "attendu)."),
                            name, kMember);
}

wxString duplicateMember()
{
    return wxString::Format(wxString::FromUTF8("l'archive contient plusieurs éléments %s : le document serait "
                                                "ambigu."),
                            kMember);
}

wxString missingMember()
{
    return wxString::Format(wxString::FromUTF8("l'archive ne contient pas d'élément %s."), kMember);
}

// The unpacked text (declared, or so far) within the limits, whatever the
// archive's size: a repetitive book packs far better than a hundred to one.
bool unpackedSizeIsAllowed(std::uint64_t unpacked, wxString& problem)
{
    if (unpacked > talLargestDocumentText) {
        problem = wxString::Format(wxString::FromUTF8("son texte décompressé dépasserait %llu Mo."),
                                   static_cast<unsigned long long>(talLargestDocumentText >> 20));
        return false;
    }
    const std::uint64_t memory = talMachineMemory();
    if (memory > 0 && unpacked > memory) {
        problem = wxString::Format(wxString::FromUTF8("son texte décompressé dépasserait la mémoire de cet "
                                                      "ordinateur (%llu Mo)."),
                                   static_cast<unsigned long long>(memory >> 20));
        return false;
    }
    return true;
}

enum class talZipOutcome { Read, Refused, NotPlain };

// Where the member of a plain archive lies, and what it must give.
struct PlainMember {
    bool deflated = false;
    std::uint32_t crc = 0;
    std::size_t start = 0;    // of its packed bytes
    std::size_t packed = 0;
    std::size_t length = 0;   // of its text
};

// The member of a plain archive (one disk, no zip64, not encrypted, stored or
// deflated). The whole central directory is checked first: one member, named
// mirel.xml in any case, whose text stays within the limits. NotPlain for the
// other forms, which the toolkit's reader then reads.
talZipOutcome findPlainMember(const char* data, std::size_t size, PlainMember& member, wxString& problem)
{
    if (size < 22)
        return talZipOutcome::NotPlain;
    // The end record, searched backwards over its longest comment.
    std::size_t end = size - 22;
    const std::size_t lowest = end > 0xFFFF ? end - 0xFFFF : 0;
    while (le32(data + end) != 0x06054b50) {
        if (end == lowest)
            return talZipOutcome::NotPlain;
        --end;
    }
    const char* record = data + end;
    const std::uint32_t count = le16(record + 10);
    const std::size_t directorySize = le32(record + 12);
    const std::size_t directory = le32(record + 16);
    if (le16(record + 4) != 0 || le16(record + 6) != 0 || count == 0xFFFF || directorySize == 0xFFFFFFFF
        || directory == 0xFFFFFFFF || directory + directorySize > end)
        return talZipOutcome::NotPlain;

    const char* found = nullptr;
    std::size_t at = directory;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (at + 46 > end || le32(data + at) != 0x02014b50)
            return talZipOutcome::NotPlain;
        const char* header = data + at;
        const std::size_t nameLength = le16(header + 28);
        const std::size_t next = at + 46 + nameLength + le16(header + 30) + le16(header + 32);
        if (next > end)
            return talZipOutcome::NotPlain;
        const char* name = header + 46;
        if (!isMemberName(name, nameLength)) {
            problem = unexpectedMember(wxString::FromUTF8(name, nameLength));
            return talZipOutcome::Refused;
        }
        if (found != nullptr) {
            problem = duplicateMember();
            return talZipOutcome::Refused;
        }
        found = header;
        at = next;
    }
    if (found == nullptr) {
        problem = missingMember();
        return talZipOutcome::Refused;
    }
    const char* header = found;
    const std::uint32_t flags = le16(header + 8);
    const std::uint32_t method = le16(header + 10);
    const std::uint32_t crc = le32(header + 16);
    const std::size_t packed = le32(header + 20);
    const std::size_t length = le32(header + 24);
    const std::size_t local = le32(header + 42);
    if ((flags & 1) == 0 && method != 0 && method != 8) {
        problem = otherMethod(method);
        return talZipOutcome::Refused;
    }
    if ((flags & 1) != 0 || packed == 0xFFFFFFFF || length == 0xFFFFFFFF)
        return talZipOutcome::NotPlain;
    if (local + 30 > size || le32(data + local) != 0x04034b50
        || !isMemberName(data + local + 30, std::min<std::size_t>(le16(data + local + 26), size - local - 30))) {
        problem = damagedArchive();
        return talZipOutcome::Refused;
    }
    const std::size_t start = local + 30 + le16(data + local + 26) + le16(data + local + 28);
    if (start > size || packed > size - start) {
        problem = damagedArchive();
        return talZipOutcome::Refused;
    }
    if (!unpackedSizeIsAllowed(length, problem))
        return talZipOutcome::Refused;
    member.deflated = method == 8;
    member.crc = crc;
    member.start = start;
    member.packed = packed;
    member.length = length;
    return talZipOutcome::Read;
}

// Room for the member's text (and the heap for what is built from it).
bool makeRoomForText(const PlainMember& member, talTextBuffer& xml, wxString& problem)
{
    talReserveHeap(member.length * kHeapPerTextByte);
    xml = talTextBuffer(member.length);
    if (!xml.isOk()) {
        problem = wxString::FromUTF8("la mémoire manque pour son texte.");
        return false;
    }
    return true;
}

// The member of a plain archive inflated straight into one buffer of its size.
talZipOutcome readMemberDirectly(const char* data, std::size_t size, talTextBuffer& xml, wxString& problem)
{
    PlainMember member;
    const talZipOutcome found = findPlainMember(data, size, member, problem);
    if (found != talZipOutcome::Read)
        return found;
    if (!makeRoomForText(member, xml, problem))
        return talZipOutcome::Refused;
    const std::size_t length = member.length;
    bool ok = false;
    if (!member.deflated) {
        ok = member.packed == length;
        if (ok)
            std::memcpy(xml.data(), data + member.start, length);
    } else if (libdeflate_decompressor* inflater = libdeflate_alloc_decompressor()) {
        // A member longer than announced does not fit; a shorter one is told by its size.
        std::size_t produced = 0;
        ok = libdeflate_deflate_decompress(inflater, data + member.start, member.packed, xml.data(), length,
                                           &produced)
                 == LIBDEFLATE_SUCCESS
             && produced == length;
        libdeflate_free_decompressor(inflater);
    }
    ok = ok && libdeflate_crc32(0, xml.data(), length) == member.crc;
    if (!ok) {
        xml.clear();
        problem = damagedArchive();
        return talZipOutcome::Refused;
    }
    xml.setSize(length);
    return talZipOutcome::Read;
}

// Every zip form the toolkit reads (zip64, data descriptors, several disks...),
// under the same rules and limits. What the toolkit would say of a damaged
// archive (in English) is silenced: the reason is told with the others; whatever
// it throws stays here.
bool readMemberWithToolkit(const char* data, std::size_t size, std::string& xml, wxString& problem)
{
    xml.clear();
    wxLogNull quiet;
    try {
        wxMemoryInputStream file(data, size);
        wxZipInputStream zip(file, wxConvUTF8);
        std::unique_ptr<wxZipEntry> entry;
        bool found = false;
        constexpr std::size_t kPiece = 1 << 16;
        std::unique_ptr<char[]> buffer(new char[kPiece]);
        while (entry.reset(zip.GetNextEntry()), entry) {
            const wxString name = entry->GetName(wxPATH_UNIX);
            if (name.Lower() != kMember) {
                problem = unexpectedMember(name);
                return false;
            }
            if (found) {
                problem = duplicateMember();
                return false;
            }
            found = true;
            if ((entry->GetFlags() & 1) == 0 && entry->GetMethod() != wxZIP_METHOD_STORE
                && entry->GetMethod() != wxZIP_METHOD_DEFLATE) {
                problem = otherMethod(static_cast<std::uint32_t>(entry->GetMethod()));
                return false;
            }
            const wxFileOffset declared = entry->GetSize();
            if (declared > 0 && !unpackedSizeIsAllowed(static_cast<std::uint64_t>(declared), problem))
                return false;
            if (declared > 0)
                xml.reserve(static_cast<std::size_t>(declared));
            while (zip.CanRead()) {
                zip.Read(buffer.get(), kPiece);
                xml.append(buffer.get(), zip.LastRead());
                if (!unpackedSizeIsAllowed(xml.size(), problem))
                    return false;
                if (zip.LastRead() == 0)
                    break;
            }
            if (zip.GetLastError() != wxSTREAM_NO_ERROR && zip.GetLastError() != wxSTREAM_EOF) {
                problem = damagedArchive();
                return false;
            }
        }
        if (!found) {
            problem = zip.GetLastError() == wxSTREAM_EOF || zip.GetLastError() == wxSTREAM_NO_ERROR
                          ? missingMember()
                          : damagedArchive();
            return false;
        }
        return true;
    } catch (...) {
    }
    xml.clear();
    problem = damagedArchive();
    return false;
}

void put16(char*& p, std::uint32_t v)
{
    *p++ = static_cast<char>(v & 0xFF);
    *p++ = static_cast<char>((v >> 8) & 0xFF);
}

void put32(char*& p, std::uint32_t v)
{
    put16(p, v & 0xFFFF);
    put16(p, v >> 16);
}

// Room for an archive of one member "mirel.xml" whose deflated text is `packed`
// bytes long: its local header, then the packed text, then its directory.
constexpr std::size_t kMemberName = sizeof kMember - 1;
constexpr std::size_t kZipHeader = 30 + kMemberName;
constexpr std::size_t kZipTrailer = 46 + kMemberName + 22;

// Writes the local header (kZipHeader bytes at head) and the directory
// (kZipTrailer bytes at tail) of the member whose packed text goes between them.
// False when the sizes need zip64.
bool frameMember(char* head, char* tail, std::size_t packed, std::uint32_t crc, std::size_t size)
{
    if (size >= 0xFFFFFFFFu || packed >= 0xFFFFFFFFu)
        return false;
    const wxDateTime now = wxDateTime::Now();
    const std::uint32_t time = static_cast<std::uint32_t>(now.GetHour() << 11 | now.GetMinute() << 5 | now.GetSecond() / 2);
    const std::uint32_t date = static_cast<std::uint32_t>((std::max(now.GetYear(), 1980) - 1980) << 9
                                                          | (now.GetMonth() + 1) << 5 | now.GetDay());
    auto common = [&](char*& p) {
        put16(p, 20);   // version needed: deflate
        put16(p, 0);    // flags
        put16(p, 8);    // deflate
        put16(p, time);
        put16(p, date);
        put32(p, crc);
        put32(p, static_cast<std::uint32_t>(packed));
        put32(p, static_cast<std::uint32_t>(size));
        put16(p, static_cast<std::uint32_t>(kMemberName));
        put16(p, 0);    // extra field
    };
    char* p = head;
    put32(p, 0x04034b50);
    common(p);
    std::memcpy(p, kMember, kMemberName);

    p = tail;
    put32(p, 0x02014b50);
    put16(p, 3 << 8 | 20);   // made by: Unix
    common(p);
    put16(p, 0);               // comment
    put16(p, 0);               // disk
    put16(p, 0);               // internal attributes
    put32(p, 0100644u << 16);  // external attributes: a regular file
    put32(p, 0);               // offset of the local header
    std::memcpy(p, kMember, kMemberName);
    p += kMemberName;
    put32(p, 0x06054b50);
    put16(p, 0);
    put16(p, 0);
    put16(p, 1);
    put16(p, 1);
    put32(p, static_cast<std::uint32_t>(46 + kMemberName));
    put32(p, static_cast<std::uint32_t>(kZipHeader + packed));
    put16(p, 0);
    return true;
}

void copyInto(const std::string& bytes, talTextBuffer& buffer)
{
    buffer = talTextBuffer(bytes.size());
    if (buffer.isOk()) {
        std::memcpy(buffer.data(), bytes.data(), bytes.size());
        buffer.setSize(bytes.size());
    }
}

}  // namespace

void talLogNeitherContainer(const wxString& path)
{
    wxLogError(wxString::FromUTF8("E3745 Le document \"%s\" n'a pas été écrit : son nom doit se terminer par "
                                  "tal ou talx."),
               path);
}

talContainerKind talContainerKindOf(const wxString& path)
{
    const wxString lower = path.Lower();
    if (lower.EndsWith(".talx"))
        return talContainerKind::Talx;
    if (lower.EndsWith(".tal"))
        return talContainerKind::Tal;
    return talContainerKind::None;
}

namespace {

std::string nativePath(const wxString& path)
{
    return std::string(static_cast<const char*>(path.fn_str()));
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a save must replace: a symbolic link is followed to its target (which
// may not exist yet), so the link stays and its target gets the new text.
bool followLinks(std::string& path, int& error)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), &target[0], target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        target.resize(static_cast<std::size_t>(n));
        path = target[0] == '/' ? target : folderOf(path) + "/" + target;
    }
    error = ELOOP;
    return false;
}

// What marks a save's own files beside the file it saves: its temporary files,
// "." + name + ".talsave." + six letters or digits, and the lock file of a file
// system without advisory locks, "." + name + ".talsave.verrou". No other tool
// names its files so: a file merely like a temporary one (".livre.talx.202412")
// is never taken for one of ours.
const char kSaveMark[] = ".talsave.";
constexpr std::size_t kSaveMarkLength = sizeof(kSaveMark) - 1;
const char kLockName[] = "verrou";

// What a save's files are named after: the file's name, cut (between two
// characters) where its longest such name would be longer than the folder takes.
std::string temporaryStem(const std::string& folder, const std::string& name)
{
    long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longest <= 0)
        longest = NAME_MAX;
    const std::size_t extra = 1 + kSaveMarkLength + std::max<std::size_t>(6, sizeof(kLockName) - 1);
    std::size_t length = std::min(name.size(), longest > static_cast<long>(extra)
                                                   ? static_cast<std::size_t>(longest) - extra : 0);
    while (length > 0 && length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        --length;
    return name.substr(0, length);
}

// Temporary files of this file's saves: "." + stem + ".talsave." + six letters or digits.
bool isTemporaryOf(const std::string& candidate, const std::string& stem)
{
    const std::size_t prefix = 1 + stem.size() + kSaveMarkLength;
    if (candidate.size() != prefix + 6 || candidate[0] != '.' || candidate.compare(1, stem.size(), stem) != 0
        || candidate.compare(1 + stem.size(), kSaveMarkLength, kSaveMark) != 0)
        return false;
    for (std::size_t i = prefix; i < candidate.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(candidate[i])))
            return false;
    return true;
}

// The advisory lock call of every save (flock), which tests may make fail as a
// file system without a lock service does.
std::function<int(int, int)>& lockCall()
{
    static std::function<int(int, int)> call = ::flock;
    return call;
}

int lockFile(int fd, int operation)
{
    return lockCall()(fd, operation);
}

// A lock call that failed because the file system has no such locks (a share
// without a lock service), rather than because another holds it.
bool locksUnavailable(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

// Where no advisory lock can be had, a temporary file its save did not touch for
// this long is one a killed save left (a save writes its file and renames it in
// one go), and a lock file this old one a killed save never removed. Both are
// measured on the file system's own clock: against a file the save just wrote.
constexpr long kAbandonedTemporarySeconds = 10 * 60;
constexpr long kAbandonedLockSeconds = 2 * 60;
// How often a save touches its lock file while it runs: far more often than a
// lock file is taken for abandoned.
constexpr long kLockRefreshSeconds = 10;

bool olderThan(const struct stat& info, const struct timespec& now, long seconds)
{
    return static_cast<long long>(now.tv_sec) - static_cast<long long>(info.st_mtim.tv_sec) > seconds;
}

// A save holds its temporary file (an advisory lock) from its making to its
// rename: the clean-up of another save, in this process or another, leaves it
// alone. The descriptor, or -1 (errno set).
int makeTemporary(std::string& temporary, const std::string& pattern)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        temporary = pattern;
        const int fd = ::mkostemp(&temporary[0], O_CLOEXEC);
        if (fd < 0)
            return -1;
        // A clean-up may have taken it between its making and its lock: then it
        // is gone (or going), and another is made. A file system without these
        // locks keeps the file unheld (and no clean-up removes what it cannot hold).
        struct stat info;
        if (lockFile(fd, LOCK_EX | LOCK_NB) == 0 ? ::fstat(fd, &info) == 0 && info.st_nlink > 0
                                                  : errno != EWOULDBLOCK)
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Removes what interrupted saves of the file left beside it: a temporary file no
// save holds any more (where the file system has no locks, or on a share whose
// locks may not reach the machine of the save that holds it: one nobody wrote to
// for a long while, by the clock of the file just written, `now`).
void removeStaleTemporaries(const std::string& folder, const std::string& stem, const struct timespec& now,
                            bool shared)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (const dirent* item = ::readdir(dir)) {
        if (!isTemporaryOf(item->d_name, stem))
            continue;
        const std::string path = folder + "/" + item->d_name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat held;
        struct stat named;
        const bool unheld = lockFile(fd, LOCK_EX | LOCK_NB) == 0;
        const bool abandoned = !unheld && locksUnavailable(errno);
        if ((unheld || abandoned) && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode)
            && ((unheld && !shared) || olderThan(held, now, kAbandonedTemporarySeconds))
            && ::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

// The file's extended attributes given to the file that replaces it, its
// access-control list among them (system.posix_acl_access, copied as it is
// stored): a book shared with a colleague through it stays shared. Each is given
// where the user may (a trusted or security attribute needs privileges, a file
// system may take none); one refused is left out without a word, as the group is.
void copyExtendedAttributes(const std::string& from, int to)
{
    ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
    if (size <= 0)
        return;
    std::vector<char> names(static_cast<std::size_t>(size));
    size = ::listxattr(from.c_str(), names.data(), names.size());
    std::vector<char> value;
    for (const char* name = names.data(); size > 0 && name < names.data() + size; name += std::strlen(name) + 1) {
        ssize_t length = ::getxattr(from.c_str(), name, nullptr, 0);
        if (length < 0)
            continue;
        value.resize(static_cast<std::size_t>(length));
        length = ::getxattr(from.c_str(), name, value.data(), value.size());
        if (length >= 0) {
            const bool given = ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(length), 0) == 0;
            static_cast<void>(given);
        }
    }
}

// An access-control list as the kernel stores it (system.posix_acl_access): a
// version, then entries (tag, permissions, id) sorted by tag and id.
struct talAclEntry {
    std::uint16_t tag;
    std::uint16_t perm;
    std::uint32_t id;
};
constexpr std::uint16_t kAclUserObj = 0x01, kAclUser = 0x02, kAclGroupObj = 0x04, kAclGroup = 0x08, kAclMask = 0x10,
                        kAclOther = 0x20;

bool readAcl(const std::vector<char>& bytes, std::vector<talAclEntry>& entries)
{
    if (bytes.size() < 4 || (bytes.size() - 4) % 8 != 0 || bytes[0] != 2 || bytes[1] != 0 || bytes[2] != 0
        || bytes[3] != 0)
        return false;
    const auto at = [&bytes](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    for (std::size_t i = 4; i < bytes.size(); i += 8)
        entries.push_back({static_cast<std::uint16_t>(at(i) | at(i + 1) << 8),
                           static_cast<std::uint16_t>(at(i + 2) | at(i + 3) << 8),
                           at(i + 4) | at(i + 5) << 8 | at(i + 6) << 16 | at(i + 7) << 24});
    return true;
}

std::vector<char> writeAcl(const std::vector<talAclEntry>& entries)
{
    std::vector<char> bytes = {2, 0, 0, 0};
    for (const talAclEntry& entry : entries)
        for (std::uint32_t value : {std::uint32_t(entry.tag) | std::uint32_t(entry.perm) << 16, entry.id})
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    return bytes;
}

// Whether the user belongs to the group (his own or as a member of it).
bool isInGroup(uid_t user, gid_t group)
{
    std::vector<char> buffer(16384);
    struct passwd account;
    struct passwd* found = nullptr;
    if (::getpwuid_r(user, &account, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return false;
    if (account.pw_gid == group)
        return true;
    const std::string name = account.pw_name;
    struct group entry;
    struct group* known = nullptr;
    if (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &known) != 0 || known == nullptr)
        return false;
    for (char** member = entry.gr_mem; member && *member; ++member)
        if (name == *member)
            return true;
    return false;
}

// The new file of a save stays its former owner's where the user may give it
// (the superuser); elsewhere it is the user's, as any file he makes, and the
// former owner keeps his rights to it through its access-control list: an entry
// naming him with the rights he had (the list's mask widened to let them
// through). False (errno set) when neither could be done: a file system
// without access-control lists.
bool keepOwnersAccess(int fd, uid_t owner, mode_t mode)
{
    if (::fchown(fd, owner, static_cast<gid_t>(-1)) == 0)
        return true;
    std::vector<talAclEntry> entries;
    std::vector<char> stored(4096);
    const ssize_t length = ::fgetxattr(fd, "system.posix_acl_access", stored.data(), stored.size());
    if (length >= 0) {
        stored.resize(static_cast<std::size_t>(length));
        if (!readAcl(stored, entries)) {
            errno = EINVAL;
            return false;
        }
    } else {
        entries = {{kAclUserObj, static_cast<std::uint16_t>(mode >> 6 & 7), std::uint32_t(-1)},
                   {kAclGroupObj, static_cast<std::uint16_t>(mode >> 3 & 7), std::uint32_t(-1)},
                   {kAclOther, static_cast<std::uint16_t>(mode & 7), std::uint32_t(-1)}};
    }
    // The owner's rights, as the list gave them to the owner.
    std::uint16_t rights = static_cast<std::uint16_t>(mode >> 6 & 7);
    std::uint16_t groupRights = static_cast<std::uint16_t>(mode >> 3 & 7);
    for (const talAclEntry& entry : entries) {
        if (entry.tag == kAclUserObj)
            rights = entry.perm;
        else if (entry.tag == kAclGroupObj)
            groupRights = entry.perm;
    }
    bool named = false;
    bool masked = false;
    for (talAclEntry& entry : entries) {
        if (entry.tag == kAclUser && entry.id == owner) {
            entry.perm = static_cast<std::uint16_t>(entry.perm | rights);
            named = true;
        } else if (entry.tag == kAclMask) {
            entry.perm = static_cast<std::uint16_t>(entry.perm | rights);
            masked = true;
        }
    }
    if (!named)
        entries.push_back({kAclUser, rights, static_cast<std::uint32_t>(owner)});
    // A list naming a user has a mask; the group's rights pass through it as before.
    if (!masked)
        entries.push_back({kAclMask, static_cast<std::uint16_t>(rights | groupRights), std::uint32_t(-1)});
    std::stable_sort(entries.begin(), entries.end(), [](const talAclEntry& a, const talAclEntry& b) {
        return a.tag != b.tag ? a.tag < b.tag : a.id < b.id;
    });
    const std::vector<char> bytes = writeAcl(entries);
    if (::fsetxattr(fd, "system.posix_acl_access", bytes.data(), bytes.size(), 0) == 0)
        return true;
    // No list there: enough when the owner keeps his rights as one of the file's group or as anyone.
    const int refused = errno;
    struct stat now;
    if (length < 0 && ::fstat(fd, &now) == 0) {
        const mode_t wanted = static_cast<mode_t>(rights);
        if ((now.st_mode & wanted) == wanted)
            return true;
        if ((now.st_mode >> 3 & wanted) == wanted && isInGroup(owner, now.st_gid))
            return true;
    }
    errno = refused;
    return false;
}

enum class talLockFile { held, busy, failed };

// This machine as a lock file names it: its name, and what tells its current
// start and its processes' numbering apart from any other (the start's random
// identity and the process-number namespace): a process number means something
// only there. Empty when unknown.
const std::string& thisMachine()
{
    static const std::string name = [] {
        char text[256] = {};
        return ::gethostname(text, sizeof text - 1) == 0 ? std::string(text) : std::string();
    }();
    return name;
}

const std::string& thisStart()
{
    static const std::string start = [] {
        std::string boot;
        if (FILE* file = std::fopen("/proc/sys/kernel/random/boot_id", "re")) {
            char text[64] = {};
            if (std::fgets(text, sizeof text, file) != nullptr)
                boot = text;
            std::fclose(file);
        }
        while (!boot.empty() && (boot.back() == '\n' || boot.back() == ' '))
            boot.pop_back();
        char numbering[64] = {};
        const ssize_t n = ::readlink("/proc/self/ns/pid", numbering, sizeof numbering - 1);
        if (boot.empty() || n <= 0)
            return std::string();
        return boot + " " + std::string(numbering, static_cast<std::size_t>(n));
    }();
    return start;
}

// What a lock file says of the save that made it: its process, machine and
// machine's start, and its temporary file's name (one line each). A lock file of
// an earlier version holds the process alone.
struct talLockHolder {
    long pid = 0;
    std::string machine;
    std::string start;
    std::string temporary;
};

std::string lockFileText(const std::string& temporary)
{
    return std::to_string(static_cast<long>(::getpid())) + "\n" + thisMachine() + "\n" + thisStart() + "\n" + temporary
           + "\n";
}

talLockHolder readLockFile(int fd)
{
    char text[1024];
    ssize_t n = ::pread(fd, text, sizeof text, 0);
    talLockHolder holder;
    std::string lines[4];
    for (ssize_t i = 0, line = 0; i < n && line < 4; ++i) {
        if (text[i] == '\n')
            ++line;
        else
            lines[line] += text[i];
    }
    if (!lines[0].empty() && lines[0].size() < 10
        && std::all_of(lines[0].begin(), lines[0].end(), [](char c) { return c >= '0' && c <= '9'; }))
        holder.pid = std::stol(lines[0]);
    holder.machine = lines[1];
    holder.start = lines[2];
    holder.temporary = lines[3];
    return holder;
}

// Whether the save that made the lock file ran on this machine since its start
// (its process number is then this machine's), and whether it is still running.
bool madeHere(const talLockHolder& holder)
{
    return holder.pid > 0 && !thisMachine().empty() && holder.machine == thisMachine() && !thisStart().empty()
           && holder.start == thisStart();
}

bool isRunning(long pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A machine's name as a lock file gives it (written by whoever can write there),
// as a message may show it: its printable characters, 64 at most.
wxString shownMachineName(const std::string& name)
{
    wxString shown;
    for (const wxUniChar c : wxString::FromUTF8(name.c_str(), name.size()))
        if (c >= 0x20 && c != 0x7F && shown.length() < 64)
            shown += c;
    return shown;
}

// A lock file found held by another save: whose it is, as far as can be told.
struct talLockFound {
    bool here = true;        // a save of this machine, or one that cannot be told
    std::string machine;     // the other machine's name
    long age = 0;            // seconds since the save last touched it
    // Dated later than the folder's clock (a machine whose clock runs ahead
    // touched it): its date, and the seconds this process has watched it unchanged.
    bool future = false;
    time_t date = 0;
    long watched = 0;
};

// The clock, one that only goes forward, on which a lock file dated in the
// future is watched.
std::function<std::chrono::steady_clock::time_point()>& lockWatchClock()
{
    static std::function<std::chrono::steady_clock::time_point()> clock = [] { return std::chrono::steady_clock::now(); };
    return clock;
}

// A lock file dated in the future says nothing by its age (a date two hours
// ahead would hold the book for two hours): it is judged by how long this
// process has seen it as it is, the same file with the same date and size.
// The seconds it has been watched so; 0 the first time, or once it changed.
long watchedSeconds(const std::string& path, const struct stat& info)
{
    struct Watched {
        std::string path;
        dev_t device;
        ino_t inode;
        struct timespec modified;
        off_t size;
        std::chrono::steady_clock::time_point since;
    };
    static std::mutex guard;
    static std::vector<Watched> watched;
    const auto now = lockWatchClock()();
    std::lock_guard<std::mutex> hold(guard);
    auto it = std::find_if(watched.begin(), watched.end(), [&](const Watched& w) { return w.path == path; });
    if (it == watched.end()) {
        watched.push_back({path, info.st_dev, info.st_ino, info.st_mtim, info.st_size, now});
        return 0;
    }
    if (it->device != info.st_dev || it->inode != info.st_ino || it->modified.tv_sec != info.st_mtim.tv_sec
        || it->modified.tv_nsec != info.st_mtim.tv_nsec || it->size != info.st_size) {
        *it = {path, info.st_dev, info.st_ino, info.st_mtim, info.st_size, now};
        return 0;
    }
    return static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(now - it->since).count());
}

// The lock of a file system whose advisory locks do not reach every machine
// that writes to it (none at all, or each machine's own): a file made beside the
// book only when none is there (O_EXCL, which such shares keep), without waiting.
// The save that made it keeps it open and touches it while it writes (`refresh`,
// on a thread of its own where one can be had), so a lock file is taken over
// only once nobody touched it for long (on the file system's clock, `now`), or
// at once when the save of this machine that made it is over (killed): one a
// killed or long-paused save left. Taking it over removes the temporary file of
// the save that made it, so that save, should it resume, has nothing left to
// put in the book's place. A save checks that the file is still its own before
// it replaces the book (`stillHeld`), and removes it only then (`release`):
// another's lock is never removed.
class talSaveLockFile {
public:
    talSaveLockFile() = default;
    talSaveLockFile(const talSaveLockFile&) = delete;
    talSaveLockFile& operator=(const talSaveLockFile&) = delete;
    ~talSaveLockFile() { release(); }

    // `temporary`, the name of the save's own temporary file in the folder;
    // `stem`, what the save's files are named after.
    talLockFile take(const std::string& folder, const std::string& stem, const std::string& temporary,
                     const struct timespec& now, talLockFound& found)
    {
        const std::string path = folder + "/." + stem + kSaveMark + kLockName;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd >= 0) {
                const std::string who = lockFileText(temporary);
                const bool told = ::write(fd, who.data(), who.size()) == static_cast<ssize_t>(who.size());
                static_cast<void>(told);
                if (::fstat(fd, &m_made) != 0) {
                    ::close(fd);
                    ::unlink(path.c_str());
                    return talLockFile::failed;
                }
                m_fd = fd;
                m_path = path;
                startRefreshing();
                return talLockFile::held;
            }
            if (errno != EEXIST)
                return talLockFile::failed;
            const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
            if (other < 0) {
                if (errno == ENOENT)
                    continue;   // removed meanwhile
                return talLockFile::failed;
            }
            struct stat info;
            const bool regular = ::fstat(other, &info) == 0 && S_ISREG(info.st_mode);
            const talLockHolder holder = regular ? readLockFile(other) : talLockHolder();
            ::close(other);
            if (!regular)
                return talLockFile::failed;
            const bool here = madeHere(holder);
            const bool ended = here && !isRunning(holder.pid);
            // Dated ahead of the folder's clock by more than a running save
            // can have touched it since that clock was read.
            const bool future = static_cast<long long>(info.st_mtim.tv_sec) - static_cast<long long>(now.tv_sec)
                                > kLockRefreshSeconds;
            const long watched = future && !ended ? watchedSeconds(path, info) : 0;
            const bool abandoned = ended || (future ? watched > kAbandonedLockSeconds
                                                    : olderThan(info, now, kAbandonedLockSeconds));
            if (!abandoned) {
                found.here = here || (holder.machine.empty() && !future);
                found.machine = holder.machine;
                found.age = std::max<long>(0, static_cast<long>(now.tv_sec - info.st_mtim.tv_sec));
                found.future = future;
                found.date = info.st_mtim.tv_sec;
                found.watched = watched;
                return talLockFile::busy;
            }
            // Abandoned, and still the file found so (another save may have taken
            // it over meanwhile, its save touched it again): its save's temporary
            // file goes first (that save, resumed, cannot replace the book any
            // more), then the lock file.
            struct stat again;
            if (::lstat(path.c_str(), &again) == 0 && again.st_dev == info.st_dev && again.st_ino == info.st_ino
                && (ended
                    || (future ? again.st_mtim.tv_sec == info.st_mtim.tv_sec
                                     && again.st_mtim.tv_nsec == info.st_mtim.tv_nsec
                               : olderThan(again, now, kAbandonedLockSeconds)))) {
                if (isTemporaryOf(holder.temporary, stem))
                    ::unlink((folder + "/" + holder.temporary).c_str());
                ::unlink(path.c_str());
            }
        }
        return talLockFile::busy;
    }

    // The lock file at its path is still the one this save made (a save that
    // found it abandoned, this one paused for long, may have taken it over).
    bool stillHeld() const
    {
        struct stat named;
        struct stat open;
        return m_fd >= 0 && ::lstat(m_path.c_str(), &named) == 0 && named.st_dev == m_made.st_dev
               && named.st_ino == m_made.st_ino && ::fstat(m_fd, &open) == 0 && open.st_nlink > 0;
    }

    void release()
    {
        stopRefreshing();
        if (m_fd < 0)
            return;
        if (stillHeld())
            ::unlink(m_path.c_str());
        ::close(m_fd);
        m_fd = -1;
    }

private:
    void startRefreshing()
    {
        try {
            m_refresher = std::thread([this] {
                std::unique_lock<std::mutex> hold(m_mutex);
                while (!m_stop.wait_for(hold, std::chrono::seconds(kLockRefreshSeconds), [this] { return m_stopping; }))
                    ::futimens(m_fd, nullptr);
            });
        } catch (const std::system_error&) {
            // No thread to be had: the lock file is not touched while the save
            // runs. A save that lasts longer than a lock is kept may see it
            // taken over, and is then refused, never lost.
        }
    }
    void stopRefreshing()
    {
        if (!m_refresher.joinable())
            return;
        {
            std::lock_guard<std::mutex> hold(m_mutex);
            m_stopping = true;
        }
        m_stop.notify_all();
        m_refresher.join();
    }

    int m_fd = -1;
    std::string m_path;
    struct stat m_made = {};
    std::thread m_refresher;
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopping = false;
};

enum class talReplaceLock { held, busy, unavailable };

// Holds the file a save replaces (the folder, while no regular file has that
// name) against every other save of it, without waiting but for a folder: the check that it is
// still the one the document knows and its replacement are then one step. The
// lock is on the file the name shows once held (a save that replaced it meanwhile
// is seen). A file system without these locks gives `unavailable`: the lock
// file then.
talReplaceLock lockForReplace(const std::string& target, const std::string& folder, int& fd)
{
    fd = -1;
    for (int attempt = 0; attempt < 8; ++attempt) {
        struct stat named;
        const bool exists = ::stat(target.c_str(), &named) == 0 && S_ISREG(named.st_mode);
        fd = exists ? ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)
                    : ::open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
        if (fd < 0) {
            if (errno == ENOENT)
                continue;   // gone meanwhile
            return talReplaceLock::unavailable;
        }
        int error = lockFile(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        // The folder is held by the save of any new file in it, another book's
        // too, which is no conflict: that one is waited for a little (a save
        // holds it for the time it writes) before this one is called busy.
        for (int waited = 0; !exists && error != 0 && !locksUnavailable(error) && waited < 250; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            error = lockFile(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        }
        if (error != 0) {
            ::close(fd);
            fd = -1;
            return locksUnavailable(error) ? talReplaceLock::unavailable : talReplaceLock::busy;
        }
        struct stat locked;
        struct stat now;
        const bool found = ::stat(target.c_str(), &now) == 0;
        const bool same = exists ? found && ::fstat(fd, &locked) == 0 && locked.st_dev == now.st_dev
                                       && locked.st_ino == now.st_ino
                                 : found ? !S_ISREG(now.st_mode) : errno == ENOENT;
        if (same)
            return talReplaceLock::held;
        ::close(fd);
        fd = -1;
    }
    return talReplaceLock::busy;
}

// Whether the folder lies on a file system that other machines may write to
// as well, whose advisory locks may then not reach them (a network share: some
// keep each machine's locks to that machine): any but the local ones the
// kernel names. One that cannot be told is taken for shared.
bool onSharedFileSystem(const std::string& folder)
{
    struct statfs info;
    if (::statfs(folder.c_str(), &info) != 0)
        return true;
    static constexpr unsigned long kLocal[] = {
        0xEF53,       // ext2, ext3, ext4
        0x58465342,   // XFS
        0x9123683E,   // Btrfs
        0x01021994,   // tmpfs
        0x858458F6,   // ramfs
        0xF2F52010,   // F2FS
        0x2FC12FC1,   // ZFS
        0xCA451A4E,   // bcachefs
        0x3153464A,   // JFS
        0x52654973,   // ReiserFS
        0x3434,       // NILFS
        0x482B,       // HFS+
        0x4D44,       // FAT
        0x2011BAB0,   // exFAT
        0x7366746E,   // NTFS (ntfs3)
        0x5346544E,   // NTFS
        0x15013346,   // UDF
        0x794C7630,   // overlay
        0xF15F,       // eCryptfs
        0xE0F5E1E2,   // EROFS
    };
    const auto type = static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFul;
    return std::find(std::begin(kLocal), std::end(kLocal), type) == std::end(kLocal);
}

std::function<bool(const std::string&)>& sharedFolder()
{
    static std::function<bool(const std::string&)> shared = onSharedFileSystem;
    return shared;
}

std::function<void()>& beforeReplace()
{
    static std::function<void()> work;
    return work;
}

std::function<bool(const std::string&)>& folderSync()
{
    static std::function<bool(const std::string&)> sync = syncFolder;
    return sync;
}

}  // namespace

void talSetFolderSyncForTesting(std::function<bool(const std::string&)> sync)
{
    folderSync() = sync ? std::move(sync) : std::function<bool(const std::string&)>(syncFolder);
}

void talSetFileLockForTesting(std::function<int(int, int)> call)
{
    lockCall() = call ? std::move(call) : std::function<int(int, int)>(::flock);
}

void talSetSharedFolderForTesting(std::function<bool(const std::string&)> shared)
{
    sharedFolder() = shared ? std::move(shared) : std::function<bool(const std::string&)>(onSharedFileSystem);
}

void talSetBeforeReplaceForTesting(std::function<void()> work)
{
    beforeReplace() = std::move(work);
}

void talSetLockWatchClockForTesting(std::function<std::chrono::steady_clock::time_point()> clock)
{
    lockWatchClock() = clock ? std::move(clock) : [] { return std::chrono::steady_clock::now(); };
}

bool talFileChangedSince(const wxString& path, const talFileStamp& stamp)
{
    if (!stamp.known)
        return false;
    struct stat info;
    if (::stat(static_cast<const char*>(path.fn_str()), &info) != 0)
        return errno != ENOENT;
    if (!S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) != stamp.size
        || static_cast<std::int64_t>(info.st_mtim.tv_sec) != stamp.seconds
        || static_cast<long>(info.st_mtim.tv_nsec) != stamp.nanoseconds)
        return true;
    // Same size and time: the bytes tell (a time can be set back), read in pieces
    // (no room the size of the file). A file that cannot be read cannot be told the same.
    const int fd = ::open(static_cast<const char*>(path.fn_str()), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return true;
    std::vector<char> piece(std::size_t(1) << 20);
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, piece.data(), piece.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        crc = static_cast<std::uint32_t>(libdeflate_crc32(crc, piece.data(), static_cast<std::size_t>(n)));
        size += static_cast<std::uint64_t>(n);
    }
    ::close(fd);
    return !ok || size != stamp.size || crc != stamp.crc;
}

void talLogSaveOutOfMemory(const wxString& path)
{
    wxLogError(wxString::FromUTF8("Le document \"%s\" n'a pas été enregistré : la mémoire manque pour écrire son "
                                  "texte. Le fichier sur le disque est inchangé ; fermez d'autres programmes, puis "
                                  "enregistrez à nouveau."),
               path);
}

wxString talSystemReason(int error)
{
    return wxSysErrorMsgStr(static_cast<unsigned long>(error));
}

namespace {

// Writes a file's content into the descriptor, from its start, and gives the
// checksum of its bytes; false with errno set, or with errno 0 when it told the
// reason itself.
using Content = std::function<bool(int fd, std::uint32_t& crc)>;

bool writeFileAtomically(const wxString& path, const Content& content, talFileStamp* written,
                         const talReplaceCheck& mayReplace)
{
    if (!talMayWriteFileAt(path))
        return false;
    std::string target = nativePath(wxFileName(path).GetFullPath());
    int error = 0;
    if (!followLinks(target, error)) {
        logCannotWrite(path, error);
        return false;
    }
    const std::string folder = folderOf(target);
    const std::string stem = temporaryStem(folder, fileNameOf(target));
    const bool shared = sharedFolder()(folder);

    // Keep the target's permissions, group and extended attributes (its access
    // list); a new file gets the usual ones. A
    // document nobody may write to stays as it is.
    mode_t mode = 0;
    gid_t group = static_cast<gid_t>(-1);
    bool existing = false;
    struct stat info;
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        existing = true;
        if ((info.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
            wxLogError(wxString::FromUTF8("Le document \"%s\" est en lecture seule : il n'a pas été enregistré."),
                       path);
            return false;
        }
        mode = info.st_mode & 07777;
        group = info.st_gid;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // The new text goes whole into a file of its own beside the document, which
    // then takes the document's name at once: the document is never written over,
    // so a failed save (a full disk) leaves it whole, and its other hard links keep
    // the old version.
    std::string temporary;
    const int fd = makeTemporary(temporary, folder + "/." + stem + kSaveMark + "XXXXXX");
    if (fd < 0) {
        const int made = errno;
        // What the user must change is the folder's rights, not the book's.
        if (made == EACCES || made == EPERM || made == EROFS)
            wxLogError(wxString::FromUTF8("Le document \"%s\" n'a pas été enregistré : le dossier \"%s\" est en "
                                          "lecture seule (%s) ; un enregistrement y écrit la nouvelle version à côté "
                                          "de l'ancienne."),
                       path, wxString(folder.c_str(), wxConvFile), talSystemReason(made));
        else
            logCannotWrite(path, made);
        return false;
    }
    // The group as it was, where the user may give the file to it (a member of it);
    // elsewhere (refused) the file is the user's group's, as any file he makes.
    struct stat made;
    const bool madeKnown = ::fstat(fd, &made) == 0;
    if (group != static_cast<gid_t>(-1) && madeKnown && made.st_gid != group) {
        const bool given = ::fchown(fd, static_cast<uid_t>(-1), group) == 0;
        static_cast<void>(given);
    }

    // The book is held against every other save of it before its new text is
    // written, until it is replaced: a save paused or slow while it writes keeps
    // it, and the other is refused rather than lost.
    const auto logBusy = [&path] {
        wxLogError(wxString::FromUTF8("Le document \"%s\" n'a pas été enregistré : un autre programme ou une autre "
                                      "fenêtre l'enregistre au même moment."),
                   path);
    };
    talLockFound found;
    const auto logBusyElsewhere = [&path, &found] {
        wxLogError(wxString::FromUTF8("Le document \"%s\" n'a pas été enregistré : le poste « %s » l'enregistre au "
                                      "même moment, ou son enregistrement a été interrompu (il y a %ld s). Le verrou "
                                      "d'un enregistrement interrompu est levé au bout de %ld s : réessayez dans "
                                      "%ld s."),
                   path, shownMachineName(found.machine), found.age, kAbandonedLockSeconds,
                   std::max<long>(1, kAbandonedLockSeconds + 1 - found.age));
    };
    // A lock dated ahead of the folder's clock: its date, and the time left on
    // this program's watch of it.
    const auto logBusyAhead = [&path, &found] {
        const wxDateTime dated(found.date);
        const wxString holder = found.machine.empty()
                                    ? wxString::FromUTF8("un autre poste")
                                    : wxString::FromUTF8("le poste « ") + shownMachineName(found.machine)
                                          + wxString::FromUTF8(" »");
        wxLogError(wxString::FromUTF8("Le document \"%s\" n'a pas été enregistré : %s l'enregistre au même moment, ou "
                                      "son enregistrement a été interrompu. Son verrou est daté du %s à %s, plus tard "
                                      "que l'heure de ce dossier (l'horloge de ce poste-là avance) : il est levé une "
                                      "fois resté %ld s inchangé pendant que ce programme le surveille ; réessayez "
                                      "dans %ld s."),
                   path, holder, talShownDate(dated), dated.Format("%H:%M:%S"), kAbandonedLockSeconds,
                   std::max<long>(1, kAbandonedLockSeconds + 1 - found.watched));
    };
    int lock = -1;
    talSaveLockFile lockFile;
    bool byLockFile = false;
    bool refused = false;
    bool unsure = false;
    // The lock file beside the book; where it cannot be made, whether the save
    // is then made unsure of other saves.
    const auto takeLockFile = [&](bool unsureWithout) {
        // The file system's clock: the time of the file just made.
        switch (lockFile.take(folder, stem, fileNameOf(temporary), made.st_mtim, found)) {
        case talLockFile::held:
            byLockFile = true;
            break;
        case talLockFile::busy:
            refused = true;
            break;
        case talLockFile::failed:
            unsure = unsureWithout;
            break;
        }
    };
    switch (lockForReplace(target, folder, lock)) {
    case talReplaceLock::busy:
        refused = true;
        break;
    case talReplaceLock::held:
        // On a share, the lock may hold on this machine only: the lock file too.
        if (shared && madeKnown)
            takeLockFile(false);
        break;
    case talReplaceLock::unavailable:
        if (madeKnown)
            takeLockFile(true);
        break;
    }
    if (refused || !madeKnown) {
        error = madeKnown ? 0 : errno;
        ::unlink(temporary.c_str());
        ::close(fd);
        if (lock >= 0)
            ::close(lock);
        if (refused && !found.here && found.future)
            logBusyAhead();
        else if (refused && !found.here)
            logBusyElsewhere();
        else if (refused)
            logBusy();
        else
            logCannotWrite(path, error);
        return false;
    }
    // A save stalled after its last check long enough for another to take its
    // lock over: that other save removed its temporary file and was kept.
    const auto logTakenOver = [&path] {
        wxLogError(wxString::FromUTF8("Le document \"%s\" n'a pas été enregistré : cet enregistrement est resté en "
                                      "suspens plus de %ld s, et un autre enregistrement a été fait entre-temps. Le "
                                      "fichier sur le disque est celui de cet autre enregistrement ; enregistrez à "
                                      "nouveau pour le remplacer."),
                   path, kAbandonedLockSeconds);
    };

    struct stat writtenInfo;
    std::uint32_t crc = 0;
    bool ok = content(fd, crc) && ::fchmod(fd, mode) == 0;
    if (ok && existing)
        copyExtendedAttributes(target, fd);   // after the mode: an access list sets the group's rights
    // A colleague's save never locks the owner out of his book.
    if (ok && existing && info.st_uid != made.st_uid && !keepOwnersAccess(fd, info.st_uid, mode)) {
        const int reason = errno;
        lockFile.release();
        ::unlink(temporary.c_str());
        ::close(fd);
        if (lock >= 0)
            ::close(lock);
        wxLogError(wxString::FromUTF8("Le document \"%s\" n'a pas été enregistré : il appartient à un autre "
                                      "utilisateur, que le fichier enregistré ne pourrait plus garder pour "
                                      "propriétaire ni laisser l'ouvrir (%s). Demandez-lui de l'enregistrer, ou "
                                      "enregistrez-le sous un autre nom."),
                   path, talSystemReason(reason));
        return false;
    }
    ok = ok && ::fsync(fd) == 0 && ::fstat(fd, &writtenInfo) == 0;
    error = ok ? 0 : errno;

    if (ok) {
        // The check that the file is still the one the document knows, then that
        // the name still shows the file the check read (by its device and inode,
        // read by the name after it: a save elsewhere may rename its file there
        // meanwhile), the one this save holds.
        struct stat before;
        const bool wasThere = ::stat(target.c_str(), &before) == 0;
        refused = mayReplace && !mayReplace();
        if (!refused) {
            struct stat after;
            struct stat held;
            const bool isThere = ::stat(target.c_str(), &after) == 0;
            bool same = wasThere == isThere
                        && (!isThere || (after.st_dev == before.st_dev && after.st_ino == before.st_ino));
            // Held through the folder while the name shows no file (nothing, or a
            // folder the rename then refuses with its own reason); else through
            // the file the name still shows.
            if (same && lock >= 0 && ::fstat(lock, &held) == 0)
                same = S_ISDIR(held.st_mode) ? !isThere || !S_ISREG(after.st_mode)
                                             : isThere && S_ISREG(after.st_mode) && after.st_dev == held.st_dev
                                                   && after.st_ino == held.st_ino;
            if (byLockFile && !lockFile.stillHeld()) {
                refused = true;
                logTakenOver();
            } else if (isThere && !S_ISREG(after.st_mode) && !talMayWriteFileAt(path)) {
                refused = true;
            } else if (!same) {
                refused = true;
                logBusy();
            }
        }
        ok = !refused;
        if (const std::function<void()> work = beforeReplace(); ok && work)
            work();
        if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
            ok = false;
            error = errno;
            // Its temporary file gone with its lock: another save took them over.
            if (error == ENOENT && byLockFile && !lockFile.stillHeld()) {
                refused = true;
                logTakenOver();
            }
        }
    }
    lockFile.release();
    if (!ok)
        ::unlink(temporary.c_str());
    // Its text is synced: closing it now tells nothing more of it.
    ::close(fd);
    if (lock >= 0)
        ::close(lock);
    if (!ok) {
        if (!refused && error != 0)
            logCannotWrite(path, error);
        return false;
    }
    if (unsure)
        wxLogWarning(wxString::FromUTF8("Le document \"%s\" a été enregistré, mais son dossier ne permet aucun "
                                        "verrou : si un autre poste l'a enregistré au même moment, l'un des deux "
                                        "enregistrements a pu être perdu. Vérifiez son contenu."),
                     path);
    // A rename keeps the file's modification time: the stamp is that of the file now there.
    if (written != nullptr)
        *written = stampOf(writtenInfo, crc);
    // The file is replaced; a folder that cannot be synced only delays its name on disk.
    if (!folderSync()(folder))
        wxLogWarning(wxString::FromUTF8("Le document \"%s\" a été enregistré, mais le dossier n'a pas pu être "
                                        "synchronisé sur le disque : %s"),
                     path, talSystemReason(errno));
    removeStaleTemporaries(folder, stem, writtenInfo.st_mtim, shared);
    return true;
}

}  // namespace

bool talWriteFileAtomically(const wxString& path, const char* data, std::size_t size, talFileStamp* written,
                            const talReplaceCheck& mayReplace)
{
    return writeFileAtomically(
        path,
        [data, size](int fd, std::uint32_t& crc) {
            if (!writeAll(fd, data, size))
                return false;
            crc = static_cast<std::uint32_t>(libdeflate_crc32(0, data, size));
            return true;
        },
        written, mayReplace);
}

namespace {

void logCannotOpen(const wxString& path, const wxString& problem)
{
    wxLogError(wxString::FromUTF8("Le document \"%s\" n'a pas été ouvert : %s"), path, problem);
}

}  // namespace

bool talDecodeTalText(char* text, std::size_t size, talTextBuffer& xml)
{
    xml.clear();
    if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        text += 3;
        size -= 3;
    }
    return decodeBase64Text(text, size, xml) && xml.size() > 0;
}

bool talUnzipDocumentText(const char* zip, std::size_t size, talTextBuffer& xml, wxString& problem)
{
    xml.clear();
    problem.clear();
    switch (readMemberDirectly(zip, size, xml, problem)) {
    case talZipOutcome::Read:
        return true;
    case talZipOutcome::Refused:
        xml.clear();
        return false;
    case talZipOutcome::NotPlain:
        break;
    }
    std::string bytes;
    if (!readMemberWithToolkit(zip, size, bytes, problem))
        return false;
    copyInto(bytes, xml);
    if (!xml.isOk())
        problem = wxString::FromUTF8("la mémoire manque pour son texte.");
    return xml.isOk();
}

bool talReadTalText(const wxString& path, talTextBuffer& xml, talFileStamp* stamp)
{
    xml.clear();
    talTextBuffer text;
    wxString problem;
    if (!readWholeFile(path, text, problem, stamp)) {
        logCannotOpen(path, problem);
        return false;
    }
    bool ok = false;
    if (text.size() >= 2
        && (static_cast<unsigned char>(text.data()[0]) == 0xFF || static_cast<unsigned char>(text.data()[0]) == 0xFE)) {
        // A wide-character file: let the general reader find its encoding.
        std::string converted = getFileContent2(path).utf8_string();
        ok = talDecodeTalText(&converted[0], converted.size(), xml);
    } else {
        ok = talDecodeTalText(text.data(), text.size(), xml);
    }
    if (!ok)
        logCannotOpen(path, wxString::FromUTF8("son contenu n'est pas un texte Base64."));
    return ok;
}

bool talReadTalxText(const wxString& path, talTextBuffer& xml, std::size_t inflatedAlongsideFrom,
                     std::unique_ptr<talTalxInflation>& inflation, talFileStamp* stamp)
{
    xml.clear();
    inflation.reset();
    talTextBuffer zip;
    wxString problem;
    if (!readWholeFile(path, zip, problem, stamp)) {
        logCannotOpen(path, problem);
        return false;
    }
    PlainMember member;
    if (findPlainMember(zip.data(), zip.size(), member, problem) == talZipOutcome::Read && member.deflated
        && member.length >= inflatedAlongsideFrom && makeRoomForText(member, xml, problem)) {
        xml.setSize(member.length);
        inflation.reset(new talTalxInflation(std::move(zip), member.start, member.packed, member.crc, xml));
        return true;
    }
    if (!talUnzipDocumentText(zip.data(), zip.size(), xml, problem)) {
        logCannotOpen(path, problem);
        return false;
    }
    return true;
}

talTalxInflation::talTalxInflation(talTextBuffer zip, std::size_t start, std::size_t packed, std::uint32_t crc,
                                   talTextBuffer& xml)
    : m_zip(std::move(zip)), m_text(std::make_unique<talGrowingText>(xml.data(), xml.size()))
{
    talShareTheProcessHeap();
    try {
        m_thread = std::thread([this, start, packed, length = xml.size(), crc, out = xml.data()] {
            run(start, packed, length, crc, out);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the whole text is inflated here before it is read.
        run(start, packed, xml.size(), crc, xml.data());
    }
}

talTalxInflation::~talTalxInflation()
{
    finish();
}

bool talTalxInflation::finish()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_ok;
}

void talTalxInflation::giveUp()
{
    m_givenUp = true;
    finish();
}

// In pieces of a megabyte, each told to the growing text once its bytes are final,
// the heap's room made ready for the objects built from them.
void talTalxInflation::run(std::size_t start, std::size_t packed, std::size_t length, std::uint32_t crc,
                               char* out)
{
    z_stream stream{};
    bool ok = inflateInit2(&stream, -MAX_WBITS) == Z_OK;
    if (ok) {
        stream.next_in = reinterpret_cast<Bytef*>(m_zip.data() + start);
        std::size_t inLeft = packed;
        std::size_t written = 0;
        std::uint32_t sum = 0;
        constexpr std::size_t kPiece = std::size_t(1) << 20;
        talHeapRoom room;   // where the building thread's objects will go
        int status = Z_OK;
        while (status == Z_OK && written < length && !m_givenUp) {
            const std::size_t piece = std::min(kPiece, length - written);
            stream.next_out = reinterpret_cast<Bytef*>(out + written);
            stream.avail_out = static_cast<uInt>(piece);
            while (stream.avail_out > 0 && status == Z_OK) {
                const std::size_t in = std::min<std::size_t>(inLeft, std::size_t(1) << 30);
                stream.avail_in = static_cast<uInt>(in);
                status = inflate(&stream, Z_NO_FLUSH);
                inLeft -= in - stream.avail_in;
            }
            const std::size_t now = piece - stream.avail_out;
            sum = static_cast<std::uint32_t>(libdeflate_crc32(sum, out + written, now));
            written += now;
            if (now < piece)
                break;
            m_text->wrote(written);
            // The entries built from a text take a little more than the text: about as
            // much as inflated is made ready for them meanwhile. What packs far better
            // than a book (a text of blanks) builds next to nothing: the room made
            // ready follows the packed bytes too, so blanks cost their text alone.
            const std::size_t consumed = packed - inLeft;
            room.prepare(std::min(written, consumed * kBuiltPerPackedByte) / 8 * 7);
        }
        // The whole text and nothing more: the stream ends with its last byte.
        if (status == Z_OK && written == length && inLeft > 0) {
            char extra;
            stream.next_out = reinterpret_cast<Bytef*>(&extra);
            stream.avail_out = 1;
            stream.avail_in = static_cast<uInt>(std::min<std::size_t>(inLeft, std::size_t(1) << 30));
            status = inflate(&stream, Z_NO_FLUSH);
            if (stream.avail_out == 0)
                status = Z_DATA_ERROR;
        }
        ok = status == Z_STREAM_END && written == length && sum == crc;
        inflateEnd(&stream);
    }
    m_zip.clear();   // its room serves what is built meanwhile
    m_ok = ok;
    m_text->finish(ok);
}

bool talReadTalxText(const wxString& path, talTextBuffer& xml)
{
    std::unique_ptr<talTalxInflation> none;
    return talReadTalxText(path, xml, SIZE_MAX, none);
}

bool talWriteTalData(const char* xml, std::size_t size, const wxString& path, talFileStamp* written,
                     const talReplaceCheck& mayReplace)
{
    talTextBuffer base64(wxBase64EncodedSize(size));
    const std::size_t n =
        base64.isOk() ? wxBase64Encode(base64.data(), base64.capacity(), xml, size) : wxCONV_FAILED;
    if (n == wxCONV_FAILED) {
        logCannotWrite(path, ENOMEM);
        return false;
    }
    return talWriteFileAtomically(path, base64.data(), n, written, mayReplace);
}

namespace {

// What opening would refuse is not written: tells so.
bool refusesTextSize(std::uint64_t size, const wxString& path)
{
    if (size <= talLargestDocumentText)
        return false;
    wxLogError(wxString::FromUTF8("Le document \"%s\" n'a pas été enregistré : son texte dépasserait %llu Mo."),
               path, static_cast<unsigned long long>(talLargestDocumentText >> 20));
    return true;
}

}  // namespace

unsigned talWritingThreads()
{
    return std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
}

bool talWriteTalxData(const char* xml, std::size_t size, const wxString& path, talFileStamp* written,
                      const talReplaceCheck& mayReplace)
{
    if (refusesTextSize(size, path))
        return false;
    // The text cut into slices, deflated as a document's pieces are.
    static constexpr std::size_t kSlice = std::size_t(4) << 20;
    const std::size_t count = std::max<std::size_t>(1, (size + kSlice - 1) / kSlice);
    const auto slice = [xml, size](std::size_t i, talTextBuffer& out) {
        const std::size_t start = i * kSlice;
        const std::size_t length = std::min(kSlice, size - std::min(size, start));
        if (!out.reserve(length))
            return false;
        if (length > 0)
            std::memcpy(out.data(), xml + start, length);
        out.setSize(length);
        return true;
    };
    return talWriteTalxPieces(count, slice, talWritingThreads(), path, nullptr, written, mayReplace);
}

namespace {

// A piece of a text deflated on its own, and what the archive needs of its text.
struct PackedPiece {
    talTextBuffer bytes;
    std::size_t size = 0;
    std::uint32_t crc = 0;
};

}  // namespace

bool talWriteTalxPieces(std::size_t count, const talPieceWriter& write, unsigned threads, const wxString& path,
                        std::size_t* size, talFileStamp* written, const talReplaceCheck& mayReplace)
{
    if (count == 0)   // an empty text: one empty piece
        return talWriteTalxPieces(
            1, [](std::size_t, talTextBuffer& out) { out.setSize(0); return true; }, threads, path, size, written,
            mayReplace);
    std::vector<PackedPiece> pieces(count);
    std::vector<char> ready(count, 0);
    std::mutex readiness;
    std::condition_variable done;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    bool failed = false;   // a piece could not be made (under `readiness`)
    // Each thread takes the next piece not taken, writes and deflates it into
    // buffers of its own, and keeps the result in the piece's own place.
    auto work = [&] {
        bool ok = true;
        try {
            talPieceDeflater deflater;
            talTextBuffer text;
            ok = deflater.ok();
            for (std::size_t i = next++; ok && i < count && !stop; i = next++) {
                PackedPiece& piece = pieces[i];
                ok = write(i, text) && deflater.deflate(text.data(), text.size(), i + 1 == count, piece.bytes);
                if (ok) {
                    piece.size = text.size();
                    piece.crc = static_cast<std::uint32_t>(libdeflate_crc32(0, text.data(), text.size()));
                    const std::lock_guard<std::mutex> hold(readiness);
                    ready[i] = 1;
                }
                done.notify_all();
            }
        } catch (const std::bad_alloc&) {
            ok = false;
        }
        if (!ok) {
            stop = true;
            {
                const std::lock_guard<std::mutex> hold(readiness);
                failed = true;
            }
            done.notify_all();
        }
    };
    talShareTheProcessHeap();
    // The threads are joined whatever happens to the write.
    struct Helpers {
        std::atomic<bool>& stop;
        std::vector<std::thread> threads;
        ~Helpers()
        {
            stop = true;
            for (std::thread& thread : threads)
                thread.join();
        }
    } helpers{stop, {}};
    try {
        while (helpers.threads.size() < std::min<std::size_t>(std::max(threads, 1u), count))
            helpers.threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: those started do the work.
    }
    if (helpers.threads.empty())
        work();

    // The archive is written as its pieces come, in order: its header (filled
    // in at the end), the pieces, its directory.
    std::size_t length = 0;
    const auto content = [&](int fd, std::uint32_t& fileCrc) {
        char head[kZipHeader] = {};
        char tail[kZipTrailer];
        if (!writeAll(fd, head, sizeof head))
            return false;
        std::uint32_t restCrc = 0;
        std::uint64_t rest = 0;
        std::size_t packed = 0;
        std::uint32_t crc = 0;
        for (std::size_t i = 0; i < count; ++i) {
            {
                std::unique_lock<std::mutex> hold(readiness);
                done.wait(hold, [&] { return ready[i] != 0 || failed; });
                if (ready[i] == 0) {
                    talLogSaveOutOfMemory(path);
                    errno = 0;
                    return false;
                }
            }
            PackedPiece& piece = pieces[i];
            if (!writeAll(fd, piece.bytes.data(), piece.bytes.size()))
                return false;
            restCrc = static_cast<std::uint32_t>(libdeflate_crc32(restCrc, piece.bytes.data(), piece.bytes.size()));
            rest += piece.bytes.size();
            packed += piece.bytes.size();
            length += piece.size;
            crc = static_cast<std::uint32_t>(crc32_combine(crc, piece.crc, static_cast<z_off_t>(piece.size)));
            piece.bytes.clear();
        }
        if (refusesTextSize(length, path)) {
            errno = 0;
            return false;
        }
        if (!frameMember(head, tail, packed, crc, length)) {
            talLogSaveOutOfMemory(path);
            errno = 0;
            return false;
        }
        if (!writeAll(fd, tail, sizeof tail) || ::pwrite(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head))
            return false;
        restCrc = static_cast<std::uint32_t>(libdeflate_crc32(restCrc, tail, sizeof tail));
        rest += sizeof tail;
        fileCrc = static_cast<std::uint32_t>(
            crc32_combine(libdeflate_crc32(0, head, sizeof head), restCrc, static_cast<z_off_t>(rest)));
        return true;
    };
    const bool saved = writeFileAtomically(path, content, written, mayReplace);
    if (size != nullptr)
        *size = length;
    return saved;
}

bool talReadVersionNumber(bool present, const wxString& text, long& number)
{
    if (!present) {
        wxLogMessage("%s", "E354b Attribut number manquant sur une version");
        return false;
    }
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    bool digits = i < text.length();
    for (; i < text.length() && digits; ++i)
        digits = text[i] >= '0' && text[i] <= '9';
    if (!digits || !text.ToLong(&number, 10)) {
        wxLogMessage("%s", wxString::FromUTF8("E353 Impossible de lire le numéro de version ") + text);
        return false;
    }
    return true;
}
