/*
 * Wraps a nonblocking inotify descriptor: AddWatch reports a failure as a negative errno, and
 * ReadEvents drains the descriptor and cuts each buffer into header-and-name records.
 */
#include "core/watch/inotify_instance.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tessel::watch {

InotifyInstance::InotifyInstance() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (!fd_.Valid()) openError_ = errno;
}

int InotifyInstance::AddWatch(const std::string& folder, std::uint32_t mask) {
    const int watch = ::inotify_add_watch(fd_.Get(), folder.c_str(), mask);
    return watch >= 0 ? watch : -errno;
}

void InotifyInstance::RemoveWatch(int watch) {
    ::inotify_rm_watch(fd_.Get(), watch);
}

std::vector<InotifyEvent> InotifyInstance::ReadEvents() {
    std::vector<InotifyEvent> events;
    // Up to 64 KiB is read at a time, and reads go on until the nonblocking descriptor has nothing
    // left.
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd_.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // EAGAIN on the drained descriptor is the usual end; any other error also returns the
        // events read so far.
        if (n <= 0) return events;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
            inotify_event header;
            // The header is copied out rather than cast, so reading it does not depend on where it
            // sits in the buffer.
            std::memcpy(&header, buffer + at, sizeof header);
            InotifyEvent event;
            event.watch = header.wd;
            event.mask = header.mask;
            if (header.len > 0) {
                const char* name = buffer + at + sizeof header;
                event.name.assign(name, ::strnlen(name, header.len));  // NUL-padded
            }
            events.push_back(std::move(event));
            // The next record starts after the header and its len bytes of NUL-padded name.
            at += static_cast<ssize_t>(sizeof header + header.len);
        }
    }
}

}  // namespace tessel::watch
