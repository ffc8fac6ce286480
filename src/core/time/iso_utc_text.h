#pragma once
// ISO 8601 date and time in UTC, as the Argos web service writes them:
//   2009-11-26T07:19:25.000Z
//   yyyy-mm-ddThh:mm:ss[.f...](Z|+00:00)
// The fraction is dropped, so the time is taken to the second as a listing prints it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessel {

// Seconds in the system's calendar (the same conversion the readers' date and time texts go
// through); empty when the text has another shape, another offset than UTC, or a field out of
// range. Blanks around the text (as XML content may have) are ignored.
std::optional<std::uint32_t> IsoUtcTextToSeconds(std::string_view text);

}  // namespace tessel
