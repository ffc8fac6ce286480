/*
 * Stages an export in a fresh folder that mkdtemp makes next to the target, so the final rename
 * stays within one file system. Prepare checks the target and creates that folder, the writer
 * fills WorkPath(), and Commit syncs the file and renames it onto the target. The destructor then
 * removes the folder and anything left in it, whether or not Commit ran or succeeded.
 */
#include "core/export/output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "core/posix/unique_fd.h"

namespace tessel::exports {

OutputFile::OutputFile(std::filesystem::path target, std::filesystem::path folder, bool replace)
    : target_(std::move(target)), folder_(std::move(folder)), replace_(replace) {
    work_ = folder_ / target_.filename();
}

// The moved-from object is left with an empty folder, so its destructor removes nothing.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : target_(std::move(other.target_)),
      folder_(std::exchange(other.folder_, {})),
      work_(std::move(other.work_)),
      replace_(other.replace_) {}

OutputFile::~OutputFile() {
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

OutputFile::Prepared OutputFile::Prepare(const std::filesystem::path& target, bool replace) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link at the target, even a dangling one, counts
    // as existing.
    if (!replace && ::lstat(target.c_str(), &st) == 0) return {std::nullopt, true, target.string() + " already exists"};
    // A target such as "out/" has no file name.
    if (target.filename().empty()) return {std::nullopt, false, target.string() + ": not a file name"};
    const std::filesystem::path parent = target.has_parent_path() ? target.parent_path() : ".";
    // For "maps/run.gpx" the folder is "maps/.run.gpx.tessel-XXXXXX"; mkdtemp replaces the six X.
    std::string pattern = (parent / ("." + target.filename().string() + ".tessel-XXXXXX")).string();
    // mkdtemp rewrites the name in place, so it needs a writable, zero-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        return {std::nullopt, false, target.string() + ": " + std::strerror(errno)};
    }
    return {OutputFile(target, name.data(), replace), false, {}};
}

std::optional<std::string> OutputFile::Commit() {
    // On the disk before it takes the output's name: a write error can show only now.
    const UniqueFd written(::open(work_.c_str(), O_RDONLY | O_CLOEXEC));
    if (!written.Valid() || ::fsync(written.Get()) != 0) return target_.string() + ": " + std::strerror(errno);
    // Without --force a file that appeared meanwhile stays as it is.
    const unsigned flags = replace_ ? 0 : RENAME_NOREPLACE;
    // With replace_ set, the rename replaces an existing target in one step.
    if (::renameat2(AT_FDCWD, work_.c_str(), AT_FDCWD, target_.c_str(), flags) != 0) {
        if (errno == EEXIST) return target_.string() + " already exists";
        return target_.string() + ": " + std::strerror(errno);
    }
    return std::nullopt;
}

}  // namespace tessel::exports
