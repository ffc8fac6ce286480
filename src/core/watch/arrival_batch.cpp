/*
 * Collects arrived paths without duplicates, keeping their arrival order in paths_ and their
 * membership in present_. The two must change together. The batch is due at whichever comes first:
 * settle after the last arrival, or longest after the first.
 */
#include "core/watch/arrival_batch.h"

#include <algorithm>
#include <utility>

namespace tessel::watch {

void ArrivalBatch::Add(const std::string& path, Clock::time_point now) {
    // first_ is set only when the batch starts, so repeated arrivals never push back the `longest`
    // cut-off.
    if (paths_.empty()) first_ = now;
    last_ = now;
    if (present_.insert(path).second) paths_.push_back(path);
}

void ArrivalBatch::Remove(const std::string& path) {
    if (present_.erase(path) > 0) std::erase(paths_, path);
}

std::optional<ArrivalBatch::Clock::time_point> ArrivalBatch::DueAt() const {
    if (paths_.empty()) return std::nullopt;
    return std::min(last_ + settle_, first_ + longest_);
}

std::vector<std::string> ArrivalBatch::TakeIfDue(Clock::time_point now) {
    const auto due = DueAt();
    if (!due || now < *due) return {};
    // Taking the batch empties both containers, so the next Add starts a new batch with a fresh
    // first_.
    present_.clear();
    return std::exchange(paths_, {});
}

}  // namespace tessel::watch
