#include "core/run/file_status.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tessel {

std::uint16_t OpenErrorStatus(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return kStatusNotFound;  // a missing file or folder alike
        case EWOULDBLOCK: return kStatusInUse;
        default: return static_cast<std::uint16_t>(error);
    }
}

std::string SystemErrorText(int code) {
    // 32 is the status of a file another program holds, not errno's EPIPE.
    const char* message = code == kStatusInUse
                              ? "The process cannot access the file because it is being used by another process."
                              : std::strerror(code);
    char text[320];
    std::snprintf(text, sizeof text, "%d: %s", code, message);
    return text;
}

}  // namespace tessel
