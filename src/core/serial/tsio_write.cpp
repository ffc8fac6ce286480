/*
 * Starts a thread whose loop only waits on its wake-up and drains it until Terminated; the port is
 * never polled or written.
 */
#include "core/serial/tsio_write.h"

#include <poll.h>

namespace tessel {

TSIOWrite::TSIOWrite(int port, NotificationPoster& poster, std::uint16_t notifyId) : IOThread(port, poster, notifyId) {
    Start([this] { Loop(); });
}

TSIOWrite::~TSIOWrite() {
    Stop();
}

void TSIOWrite::Loop() {
    while (!Terminated()) {
        pollfd wake{wake_.Get(), POLLIN, 0};
        if (::poll(&wake, 1, -1) > 0) DrainWake();
    }
}

}  // namespace tessel
