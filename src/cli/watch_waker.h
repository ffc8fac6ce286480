#pragma once
// Wakes `tessel watch` from any thread (the signal thread): the event loop of the run in
// progress, or the wait for deliveries between runs, which polls the waker's eventfd.

#include <mutex>

#include "core/posix/unique_fd.h"
#include "core/run/queue_event_loop.h"

namespace tessel::cli {

class WatchWaker {
public:
    WatchWaker();

    int Fd() const { return fd_.Get(); }
    // Thread-safe.
    void Wake();
    // Takes back the wake-ups the descriptor holds.
    void Drain();
    // The loop of the run in progress; nullptr between runs.
    void SetLoop(QueueEventLoop* loop);

private:
    UniqueFd fd_;
    std::mutex mutex_;
    QueueEventLoop* loop_ = nullptr;
};

}  // namespace tessel::cli
