#pragma once
// Collects events as a front end's queue would, and lets the test wait for the next one.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <variant>

#include "core/events/event_poster.h"

namespace tessel::test {

class Inbox final : public EventPoster {
public:
    void Post(const RunEvent& event) override {
        std::lock_guard lock(mutex_);
        queue_.push_back(event);
        changed_.notify_all();
    }
    // The next event, which must be a file event.
    FileEvent Next(std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        const auto event = NextWithin(deadline);
        EXPECT_TRUE(event.has_value());
        if (!event) return {};
        EXPECT_TRUE(std::holds_alternative<FileEvent>(*event));
        const auto* file = std::get_if<FileEvent>(&*event);
        return file != nullptr ? *file : FileEvent{};
    }
    // Empty when none arrived by the deadline.
    std::optional<RunEvent> NextWithin(std::chrono::milliseconds deadline) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, deadline, [this] { return !queue_.empty(); })) return std::nullopt;
        const RunEvent event = queue_.front();
        queue_.pop_front();
        return event;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<RunEvent> queue_;
};

}  // namespace tessel::test
