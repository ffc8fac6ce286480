/*
 * Reports whether a folder is at its path, with its device and inode; a former mount point that is
 * no longer one counts as absent.
 */
#include "core/watch/folder_look.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace tessel::watch {

FolderLook LookAtFolder(const std::string& path, bool wasMountPoint) {
    FolderLook look;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        look.reason = std::strerror(errno);
        return look;
    }
    if (!S_ISDIR(st.st_mode)) {
        look.reason = "not a folder";
        return look;
    }
    struct stat parent {};
    const std::string up = path + "/..";
    // A parent on another device makes the folder a mount point; a parent that cannot be statted
    // makes it none.
    look.mountPoint = ::stat(up.c_str(), &parent) == 0 && parent.st_dev != st.st_dev;
    if (wasMountPoint && !look.mountPoint) {
        look.reason = "unmounted";
        return look;
    }
    look.present = true;
    look.device = st.st_dev;
    look.inode = st.st_ino;
    return look;
}

}  // namespace tessel::watch
