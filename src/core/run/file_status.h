#pragma once
// Status codes that file and serial workers hand to the run: the numbers the run gives a
// meaning to keep their Windows values; any other failure carries the errno value, and the few
// refusals that errno has no word for carry codes of their own above errno's range.

#include <cstdint>
#include <string>

namespace tessel {

inline constexpr std::uint16_t kStatusSuccess = 0;
inline constexpr std::uint16_t kStatusNotFound = 2;
inline constexpr std::uint16_t kStatusInUse = 32;
inline constexpr std::uint16_t kStatusEndOfFile = 38;

inline constexpr std::uint16_t kStatusNotRegularFile = 1001;
inline constexpr std::uint16_t kStatusForeignLink = 1002;
inline constexpr std::uint16_t kStatusDanglingLink = 1003;
inline constexpr std::uint16_t kStatusInterrupted = 1004;  // the run was stopped while the request waited

// errno of a failed open to the status the run understands.
std::uint16_t OpenErrorStatus(int error);

// "%d: %s" with the code and the system's text for it.
std::string SystemErrorText(int code);

// The system's text for a status alone.
std::string StatusReason(int code);

}  // namespace tessel
