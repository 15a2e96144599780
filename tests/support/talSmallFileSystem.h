// A small file system of its own (tmpfs), to see what a full disk gives.
#pragma once

#include <cerrno>
#include <string>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <wx/string.h>

// A small file system of its own (tmpfs) mounted on a folder for the test, and
// unmounted after; none where the test may not mount one.
class talSmallFileSystem {
public:
    talSmallFileSystem(const wxString& folder, std::size_t bytes) : m_folder(folder.utf8_string())
    {
        if (::mkdir(m_folder.c_str(), 0755) != 0)
            return;
        const std::string options = "size=" + std::to_string(bytes);
        m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        m_error = m_mounted ? 0 : errno;
    }
    ~talSmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    int error() const { return m_error; }
    std::size_t freeBytes() const
    {
        struct statvfs info;
        return ::statvfs(m_folder.c_str(), &info) == 0 ? info.f_bavail * info.f_frsize : 0;
    }

private:
    std::string m_folder;
    bool m_mounted = false;
    int m_error = 0;
};
