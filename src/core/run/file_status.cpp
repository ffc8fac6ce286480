/*
 * Maps open() errno values and status codes to what the run reports. A code the run defines gets
 * fixed wording, and any other code is read as an errno value and named by strerror.
 */
#include "core/run/file_status.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tessel {

// Only ENOENT and EWOULDBLOCK are renamed, to the not-found and in-use codes; any other errno
// passes through, narrowed to 16 bits.
std::uint16_t OpenErrorStatus(int error) {
    switch (error) {
        case ENOENT:
            return kStatusNotFound;
        case EWOULDBLOCK:
            return kStatusInUse;
        default:
            return static_cast<std::uint16_t>(error);
    }
}

std::string StatusReason(int code) {
    switch (code) {
        // 32 is the status of a file another program holds, not errno's EPIPE.
        case kStatusInUse:
            return "The process cannot access the file because it is being used by another process.";
        case kStatusNotRegularFile:
            return "Not a regular file";
        case kStatusForeignLink:
            return "Symbolic link owned by another user";
        case kStatusDanglingLink:
            return "Symbolic link to nothing";
        case kStatusInterrupted:
            return "Stopped while waiting";
        default:
            return std::strerror(code);
    }
}

// For example, code 1001 gives "1001: Not a regular file".
std::string SystemErrorText(int code) {
    return std::to_string(code) + ": " + StatusReason(code);
}

}  // namespace tessel
