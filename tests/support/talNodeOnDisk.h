// Names that show no regular file, made for a test in its own folder: a named
// pipe, and a character device with the numbers of the null device (made only
// where the test may make devices: the superuser; whatever a faulty write puts
// into it is lost, and nothing of the machine is touched). What a node is, to
// see that it is still the same one after the code under test went near it.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <wx/string.h>

enum class talNodeKind { pipe, device };

inline const char* talNodeKindName(talNodeKind kind)
{
    return kind == talNodeKind::pipe ? "named pipe" : "character device";
}

// Makes the node at the path; false where it may not be made (a device without
// the right to make one).
inline bool talMakeNode(const wxString& path, talNodeKind kind)
{
    const std::string name = path.utf8_string();
    return kind == talNodeKind::pipe ? ::mkfifo(name.c_str(), 0644) == 0
                                     : ::mknod(name.c_str(), S_IFCHR | 0644, ::makedev(1, 3)) == 0;
}

// What the name shows, a link not followed: its kind, its inode and the device it stands for.
struct talNodeIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    dev_t stands = 0;
    bool operator==(const talNodeIdentity& other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode && mode == other.mode
               && stands == other.stands;
    }
};

inline talNodeIdentity talIdentityOf(const wxString& path)
{
    talNodeIdentity identity;
    struct stat info;
    if (::lstat(path.utf8_string().c_str(), &info) != 0)
        return identity;
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.mode = info.st_mode;
    identity.stands = info.st_rdev;
    return identity;
}

// Runs the case once on a named pipe and once on a character device made at the
// path, given the node's kind and what it was before the case (a kind that
// cannot be made here is said and left out); the node is removed after each.
inline void talForEachNode(const wxString& path,
                           const std::function<void(talNodeKind, const talNodeIdentity& before)>& run)
{
    for (const talNodeKind kind : {talNodeKind::pipe, talNodeKind::device}) {
        if (!talMakeNode(path, kind)) {
            std::printf("A %s cannot be made here: not tried.\n", talNodeKindName(kind));
            continue;
        }
        run(kind, talIdentityOf(path));
        ::unlink(path.utf8_string().c_str());
    }
}
