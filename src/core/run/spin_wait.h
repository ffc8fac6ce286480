#pragma once
// Waiting for another thread's hand-over: a short spin first, since the other side usually
// answers within microseconds and a sleep and wake-up would cost more than the work. The spin
// never yields: on a busy machine a yield can cost a whole time slice.

#include <chrono>

namespace tessel {

template <typename Ready>
bool SpinFor(std::chrono::microseconds budget, Ready ready) {
    const auto end = std::chrono::steady_clock::now() + budget;
    for (unsigned i = 0;; ++i) {
        if (ready()) return true;
        if ((i & 63) == 63 && std::chrono::steady_clock::now() >= end) return false;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

}  // namespace tessel
