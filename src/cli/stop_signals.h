#pragma once
// Ctrl-C, SIGTERM and SIGHUP as the Stop button: while an instance lives, the signals are taken by
// its own thread, which records them and calls the given function (from that thread). A program
// that reloads its settings on SIGHUP instead takes the stops and the hang-ups apart.

#include <atomic>
#include <functional>
#include <thread>

namespace tessel::cli {

class StopSignals {
public:
    // Must be created before any other thread, so that every thread blocks the signals.
    explicit StopSignals(std::function<void()> onSignal);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Signals received and not yet taken.
    int Take() { return TakeStops() + TakeHangUps(); }
    // SIGINT and SIGTERM received and not yet taken.
    int TakeStops() { return stops_.exchange(0); }
    // SIGHUP received and not yet taken.
    int TakeHangUps() { return hangUps_.exchange(0); }

private:
    std::function<void()> onSignal_;
    std::atomic<int> stops_{0};
    std::atomic<int> hangUps_{0};
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

}  // namespace tessel::cli
