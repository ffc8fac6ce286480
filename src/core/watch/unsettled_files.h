#pragma once
// Files found by a scan that may still be on their way in, where no close event will say when
// they are whole (a network file system) or nothing can ask whether a writer holds them: such a
// file counts as whole once its stamp has stayed the same for the quiet time.

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "core/watch/file_stamp.h"

namespace tessel::watch {

class UnsettledFiles {
public:
    using Clock = std::chrono::steady_clock;

    // True when the file was seen with this stamp at least `quiet` ago (it is then forgotten);
    // else it is remembered with this stamp from now on (unless it already had it).
    bool Settled(const std::string& path, const FileStamp& stamp, Clock::time_point now, Clock::duration quiet);
    void Remove(const std::string& path) { files_.erase(path); }
    bool Empty() const { return files_.empty(); }
    // The remembered files, for another look.
    std::map<std::string, FileStamp> Files() const;

private:
    struct Seen {
        FileStamp stamp;
        Clock::time_point since;
    };
    std::map<std::string, Seen> files_;
};

}  // namespace tessel::watch
