/*
 * Opens the file read-only, asks for a read lease and drops it at once: a granted lease means no
 * writers, EAGAIN means some, and any other failure means unknown.
 */
#include "core/watch/open_writers.h"

#include <fcntl.h>

#include <cerrno>

#include "core/posix/unique_fd.h"

namespace tessel::watch {

Writers OpenWriters(const std::string& path) {
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) return Writers::Unknown;
    if (::fcntl(fd.Get(), F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(fd.Get(), F_SETLEASE, F_UNLCK);
        return Writers::None;
    }
    return errno == EAGAIN ? Writers::Some : Writers::Unknown;
}

}  // namespace tessel::watch
