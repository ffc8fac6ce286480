#pragma once
// What the run engine needs of the thread that owns it: events posted from any thread and
// delivered on the owner thread in order, and the single-shot receiver silence timer.

#include <chrono>

#include "core/events/event_poster.h"

namespace tessel {

class EventLoop : public EventPoster {
public:
    // Owner thread only. (Re)starts the single-shot timer; it fires once unless restarted or stopped.
    virtual void StartTimer(std::chrono::milliseconds delay) = 0;
    virtual void StopTimer() = 0;
};

}  // namespace tessel
