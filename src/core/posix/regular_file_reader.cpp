/*
 * Reads a file only after checking, both by path and on the opened descriptor, that it is a
 * regular file, then reads it into a growing buffer up to a bound. ENOENT and ENOTDIR give
 * Missing; other failures, wrong kinds of file and oversize give Refused with a message; otherwise
 * the result is Read with the bytes.
 */
#include "core/posix/regular_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "core/posix/unique_fd.h"

namespace tessel {
namespace {

RegularFileRead Refused(std::string problem) {
    RegularFileRead r;
    r.outcome = RegularFileRead::Outcome::Refused;
    r.problem = std::move(problem);
    return r;
}

RegularFileRead FromErrno(int error) {
    // A missing file and a path through a non-folder both give the default result, Missing.
    if (error == ENOENT || error == ENOTDIR) return {};
    return Refused(std::strerror(error));
}

RegularFileRead NotRegular(mode_t mode) {
    if (S_ISDIR(mode)) return Refused(std::strerror(EISDIR));
    return Refused("not a regular file (" + FileKindText(mode) + ")");
}

std::string LimitText(std::size_t limit) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    // A limit of 8388608 gives "larger than 8 MiB", while a limit of 1000 gives "larger than 1000
    // bytes".
    if (limit % kMiB == 0) return "larger than " + std::to_string(limit / kMiB) + " MiB";
    return "larger than " + std::to_string(limit) + " bytes";
}

}  // namespace

std::string FileKindText(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISREG(mode)) return "a regular file";
    return "of an unknown kind";
}

RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::size_t limit, LimitRule rule) {
    // Looked at before opening: opening a device can have effects of its own.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return FromErrno(errno);
    if (!S_ISREG(st.st_mode)) return NotRegular(st.st_mode);

    // O_NONBLOCK keeps the open from waiting on a FIFO that slipped in after the stat; O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) return FromErrno(errno);
    // The path may have been swapped between the look and the open.
    if (::fstat(fd.Get(), &st) != 0) return Refused(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return NotRegular(st.st_mode);
    if (rule == LimitRule::Refuse && static_cast<std::uintmax_t>(st.st_size) > limit) return Refused(LimitText(limit));

    RegularFileRead r;
    r.outcome = RegularFileRead::Outcome::Read;
    // One byte past the limit tells a file that grew (or lied about its size, as /proc does).
    const std::size_t want = rule == LimitRule::Refuse ? limit + 1 : limit;
    // The buffer starts at the stated size plus 4096 bytes, capped at want, and doubles whenever
    // it fills. A stated 0 bytes starts it at 4096, then 8192.
    r.bytes.resize(std::min<std::size_t>(want, static_cast<std::size_t>(st.st_size) + 4096));
    std::size_t done = 0;
    while (done < want) {
        if (done == r.bytes.size()) r.bytes.resize(std::min(want, r.bytes.size() * 2));
        const ssize_t n = ::read(fd.Get(), r.bytes.data() + done, r.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Refused(std::strerror(errno));
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    r.bytes.resize(done);
    if (rule == LimitRule::Refuse && done > limit) return Refused(LimitText(limit));
    return r;
}

}  // namespace tessel
