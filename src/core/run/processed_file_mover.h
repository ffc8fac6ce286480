#pragma once
// Moving a converted input file into the processed folder: folder + "/" (unless it ends with one)
// + the file's name. A file of that name left there by an earlier run is replaced.
//
// Whatever fails on the way, the file ends up in exactly one place, whole: in the folder, or where
// it was. Across file systems it is copied to a temporary name in the folder, flushed to disk and
// renamed over the destination; only then is the original deleted.

#include <sys/types.h>

#include <compare>
#include <set>
#include <string>

namespace tessel {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

struct MoveResult {
    bool moved = false;
    std::string reason;   // why the file stayed, in the system's words
    FileIdentity placed;  // the file in the folder, once moved
};

// `keep`: files that must not be replaced (those this run has put into the folder already).
MoveResult MoveFileInto(const std::string& path, const std::string& folder, const std::set<FileIdentity>& keep = {});

// The destination path of MoveFileInto.
std::string ProcessedPath(const std::string& path, const std::string& folder);

}  // namespace tessel
