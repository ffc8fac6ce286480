/*
 * Tracks each scanned file's last stamp and since when it has held; a file is settled once the
 * same stamp has held for the quiet time, and it is then dropped.
 */
#include "core/watch/unsettled_files.h"

namespace tessel::watch {

bool UnsettledFiles::Settled(const std::string& path, const FileStamp& stamp, Clock::time_point now,
                             Clock::duration quiet) {
    const auto it = files_.find(path);
    // A new or changed stamp restarts the wait.
    if (it == files_.end() || it->second.stamp != stamp) {
        files_[path] = Seen{stamp, now};
        return false;
    }
    if (now - it->second.since < quiet) return false;
    files_.erase(it);
    return true;
}

std::map<std::string, FileStamp> UnsettledFiles::Files() const {
    std::map<std::string, FileStamp> files;
    for (const auto& [path, seen] : files_) files.emplace(path, seen.stamp);
    return files;
}

}  // namespace tessel::watch
