/*
 * Serves a mutex-guarded deque of events and one optional deadline on the thread that calls Run.
 * Post, StartTimer and Wake may come from other threads, and each signals the same condition
 * variable. Each turn of Run takes at most one event or one due timer, plus an idle call if it was
 * woken. All handlers run after the lock is released, so they may post again or restart the timer
 * without deadlocking.
 */
#include "core/run/queue_event_loop.h"

namespace tessel {

void QueueEventLoop::Post(const RunEvent& event) {
    std::lock_guard lock(mutex_);
    queue_.push_back(event);
    changed_.notify_one();
}

void QueueEventLoop::StartTimer(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    timerDue_ = std::chrono::steady_clock::now() + delay;
    // The notify makes a waiter recompute its deadline.
    changed_.notify_one();
}

void QueueEventLoop::StopTimer() {
    std::lock_guard lock(mutex_);
    // No notify is needed here: a wait that reaches the old deadline finds no timer set and just
    // loops.
    timerDue_.reset();
}

void QueueEventLoop::Wake() {
    std::lock_guard lock(mutex_);
    woken_ = true;
    changed_.notify_one();
}

void QueueEventLoop::Run(const Handlers& handlers, const std::function<bool()>& done) {
    while (!done()) {
        std::optional<RunEvent> next;
        bool timerFired = false;
        bool woken = false;
        {
            std::unique_lock lock(mutex_);
            auto ready = [this] { return !queue_.empty() || woken_; };
            if (timerDue_) {
                // The wait ends when the predicate holds or when the deadline passes; only a
                // timeout can leave the queue empty.
                changed_.wait_until(lock, *timerDue_, ready);
            } else {
                changed_.wait(lock, ready);
            }
            woken = woken_;
            woken_ = false;
            if (!queue_.empty()) {
                next = queue_.front();
                queue_.pop_front();
            } else if (timerDue_ && std::chrono::steady_clock::now() >= *timerDue_) {
                // A queued event wins over a due timer. The deadline stays set, so the timer fires
                // on a later turn once the queue is empty.
                timerDue_.reset();
                timerFired = true;
            }
        }
        if (next && handlers.notify) handlers.notify(*next);
        if (timerFired && handlers.timer) handlers.timer();
        if (woken && handlers.idle) handlers.idle();
    }
}

}  // namespace tessel
