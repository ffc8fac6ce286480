#pragma once
// Status codes that file and serial workers hand to the run: the numbers the run gives a
// meaning to keep their Windows values; any other failure carries the errno value.

#include <cstdint>
#include <string>

namespace tessel {

inline constexpr std::uint16_t kStatusSuccess = 0;
inline constexpr std::uint16_t kStatusNotFound = 2;
inline constexpr std::uint16_t kStatusInUse = 32;
inline constexpr std::uint16_t kStatusEndOfFile = 38;

// errno of a failed open to the status the run understands.
std::uint16_t OpenErrorStatus(int error);

// "%d: %s" with the code and the system's text for it.
std::string SystemErrorText(int code);

}  // namespace tessel
