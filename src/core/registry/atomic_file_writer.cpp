/*
 * Writes new content by following links to the real target, writing a uniquely named temporary
 * file in the same folder, flushing it and renaming it over the target, then flushing the folder.
 * TempFile's destructor removes the temporary file on every early return until Keep is called
 * after the rename.
 */
#include "core/registry/atomic_file_writer.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/posix/unique_fd.h"

namespace tessel {
namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel's own limit (ELOOP)

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// Removes the temporary file unless it was renamed into place.
class TempFile {
public:
    explicit TempFile(std::string path) : path_(std::move(path)) {}
    ~TempFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    void Keep() { path_.clear(); }

private:
    std::string path_;
};

}  // namespace

std::optional<std::filesystem::path> FollowLinks(const std::filesystem::path& path) {
    std::filesystem::path at = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        // A path that cannot be looked at, or is no link, ends the walk as it stands; this is how
        // a dangling link yields the path it names.
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n < 0) return at;
        target.resize(static_cast<std::size_t>(n));
        const std::filesystem::path next(target);
        // A relative target is taken from the link's own folder: link /a/b/c naming ../d gives
        // /a/b/../d.
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return std::nullopt;
}

std::optional<std::string> ReplaceFileContent(const std::filesystem::path& path, std::string_view content) {
    const auto target = FollowLinks(path);
    if (!target) return ErrnoText(ELOOP);
    const auto folder = target->has_parent_path() ? target->parent_path() : std::filesystem::path(".");
    std::error_code ec;
    // Errors are ignored here; a folder that could not be made makes mkostemp fail below, with its
    // reason.
    std::filesystem::create_directories(folder, ec);

    mode_t mode = 0644;
    if (struct stat st{}; ::stat(target->c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return "not a regular file";
        mode = st.st_mode & 07777;
    }

    // The temporary file sits beside the target so the rename stays within one file system and
    // replaces the target in one step.
    std::string tempPath = (folder / (target->filename().string() + ".XXXXXX")).string();
    const UniqueFd fd(::mkostemp(tempPath.data(), O_CLOEXEC));
    if (!fd.Valid()) return ErrnoText(errno);
    TempFile temp(tempPath);
    // Set explicitly because mkostemp creates the file readable and writable by its owner only.
    if (::fchmod(fd.Get(), mode) != 0) return ErrnoText(errno);
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd.Get(), content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return ErrnoText(n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.Get()) != 0) return ErrnoText(errno);
    if (::rename(tempPath.c_str(), target->c_str()) != 0) return ErrnoText(errno);
    temp.Keep();
    // The rename itself reaches the disk with its folder.
    if (const UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); dir.Valid()) {
        ::fsync(dir.Get());
    }
    return std::nullopt;
}

}  // namespace tessel
