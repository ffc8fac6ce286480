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
    char text[320];
    std::snprintf(text, sizeof text, "%d: %s", code, std::strerror(code));
    return text;
}

}  // namespace tessel
