/*
 * Takes SIGINT, SIGTERM and SIGHUP away from normal delivery and receives them on one thread,
 * counting stops and hang-ups apart.
 */
#include "stop_signals.h"

#include <pthread.h>

#include <csignal>
#include <ctime>

namespace tessel::cli {
namespace {

sigset_t StopSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

}  // namespace

StopSignals::StopSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    const sigset_t set = StopSet();
    // Blocked before the thread starts, so the new thread inherits the mask and the signals stay
    // pending for sigtimedwait.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    thread_ = std::thread([this] {
        const sigset_t waitSet = StopSet();
        // A 100 ms timeout lets the loop see quit_, so the destructor waits at most about one
        // tick.
        const timespec tick{0, 100 * 1000 * 1000};
        while (!quit_) {
            const int signal = sigtimedwait(&waitSet, nullptr, &tick);
            // A timeout or an interruption gives no signal; the loop goes back to check quit_.
            if (signal <= 0) continue;
            ++(signal == SIGHUP ? hangUps_ : stops_);
            onSignal_();
        }
    });
}

StopSignals::~StopSignals() {
    quit_ = true;
    thread_.join();
    const sigset_t set = StopSet();
    // Unblocked only after the join, once nothing waits for these signals any more.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace tessel::cli
