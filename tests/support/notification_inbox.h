#pragma once
// Collects notifications as a front end's queue would, and lets the test wait for the next one.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "core/run/notification.h"

namespace tessel::test {

class Inbox final : public NotificationPoster {
public:
    void Post(const Notification& n) override {
        std::lock_guard lock(mutex_);
        queue_.push_back(n);
        changed_.notify_all();
    }
    Notification Next(std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        const auto n = NextWithin(deadline);
        EXPECT_TRUE(n.has_value());
        return n.value_or(Notification{});
    }
    // Empty when none arrived by the deadline.
    std::optional<Notification> NextWithin(std::chrono::milliseconds deadline) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, deadline, [this] { return !queue_.empty(); })) return std::nullopt;
        const Notification n = queue_.front();
        queue_.pop_front();
        return n;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Notification> queue_;
};

inline std::uint16_t Status(const Notification& n) { return static_cast<std::uint16_t>(n.lParam & 0xFFFF); }
inline std::uint16_t Channel(const Notification& n) { return static_cast<std::uint16_t>(n.lParam >> 16); }

}  // namespace tessel::test
