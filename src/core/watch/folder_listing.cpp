/*
 * Lists a folder's regular files in FolderOrderLess order, and stats only links and entries of
 * unknown type.
 */
#include "core/watch/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/text/ascii_text.h"

namespace tessel::watch {

bool FolderOrderLess(const std::string& a, const std::string& b) {
    const std::string la = LowerAscii(a);
    const std::string lb = LowerAscii(b);
    // "B" and "b" lower alike, so the raw bytes decide and "B" comes first.
    return la != lb ? la < lb : a < b;
}

FolderListing ListRegularFiles(const std::string& folder) {
    FolderListing listing;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) {
        listing.error = errno;
        return listing;
    }
    for (;;) {
        // readdir returns null both at the end and on an error; errno, cleared here, tells them
        // apart, and zero means the folder was read through.
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) {
            listing.error = errno;
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (entry->d_type != DT_REG && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) continue;
        if (entry->d_type != DT_REG) {
            struct stat st {};
            // Links are followed, so a dangling link or a link to a folder is skipped.
            if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        }
        listing.names.push_back(name);
    }
    std::sort(listing.names.begin(), listing.names.end(), FolderOrderLess);
    return listing;
}

}  // namespace tessel::watch
