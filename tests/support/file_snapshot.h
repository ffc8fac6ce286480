#pragma once
// Everything under a path as text (kinds, modes, inodes, link targets, contents), to show that
// nothing there was changed, replaced or lost.

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace tessel::test {

inline std::string Snapshot(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "missing";
    std::string text = std::to_string(st.st_mode) + ":";
    if (S_ISLNK(st.st_mode)) return text + std::filesystem::read_symlink(path).string();
    if (S_ISREG(st.st_mode)) return text + std::to_string(st.st_ino) + ":" + ReadFile(path);
    if (S_ISDIR(st.st_mode)) {
        ::chmod(path.c_str(), st.st_mode | S_IRWXU);
        for (const auto& entry : std::filesystem::directory_iterator(path)) text += "[" + Snapshot(entry.path()) + "]";
        ::chmod(path.c_str(), st.st_mode);
    }
    return text;
}

}  // namespace tessel::test
