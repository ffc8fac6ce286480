#pragma once
// The files that arrived, gathered until the arrivals pause for the settle time, so that the
// files of one delivery go into one run; a steady stream of arrivals is cut after `longest`.

#include <chrono>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace tessel::watch {

class ArrivalBatch {
public:
    using Clock = std::chrono::steady_clock;

    ArrivalBatch(Clock::duration settle, Clock::duration longest) : settle_(settle), longest_(longest) {}

    // A file arrived (again: it keeps its place).
    void Add(const std::string& path, Clock::time_point now);
    void Remove(const std::string& path);
    bool Contains(const std::string& path) const { return present_.contains(path); }
    bool Empty() const { return paths_.empty(); }

    // When the batch is due; empty while nothing waits.
    std::optional<Clock::time_point> DueAt() const;
    // The files in the order they arrived, once due; nothing before.
    std::vector<std::string> TakeIfDue(Clock::time_point now);

private:
    Clock::duration settle_;
    Clock::duration longest_;
    std::vector<std::string> paths_;
    std::unordered_set<std::string> present_;
    Clock::time_point first_{};
    Clock::time_point last_{};
};

}  // namespace tessel::watch
