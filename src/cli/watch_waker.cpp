/*
 * Wakes a waiter from any thread: Wake adds one to a non-blocking eventfd counter, and also wakes
 * the run's event loop when SetLoop has set one.
 */
#include "watch_waker.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace tessel::cli {

WatchWaker::WatchWaker() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

void WatchWaker::Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(fd_.Get(), &one, sizeof one);
    // The mutex keeps SetLoop from changing the loop while Wake uses it.
    std::lock_guard lock(mutex_);
    if (loop_ != nullptr) loop_->Wake();
}

void WatchWaker::Drain() {
    std::uint64_t count = 0;
    // One read returns the whole count and resets it to zero; when the counter is already zero the
    // non-blocking read returns at once.
    [[maybe_unused]] const ssize_t n = ::read(fd_.Get(), &count, sizeof count);
}

void WatchWaker::SetLoop(QueueEventLoop* loop) {
    std::lock_guard lock(mutex_);
    loop_ = loop;
}

}  // namespace tessel::cli
