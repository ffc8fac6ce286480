#pragma once
// Records the notifications that port threads post, for the test thread to wait on.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include "core/run/notification.h"

namespace tessel::test {

class RecordingPoster : public NotificationPoster {
public:
    void Post(const Notification& notification) override {
        {
            std::lock_guard lock(mutex_);
            posted_.push_back(notification);
        }
        changed_.notify_all();
    }

    // True once at least `count` notifications have been posted; false after a generous wait.
    bool WaitForCount(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return posted_.size() >= count; });
    }

    std::vector<Notification> Posted() const {
        std::lock_guard lock(mutex_);
        return posted_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Notification> posted_;
};

}  // namespace tessel::test
