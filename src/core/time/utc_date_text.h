#pragma once
// Dates and times typed on the command line and printed for people, in UTC and in the system's
// calendar (leap year every fourth year):
//   2024-03-01   2024-03-01T06:30   2024-03-01 06:30:15   (a final 'Z' is allowed)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// Seconds since 1970; empty for any other shape or a field out of range.
std::optional<std::uint32_t> UtcDateTextToSeconds(std::string_view text);

// "2024-03-01 06:30:15"
std::string SecondsToUtcDateText(std::uint32_t seconds);

}  // namespace tessel
