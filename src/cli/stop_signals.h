#pragma once
// Ctrl-C, SIGTERM and SIGHUP as the Stop button: while an instance lives, the signals are taken by
// its own thread, which records them and calls the given function (from that thread).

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
    int Take() { return pending_.exchange(0); }

private:
    std::function<void()> onSignal_;
    std::atomic<int> pending_{0};
    std::atomic<bool> quit_{false};
    std::thread thread_;
};

}  // namespace tessel::cli
