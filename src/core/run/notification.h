#pragma once
// Notifications that worker threads post to the thread that owns the run. The message ids keep
// the numbers of the window messages they stand for.

#include <cstdint>

namespace tessel {

inline constexpr std::uint32_t kSerialNotifyMessage = 3024;  // receive thread, silence timer
inline constexpr std::uint32_t kFileNotifyMessage = 3025;    // file threads

struct Notification {
    std::uint32_t message = 0;
    std::uint32_t wParam = 0;  // a count
    std::uint32_t lParam = 0;  // high 16 bits: channel or notify id; low 16 bits: status or code
};

// Thread-safe: queues a notification for the owner thread, never waits for it.
class NotificationPoster {
public:
    virtual ~NotificationPoster() = default;
    virtual void Post(const Notification& notification) = 0;
};

}  // namespace tessel
