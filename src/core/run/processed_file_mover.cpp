#include "core/run/processed_file_mover.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace tessel {
namespace {

// Copies the bytes and flushes them to disk; the destination is replaced.
bool CopyFile(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            if (ok) done += w;
        }
        if (!ok) break;
    }
    ok = ::fsync(out) == 0 && ok;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    return ok;
}

}  // namespace

std::string ProcessedPath(const std::string& path, const std::string& folder) {
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + (!folder.empty() && folder.back() == '/' ? "" : "/") + name;
}

bool MoveFileInto(const std::string& path, const std::string& folder) {
    const std::string destination = ProcessedPath(path, folder);
    if (::rename(path.c_str(), destination.c_str()) == 0) return true;
    if (!CopyFile(path, destination)) return false;
    ::unlink(path.c_str());
    return true;
}

}  // namespace tessel
