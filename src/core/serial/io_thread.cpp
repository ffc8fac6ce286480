/*
 * Holds the pieces shared by a port's worker threads. Stop() sets the termination flag, wakes the
 * loop through the eventfd and joins it. Post() disarms the notify state before handing the event
 * to the poster.
 */
#include "core/serial/io_thread.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace tessel {

IOThread::IOThread(int port, EventPoster& poster)
    : port_(port), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), poster_(poster) {}

IOThread::~IOThread() {
    Stop();
}

void IOThread::Start(std::function<void()> loop) {
    if (!wake_.Valid()) return;
    thread_ = std::thread(std::move(loop));
}

void IOThread::Stop() {
    // The flag is set before the wake-up, so a loop woken by it sees the request to end.
    terminated_.store(true);
    Wake();
    if (thread_.joinable()) thread_.join();
}

void IOThread::Wake() {
    if (!wake_.Valid()) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_.Get(), &one, sizeof one);
}

void IOThread::DrainWake() {
    std::uint64_t count = 0;
    // Reading an eventfd without EFD_SEMAPHORE returns the whole counter and resets it to zero, so
    // several Wake() calls are drained by one read.
    [[maybe_unused]] const ssize_t got = ::read(wake_.Get(), &count, sizeof count);
}

void IOThread::Post(std::uint16_t code, std::uint32_t length) {
    // Disarming before posting keeps an arm made in reaction to this event from being undone
    // afterwards.
    notifyState_.store(kIdle);
    poster_.Post(SerialEvent{code, length});
}

}  // namespace tessel
