#include "core/run/processed_file_mover.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/posix/unique_fd.h"

namespace tessel {
namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

FileIdentity IdentityOf(const struct stat& st) {
    return {st.st_dev, st.st_ino};
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Copies `from` (already open) into `out`; 0 or the errno of the failure.
int CopyBytes(int from, int out) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return w < 0 ? errno : EIO;
            done += w;
        }
    }
}

// The copy across file systems: a temporary file in the folder, flushed, renamed over the
// destination. Empty when it went well, else the reason; no temporary file is left behind.
std::string CopyInto(const std::string& path, const struct stat& source, const std::string& destination) {
    UniqueFd in(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.Get() < 0) return Reason(errno);
    struct stat opened {};
    if (::fstat(in.Get(), &opened) != 0) return Reason(errno);
    if (IdentityOf(opened) != IdentityOf(source) || !S_ISREG(opened.st_mode))
        return "the file changed while it was moved";

    const std::string folder = FolderOf(destination);
    const auto slash = destination.find_last_of('/');
    std::string temp = folder + "/." + destination.substr(slash + 1) + ".XXXXXX";
    UniqueFd out(::mkstemp(temp.data()));
    if (out.Get() < 0) return Reason(errno);
    int error = ::fchmod(out.Get(), source.st_mode & 07777) == 0 ? 0 : errno;
    if (error == 0) error = CopyBytes(in.Get(), out.Get());
    if (error == 0) {
        const timespec times[2] = {source.st_atim, source.st_mtim};
        ::futimens(out.Get(), times);  // the file's age is worth keeping, not worth failing for
        if (::fsync(out.Get()) != 0) error = errno;
    }
    if (::close(out.Release()) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), destination.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return Reason(error);
    }
    // The new name on disk before the original goes.
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) ::fsync(dir.Get());
    return {};
}

}  // namespace

std::string ProcessedPath(const std::string& path, const std::string& folder) {
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + (!folder.empty() && folder.back() == '/' ? "" : "/") + name;
}

MoveResult MoveFileInto(const std::string& path, const std::string& folder, const std::set<FileIdentity>& keep) {
    MoveResult result;
    struct stat source {};
    if (::lstat(path.c_str(), &source) != 0) {
        result.reason = Reason(errno);
        return result;
    }
    const bool link = S_ISLNK(source.st_mode);
    struct stat target {};
    if (link && ::stat(path.c_str(), &target) != 0) {
        result.reason = Reason(errno);  // a link loop, a link to nothing
        return result;
    }
    if (!S_ISREG(link ? target.st_mode : source.st_mode)) {
        result.reason = "not a regular file";
        return result;
    }

    const std::string destination = ProcessedPath(path, folder);
    if (struct stat there{}; ::lstat(destination.c_str(), &there) == 0) {
        if (IdentityOf(there) == IdentityOf(source)) {
            result.reason = destination + " is this same file";  // the folder is where the file is
            return result;
        }
        if (keep.count(IdentityOf(there)) != 0) {
            result.reason = destination + " was moved there by this run";
            return result;
        }
        if (S_ISDIR(there.st_mode)) {
            result.reason = destination + ": " + Reason(EISDIR);
            return result;
        }
    }

    if (::rename(path.c_str(), destination.c_str()) != 0) {
        const int error = errno;
        // A link is moved as a link; copying would put its target's bytes in its place.
        if (error != EXDEV || link) {
            result.reason = Reason(error);
            return result;
        }
        if (result.reason = CopyInto(path, source, destination); !result.reason.empty()) return result;
        if (::unlink(path.c_str()) != 0) {
            // Never in two places: the copy goes again.
            result.reason = "the original cannot be deleted: " + Reason(errno);
            ::unlink(destination.c_str());
            return result;
        }
    }
    struct stat placed {};
    if (::lstat(destination.c_str(), &placed) == 0) result.placed = IdentityOf(placed);
    result.moved = true;
    return result;
}

}  // namespace tessel
