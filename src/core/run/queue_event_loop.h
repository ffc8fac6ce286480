#pragma once
// The run engine's own event loop for programs without a GUI toolkit: a queue of events
// and one timer, served on the thread that calls Run.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "core/run/event_loop.h"

namespace tessel {

class QueueEventLoop final : public EventLoop {
public:
    struct Handlers {
        std::function<void(const RunEvent&)> notify;
        std::function<void()> timer;
        // Called after every wake-up, also by Wake(): a place to look at outside requests (signals).
        std::function<void()> idle;
    };

    void Post(const RunEvent& event) override;
    void StartTimer(std::chrono::milliseconds delay) override;
    void StopTimer() override;

    // Thread-safe: makes Run call the idle handler soon.
    void Wake();

    // Serves events and the timer until `done` returns true (checked after each event).
    void Run(const Handlers& handlers, const std::function<bool()>& done);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<RunEvent> queue_;
    std::optional<std::chrono::steady_clock::time_point> timerDue_;
    bool woken_ = false;
};

}  // namespace tessel
