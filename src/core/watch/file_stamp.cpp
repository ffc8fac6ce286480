/*
 * Turns a stat result into a StampRead. ReadStamp stats the path as it is, while ReadFreshStamp
 * stats it, opens a regular file and stats the open descriptor; both end in FromStat or FromError.
 */
#include "core/watch/file_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/posix/unique_fd.h"

namespace tessel::watch {
namespace {

StampRead FromStat(const struct stat& st) {
    StampRead read;
    if (!S_ISREG(st.st_mode)) {
        read.outcome = StampRead::Outcome::NotRegular;
        return read;
    }
    read.outcome = StampRead::Outcome::Regular;
    read.stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    read.stamp.size = static_cast<std::int64_t>(st.st_size);
    // The modification time is folded into one nanosecond count: 5 seconds and 250 nanoseconds
    // give 5000000250.
    read.stamp.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return read;
}

StampRead FromError(int error) {
    StampRead read;
    // ENOTDIR counts as missing: a path component that is not a folder means nothing is at that
    // path.
    read.outcome = error == ENOENT || error == ENOTDIR ? StampRead::Outcome::Missing : StampRead::Outcome::Failed;
    read.error = error;
    return read;
}

}  // namespace

StampRead ReadStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return FromError(errno);
    return FromStat(st);
}

StampRead ReadFreshStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return FromError(errno);
    // Only a regular file is opened: a FIFO must not be touched.
    if (!S_ISREG(st.st_mode)) return FromStat(st);
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) return FromError(errno);
    // The attributes are read again from the open descriptor and replace those of the first stat.
    if (::fstat(fd.Get(), &st) != 0) return FromError(errno);
    return FromStat(st);
}

}  // namespace tessel::watch
