/*
 * Keeps each failed path's next try time and delay. Failed doubles the delay, DueAt finds the
 * earliest try not yet handed out, and Due hands out the tries whose time has come.
 */
#include "core/watch/retry_schedule.h"

#include <algorithm>

namespace tessel::watch {

void RetrySchedule::Failed(const std::string& path, Clock::time_point now) {
    const auto it = files_.find(path);
    const Clock::duration delay =
        it == files_.end() ? first_ : std::min<Clock::duration>(it->second.delay * 2, kLongest);
    files_[path] = Try{now + delay, delay, false};
}

std::optional<RetrySchedule::Clock::time_point> RetrySchedule::DueAt() const {
    std::optional<Clock::time_point> due;
    for (const auto& [path, attempt] : files_) {
        if (!attempt.handedOut && (!due || attempt.at < *due)) due = attempt.at;
    }
    return due;
}

std::vector<std::string> RetrySchedule::Due(Clock::time_point now) {
    std::vector<std::string> due;
    for (auto& [path, attempt] : files_) {
        if (attempt.handedOut || attempt.at > now) continue;
        attempt.handedOut = true;
        due.push_back(path);
    }
    return due;
}

}  // namespace tessel::watch
