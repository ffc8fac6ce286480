#pragma once
// One inotify instance: its descriptor, the watches added to it, and its events read and cut
// into records.

#include <cstdint>
#include <string>
#include <vector>

#include "core/posix/unique_fd.h"

namespace tessel::watch {

struct InotifyEvent {
    int watch = -1;  // -1 with IN_Q_OVERFLOW
    std::uint32_t mask = 0;
    std::string name;  // of the file in the watched folder; empty for the folder itself
};

class InotifyInstance {
public:
    InotifyInstance();

    bool Valid() const { return fd_.Valid(); }
    int OpenError() const { return openError_; }
    int Fd() const { return fd_.Get(); }

    // The watch's number, or -errno.
    int AddWatch(const std::string& folder, std::uint32_t mask);
    void RemoveWatch(int watch);
    // The events ready now (none when none is); an error ends the read with what came before.
    std::vector<InotifyEvent> ReadEvents();

private:
    UniqueFd fd_;
    int openError_ = 0;
};

}  // namespace tessel::watch
