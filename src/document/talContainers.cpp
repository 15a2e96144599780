#include "document/talContainers.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/base64.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "core/talFileReaders.h"
#include "core/talTranslate.h"

namespace {

const char kMember[] = "mirel.xml";

void logCannotWrite(const wxString& path)
{
    wxLogError(wxString::FromUTF8("Impossible d'écrire dans le fichier \"%s\"."), path);
}

void logNeitherContainer(const wxString& path)
{
    wxLogError(wxString::FromUTF8("E3745 Le document \"%s\" n'a pas été écrit : son nom doit se terminer par "
                                  "tal ou talx."),
               path);
}

bool readWholeFile(const wxString& path, std::string& bytes)
{
    bytes.clear();
    FILE* file = std::fopen(static_cast<const char*>(path.fn_str()), "rb");
    if (file == nullptr)
        return false;
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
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

// Strict Base64 of the bytes; false when a single character is out of place.
bool decodeStrictBase64(const char* text, std::size_t length, std::string& bytes)
{
    bytes.assign(wxBase64DecodedSize(length), '\0');
    const std::size_t n = wxBase64Decode(&bytes[0], bytes.size(), text, length, wxBase64DecodeMode_Strict);
    if (n == wxCONV_FAILED) {
        bytes.clear();
        return false;
    }
    bytes.resize(n);
    return true;
}

}  // namespace

talContainerKind talContainerKindOf(const wxString& path)
{
    if (path.EndsWith("talx"))
        return talContainerKind::Talx;
    if (path.EndsWith("tal"))
        return talContainerKind::Tal;
    return talContainerKind::None;
}

bool talWriteFileAtomically(const wxString& path, const char* data, std::size_t size)
{
    const wxFileName name(path);
    const std::string target(static_cast<const char*>(name.GetFullPath().fn_str()));
    wxString folderText = name.GetPath();
    if (folderText.empty())
        folderText = ".";
    const std::string folder(static_cast<const char*>(folderText.fn_str()));
    std::string temporary = folder + "/." + static_cast<const char*>(name.GetFullName().fn_str()) + ".XXXXXX";

    // Keep the target's permissions; a new file gets the usual ones.
    mode_t mode = 0;
    struct stat info;
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        mode = info.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    const int fd = ::mkstemp(&temporary[0]);
    if (fd < 0) {
        logCannotWrite(path);
        return false;
    }
    bool ok = writeAll(fd, data, size) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0)
        ok = false;
    if (!ok) {
        ::unlink(temporary.c_str());
        logCannotWrite(path);
        return false;
    }
    if (!syncFolder(folder)) {
        logCannotWrite(path);
        return false;
    }
    return true;
}

bool talReadTalBytes(const wxString& path, std::string& xml)
{
    xml.clear();
    std::string text;
    if (!readWholeFile(path, text))
        return false;
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text.erase(0, 3);
    } else if (text.size() >= 2 && (static_cast<unsigned char>(text[0]) == 0xFF || static_cast<unsigned char>(text[0]) == 0xFE)) {
        // A wide-character file: let the general reader find its encoding.
        text = getFileContent2(path).utf8_string();
    }
    if (!decodeStrictBase64(text.data(), text.size(), xml))
        return false;
    return !xml.empty();
}

bool talReadTalxBytes(const wxString& path, std::string& xml)
{
    xml.clear();
    wxFFileInputStream file(path);
    if (!file.IsOk())
        return false;
    wxZipInputStream zip(file, wxConvUTF8);
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) {
        if (entry->GetName().Lower() != kMember)
            continue;
        if (entry->GetSize() > 0)
            xml.reserve(static_cast<std::size_t>(entry->GetSize()));
        std::unique_ptr<char[]> buffer(new char[1 << 20]);
        while (zip.CanRead()) {
            zip.Read(buffer.get(), 1 << 20);
            xml.append(buffer.get(), zip.LastRead());
            if (zip.LastRead() == 0)
                break;
        }
        if (zip.GetLastError() != wxSTREAM_NO_ERROR && zip.GetLastError() != wxSTREAM_EOF) {
            xml.clear();
            return false;
        }
        return true;
    }
    return false;
}

bool talWriteTalBytes(const std::string& xml, const wxString& path)
{
    std::string base64(wxBase64EncodedSize(xml.size()), '\0');
    const std::size_t n = wxBase64Encode(&base64[0], base64.size(), xml.data(), xml.size());
    if (n == wxCONV_FAILED) {
        logCannotWrite(path);
        return false;
    }
    base64.resize(n);
    return talWriteFileAtomically(path, base64.data(), base64.size());
}

bool talWriteTalxBytes(const std::string& xml, const wxString& path)
{
    wxMemoryOutputStream memory;
    bool ok = true;
    {
        wxZipOutputStream zip(memory, -1, wxConvUTF8);
        ok = zip.PutNextEntry(new wxZipEntry(kMember, wxDateTime::Now()));
        if (ok && !xml.empty())
            ok = zip.Write(xml.data(), xml.size()).IsOk();
        ok = zip.Close() && ok;
    }
    if (!ok) {
        wxLogError("%s", "Cannot save " + talXTranslate(path));
        return false;
    }
    const wxStreamBuffer* buffer = memory.GetOutputStreamBuffer();
    return talWriteFileAtomically(path, static_cast<const char*>(buffer->GetBufferStart()),
                                  static_cast<std::size_t>(memory.GetLength()));
}

wxString xmlToTal(const wxString& xml)
{
    const std::string bytes = xml.utf8_string();
    return wxBase64Encode(bytes.data(), bytes.size());
}

wxString talToXml(const wxString& path)
{
    std::string bytes;
    if (!talReadTalBytes(path, bytes))
        return wxString();
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

bool createTalFileFromBase64(const wxString& base64, const wxString& path)
{
    const std::string bytes = base64.ToAscii().data();
    return talWriteFileAtomically(path, bytes.data(), bytes.size());
}

bool createTalFileFromXml(const wxString& xml, const wxString& path)
{
    return talWriteTalBytes(xml.utf8_string(), path);
}

bool createTalxZipFile(const wxString& xml, const wxString& path)
{
    return talWriteTalxBytes(xml.utf8_string(), path);
}

bool createDocFromXml(const wxString& sourcePath, const wxString& targetPath)
{
    switch (talContainerKindOf(targetPath)) {
    case talContainerKind::Talx:
        return createTalxZipFile(getFileContent(sourcePath), targetPath);
    case talContainerKind::Tal:
        return createTalFileFromXml(getFileContent(sourcePath), targetPath);
    case talContainerKind::None:
        break;
    }
    logNeitherContainer(targetPath);
    return false;
}

bool createDocFromTal(const wxString& sourcePath, const wxString& targetPath)
{
    switch (talContainerKindOf(targetPath)) {
    case talContainerKind::Talx:
        return createTalxZipFile(talToXml(sourcePath), targetPath);
    case talContainerKind::Tal: {
        std::string text;
        readWholeFile(sourcePath, text);
        return talWriteFileAtomically(targetPath, text.data(), text.size());
    }
    case talContainerKind::None:
        break;
    }
    logNeitherContainer(targetPath);
    return false;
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

wxXmlNode* getLastVersionNode(wxXmlNode* article)
{
    if (article == nullptr || article->GetType() != wxXML_ELEMENT_NODE || article->GetName() != "article")
        return nullptr;
    wxXmlNode* kept = nullptr;
    long best = 0;
    for (wxXmlNode* child = article->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != "version")
            continue;
        wxString text;
        const bool present = child->GetAttribute("number", &text);
        long number = 0;
        if (talReadVersionNumber(present, text, number) && number > best) {
            best = number;
            kept = child;
        }
    }
    return kept;
}
