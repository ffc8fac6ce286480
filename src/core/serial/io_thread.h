#pragma once
// What the port's worker threads share: the port they serve (not owned), a wake-up eventfd
// that ends their wait, the notify state and the posting of serial events.
//
// A derived thread calls Start() at the end of its constructor and Stop() at the start of its
// destructor, so its loop never runs on a half-built or half-destroyed object.

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "core/events/event_poster.h"
#include "core/posix/unique_fd.h"

namespace tessel {

class IOThread {
public:
    IOThread(const IOThread&) = delete;
    IOThread& operator=(const IOThread&) = delete;

    // Asks the loop to end, wakes it and waits until it has ended. Safe to call twice.
    void Stop();

    // False when the wake-up could not be created; the thread then never starts.
    bool Running() const { return thread_.joinable(); }

protected:
    static constexpr std::uint16_t kIdle = 0;
    static constexpr std::uint16_t kNotifyAtCarriageReturn = 2;

    IOThread(int port, EventPoster& poster);
    ~IOThread();

    void Start(std::function<void()> loop);
    bool Terminated() const { return terminated_.load(); }
    // Empties the wake-up counter after poll() saw it readable.
    void DrainWake();
    // Ends the loop's present wait, so that it looks at its state again.
    void Wake();
    // Posts a serial event and disarms.
    void Post(std::uint16_t code, std::uint32_t length);

    int port_;
    UniqueFd wake_;
    std::atomic<std::uint16_t> notifyState_{kIdle};

private:
    EventPoster& poster_;
    std::atomic<bool> terminated_{false};
    std::thread thread_;
};

}  // namespace tessel
