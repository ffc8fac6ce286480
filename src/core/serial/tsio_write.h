#pragma once
// The transmit thread of a port. Nothing is ever sent to the receivers, so it only starts,
// sleeps on its wake-up and stops.

#include <cstdint>

#include "core/serial/io_thread.h"

namespace tessel {

class TSIOWrite : public IOThread {
public:
    TSIOWrite(int port, NotificationPoster& poster, std::uint16_t notifyId);
    ~TSIOWrite();

private:
    void Loop();
};

}  // namespace tessel
