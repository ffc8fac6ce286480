#pragma once
// Where worker threads hand their events to the thread that owns the run.

#include "core/events/run_event.h"

namespace tessel {

// Thread-safe: queues an event for the owner thread, never waits for it.
class EventPoster {
public:
    virtual ~EventPoster() = default;
    virtual void Post(const RunEvent& event) = 0;
};

}  // namespace tessel
