#pragma once
// Files a run could not convert (in use by another program, unreadable, a report write that
// failed) are tried again later, each time twice as late, up to an hour.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessel::watch {

class RetrySchedule {
public:
    using Clock = std::chrono::steady_clock;

    explicit RetrySchedule(Clock::duration first) : first_(first) {}

    void Failed(const std::string& path, Clock::time_point now);
    // A file converted, or gone: no more tries.
    void Forget(const std::string& path) { files_.erase(path); }
    std::optional<Clock::time_point> DueAt() const;
    // The files whose time has come; they stay scheduled until they are forgotten or fail again.
    std::vector<std::string> Due(Clock::time_point now);

private:
    static constexpr Clock::duration kLongest = std::chrono::hours(1);
    struct Try {
        Clock::time_point at;
        Clock::duration delay;
        bool handedOut = false;
    };
    Clock::duration first_;
    std::map<std::string, Try> files_;
};

}  // namespace tessel::watch
