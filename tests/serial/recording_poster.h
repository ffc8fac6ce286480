#pragma once
// Records the serial events that port threads post, for the test thread to wait on.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <variant>
#include <vector>

#include "core/events/event_poster.h"

namespace tessel::test {

class RecordingPoster : public EventPoster {
public:
    void Post(const RunEvent& event) override {
        const auto* serial = std::get_if<SerialEvent>(&event);
        if (serial == nullptr) {
            ADD_FAILURE() << "a port thread posted a file event";
            return;
        }
        {
            std::lock_guard lock(mutex_);
            posted_.push_back(*serial);
        }
        changed_.notify_all();
    }

    // True once at least `count` events have been posted; false after a generous wait.
    bool WaitForCount(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return posted_.size() >= count; });
    }

    std::vector<SerialEvent> Posted() const {
        std::lock_guard lock(mutex_);
        return posted_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<SerialEvent> posted_;
};

}  // namespace tessel::test
