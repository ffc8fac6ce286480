#pragma once
// Waiting for another thread's hand-over: a short spin first, since the other side usually
// answers within microseconds and a sleep and wake-up would cost more than the work.

#include <chrono>
#include <thread>

namespace tessel {

template <typename Ready>
bool SpinFor(std::chrono::microseconds budget, Ready ready) {
    const auto end = std::chrono::steady_clock::now() + budget;
    for (unsigned i = 0;; ++i) {
        if (ready()) return true;
        if ((i & 63) == 63) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::yield();
        }
    }
}

}  // namespace tessel
