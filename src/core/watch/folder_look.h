#pragma once
// Whether a watched folder is there: a folder at its path, and, for one that was a mount point,
// still a mount point (an unmounted share leaves its empty mount point folder behind, which is
// not the folder that was watched).

#include <sys/types.h>

#include <string>

namespace tessel::watch {

struct FolderLook {
    bool present = false;
    std::string reason;  // why it is not: "No such file or directory", "unmounted", "not a folder"
    dev_t device = 0;
    ino_t inode = 0;
    bool mountPoint = false;  // on another file system than the folder that holds it
};

// `wasMountPoint`: the folder was a mount point when it was last there.
FolderLook LookAtFolder(const std::string& path, bool wasMountPoint);

}  // namespace tessel::watch
