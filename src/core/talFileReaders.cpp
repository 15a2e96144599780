#include "core/talFileReaders.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <new>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <wx/convauto.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include "core/talWindows1252.h"
#include "core/talXmlChars.h"

wxString getFileContent(const wxString& path)
{
    if (!wxFileName::FileExists(path))
        return wxString();
    wxFileInputStream stream(path);
    if (!stream.IsOk()) {
        wxLogError("%s", "Impossible de lire le fichier: " + path);
        return wxString();
    }
    wxMemoryOutputStream bytes;
    stream.Read(bytes);
    const size_t size = bytes.GetSize();
    wxString text;
    if (size > 0) {
        const wxStreamBuffer* buffer = bytes.GetOutputStreamBuffer();
        text = wxString::FromUTF8(static_cast<const char*>(buffer->GetBufferStart()), size);
    }
    return text.Trim(true).Trim(false);
}

wxString getFileContent2(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    if (!file.IsOpened() || !file.ReadAll(&text, wxConvAuto()))
        return wxString();
    return text;
}

std::vector<wxString> talSplitLines(const wxString& text)
{
    std::vector<wxString> lines;
    if (text.empty())
        return lines;
    const wchar_t* const chars = text.wc_str();
    const std::size_t length = text.length();
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < length; ++i)
        breaks += chars[i] == '\n' || chars[i] == '\r';
    lines.reserve(breaks + 1);
    std::size_t start = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (chars[i] != '\r' && chars[i] != '\n')
            continue;
        lines.emplace_back(chars + start, i - start);
        if (chars[i] == '\r' && i + 1 < length && chars[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines.emplace_back(chars + start, length - start);
    return lines;
}

namespace {

// The lines a text's bytes from `from` to `to` end: a line feed, a carriage
// return and line feed, or a lone carriage return (the reading's own line ends).
std::size_t lineEndsIn(const unsigned char* bytes, std::size_t from, std::size_t to, std::size_t size)
{
    std::size_t ends = 0;
    for (std::size_t i = from; i < to; ++i)
        ends += bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= size || bytes[i + 1] != '\n'));
    return ends;
}

// The length of the well-formed UTF-8 character (no overlong form, no surrogate,
// nothing past U+10FFFF) that starts at i, with its code; 0 when none starts there.
std::size_t utf8Character(const unsigned char* bytes, std::size_t i, std::size_t size, unsigned long& code)
{
    const unsigned char lead = bytes[i];
    std::size_t length = 0;
    unsigned long least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (i + length > size)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((bytes[i + k] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (bytes[i + k] & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// UTF-8 decoded into text, a byte that is not UTF-8 read as Windows-1252 and its
// line (from 1) noted. True when the bytes held a UTF-8 character of more than one byte.
bool decodeUtf8(const unsigned char* bytes, std::size_t size, wxString& text, std::vector<std::size_t>& invalidLines)
{
    // Written straight into the text's own buffer: a large file is not copied again.
    wxStringBufferLength buffer(text, size);
    wxChar* const out = buffer;
    std::size_t written = 0;
    bool wide = false;
    // Lines are counted only up to an invalid byte, and only when there is one.
    std::size_t counted = 0;
    std::size_t line = 1;
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out[written++] = static_cast<wxChar>(lead);
            ++i;
            continue;
        }
        unsigned long code = 0;
        if (const std::size_t length = utf8Character(bytes, i, size, code)) {
            out[written++] = static_cast<wxChar>(code);
            wide = true;
            i += length;
            continue;
        }
        line += lineEndsIn(bytes, counted, i, size);
        counted = i;
        if (invalidLines.empty() || invalidLines.back() != line)
            invalidLines.push_back(line);
        out[written++] = talWindows1252Char(lead);
        ++i;
    }
    buffer.SetLength(written);
    return wide;
}

}   // namespace

wxString talDecodeImportText(const char* bytes, std::size_t size, std::vector<std::size_t>* invalidLines)
{
    if (invalidLines != nullptr)
        invalidLines->clear();
    if (size == 0)
        return wxString();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes);
    const bool utf8Mark = size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
    const bool otherMark = size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF)
                                         || (size >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 0xFE
                                             && data[3] == 0xFF));
    wxString text;
    // A UTF-16 or UTF-32 mark: the toolkit's converter.
    if (otherMark)
        text = wxString(bytes, wxConvAuto(), size);
    // UTF-16 without its mark (some programs write it so): a text of Latin letters
    // has every other byte zero, which no UTF-8 or Windows-1252 text has.
    if (!otherMark && !utf8Mark && size >= 2 && size % 2 == 0) {
        std::size_t zeros[2] = {0, 0};
        const std::size_t looked = std::min<std::size_t>(size, 4096);
        for (std::size_t i = 0; i < looked; ++i)
            zeros[i % 2] += data[i] == 0 ? 1 : 0;
        const std::size_t pairs = looked / 2;
        if (zeros[1] * 2 >= pairs && zeros[0] == 0)
            text = wxString(bytes, wxMBConvUTF16LE(), size);
        else if (zeros[0] * 2 >= pairs && zeros[1] == 0)
            text = wxString(bytes, wxMBConvUTF16BE(), size);
    }
    if (text.empty()) {
        // The usual file, UTF-8 with or without its mark. A file without a UTF-8
        // character was written on Windows ("€" and "œ" are bytes 0x80 and 0x9C
        // there): each of its bytes is the Windows-1252 character, and nothing is
        // told. In a UTF-8 file a byte out of place is read the same way, which
        // keeps a "é" typed in the other encoding, and its line is told.
        const std::size_t mark = utf8Mark ? 3 : 0;
        std::vector<std::size_t> lines;
        const bool utf8 = decodeUtf8(data + mark, size - mark, text, lines) || utf8Mark;
        if (utf8 && invalidLines != nullptr)
            invalidLines->swap(lines);
    }
    talMakeXmlSafe(text);
    return text;
}

namespace {

std::uint64_t& machineMemoryForTesting()
{
    static std::uint64_t bytes = 0;
    return bytes;
}

wxString notRegular(const struct stat& info)
{
    return S_ISDIR(info.st_mode) ? wxString::FromUTF8("c'est un dossier, pas un fichier.")
                                 : wxString::FromUTF8("ce n'est pas un fichier ordinaire (un tube ou un "
                                                      "périphérique, par exemple).");
}

// talOpenRegularFile, telling apart a file that is no regular file.
int openRegularFile(const wxString& path, std::uint64_t& size, wxString& problem, bool& irregular)
{
    size = 0;
    irregular = false;
    const std::string name(static_cast<const char*>(path.fn_str()));
    struct stat info;
    int fd = -1;
    bool known = ::stat(name.c_str(), &info) == 0;
    if (known && S_ISREG(info.st_mode)) {
        // Without waiting all the same: the name may have changed hands meanwhile.
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        known = fd >= 0 && ::fstat(fd, &info) == 0;
    }
    if (!known) {
        problem = wxSysErrorMsgStr(static_cast<unsigned long>(errno));
    } else if (!S_ISREG(info.st_mode)) {
        irregular = true;
        problem = notRegular(info);
    } else {
        size = static_cast<std::uint64_t>(info.st_size);
        return fd;
    }
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// The whole content of the descriptor, size bytes long; false when it could not be read.
bool readAll(int fd, std::uint64_t size, std::string& bytes)
{
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, &bytes[done], bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return true;
}

}   // namespace

namespace {

// The smaller of two sizes where 0 is "no limit".
std::uint64_t smaller(std::uint64_t a, std::uint64_t b)
{
    return a == 0 ? b : b == 0 ? a : std::min(a, b);
}

// What is left under a limit (0: none) holding `used`; at least a byte, so a
// limit already reached still limits.
std::uint64_t roomUnder(std::uint64_t limit, std::uint64_t used)
{
    return limit == 0 ? 0 : used >= limit ? 1 : limit - used;
}

// A limit set on the process (setrlimit), 0 when none.
std::uint64_t processLimit(int resource)
{
    struct rlimit limit;
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 0;
    return static_cast<std::uint64_t>(limit.rlim_cur);
}

// A "Name:   1234 kB" figure of a /proc file, in bytes; 0 when missing.
std::uint64_t procFigure(const char* file, const std::string& name)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, name.size(), name) == 0)
            return std::strtoull(line.c_str() + name.size(), nullptr, 10) * 1024;
    return 0;
}

// A number a cgroup file holds, 0 for "max" or none.
std::uint64_t cgroupFigure(const std::string& file)
{
    std::ifstream in(file);
    std::string word;
    if (!(in >> word) || word == "max")
        return 0;
    return std::strtoull(word.c_str(), nullptr, 10);
}

// The memory limit of the process's control group (cgroup v2 memory.max, the
// smallest along its path) and what the group holding it uses; 0 when none.
void groupMemory(std::uint64_t& limit, std::uint64_t& room)
{
    limit = 0;
    room = 0;
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 3, "0::") != 0)
            continue;
        std::string group = line.substr(3);
        for (;;) {
            const std::string folder = "/sys/fs/cgroup" + (group == "/" ? std::string() : group);
            const std::uint64_t max = cgroupFigure(folder + "/memory.max");
            if (max != 0) {
                limit = smaller(limit, max);
                room = smaller(room, roomUnder(max, cgroupFigure(folder + "/memory.current")));
            }
            const std::size_t slash = group.rfind('/');
            if (group == "/" || slash == std::string::npos)
                break;
            group = slash == 0 ? "/" : group.substr(0, slash);
        }
    }
}

}   // namespace

std::uint64_t talMachineMemory()
{
    if (machineMemoryForTesting() != 0)
        return machineMemoryForTesting();
    struct sysinfo info;
    std::uint64_t memory = 0;
    if (::sysinfo(&info) == 0)
        memory = (static_cast<std::uint64_t>(info.totalram) + info.totalswap) * info.mem_unit;
    std::uint64_t group = 0;
    std::uint64_t groupRoom = 0;
    groupMemory(group, groupRoom);
    return smaller(smaller(memory, group), smaller(processLimit(RLIMIT_AS), processLimit(RLIMIT_DATA)));
}

std::uint64_t talAvailableMemory()
{
    if (machineMemoryForTesting() != 0)
        return machineMemoryForTesting();
    const std::uint64_t free =
        procFigure("/proc/meminfo", "MemAvailable:") + procFigure("/proc/meminfo", "SwapFree:");
    std::uint64_t group = 0;
    std::uint64_t groupRoom = 0;
    groupMemory(group, groupRoom);
    const std::uint64_t address = roomUnder(processLimit(RLIMIT_AS), procFigure("/proc/self/status", "VmSize:"));
    const std::uint64_t data = roomUnder(processLimit(RLIMIT_DATA), procFigure("/proc/self/status", "VmData:"));
    return smaller(smaller(free, groupRoom), smaller(address, data));
}

void talSetMachineMemoryForTesting(std::uint64_t bytes)
{
    machineMemoryForTesting() = bytes;
}

int talOpenRegularFile(const wxString& path, std::uint64_t& size, wxString& problem)
{
    bool irregular = false;
    return openRegularFile(path, size, problem, irregular);
}

bool talMayWriteFileAt(const wxString& path)
{
    struct stat info;
    // Nothing there, or a folder: the writer is refused with its own reason.
    if (::stat(static_cast<const char*>(path.fn_str()), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))
        return true;
    wxLogError(wxString::FromUTF8("Impossible d'écrire dans le fichier \"%s\" : %s"), path, notRegular(info));
    return false;
}

talImportFileRead talReadImportFile(const wxString& path, wxString& text, talImportFileNotes* notes)
{
    text.clear();
    talImportFileNotes found;
    auto refuse = [&](const wxString& why) {
        found.refusal = wxString::FromUTF8("Le fichier « ") + path + wxString::FromUTF8(" » n'a pas été importé : ")
                        + why;
        if (notes != nullptr)
            *notes = std::move(found);
        return talImportFileRead::refused;
    };
    std::uint64_t size = 0;
    wxString problem;
    bool irregular = false;
    const int fd = openRegularFile(path, size, problem, irregular);
    if (fd < 0)
        return irregular ? refuse(problem) : talImportFileRead::cannotOpen;
    // Refused before its text takes the memory the program needs: the reading
    // would end it.
    const std::uint64_t memory = talAvailableMemory();
    const wxString tooLarge =
        wxString::Format(wxString::FromUTF8("il fait %llu Mo, et son importation demanderait plus que la mémoire dont "
                                            "le programme dispose (%llu Mo)."),
                         static_cast<unsigned long long>(size >> 20), static_cast<unsigned long long>(memory >> 20));
    if (memory != 0 && size > memory / talImportTextCost) {
        ::close(fd);
        return refuse(tooLarge);
    }
    bool read = false;
    bool held = true;
    try {
        std::string bytes;
        read = readAll(fd, size, bytes);
        if (read) {
            wxString decoded = talDecodeImportText(bytes.data(), bytes.size(), &found.invalidLines);
            text.swap(decoded);
        }
    } catch (const std::bad_alloc&) {
        // The memory ran out all the same (other programs hold it).
        text.clear();
        found.invalidLines.clear();
        held = false;
    }
    ::close(fd);
    if (!held)
        return refuse(tooLarge);
    if (!read)
        return talImportFileRead::unreadable;
    if (notes != nullptr)
        *notes = std::move(found);
    return talImportFileRead::ok;
}

wxString talInvalidBytesNotice(const wxString& path, const std::vector<std::size_t>& lines)
{
    if (lines.empty())
        return wxString();
    // The first lines are named: enough to find the others from them.
    constexpr std::size_t kNamed = 20;
    wxString list;
    for (std::size_t i = 0; i < lines.size() && i < kNamed; ++i)
        list << (i == 0 ? "" : ", ") << lines[i];
    if (lines.size() > kNamed)
        list << wxString::Format(wxString::FromUTF8(" et %zu autre(s)"), lines.size() - kNamed);
    return wxString::Format(wxString::FromUTF8("Le fichier « %s » est en UTF-8, mais %zu ligne(s) contenaient des "
                                               "octets qui ne sont pas de l'UTF-8 (lignes %s) : ces octets ont été "
                                               "lus comme des caractères Windows-1252. Vérifiez les textes de ces "
                                               "lignes."),
                            path, lines.size(), list);
}
