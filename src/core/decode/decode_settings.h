#pragma once
// The two settings that decoding reads at each use.

#include <cstdint>
#include <string_view>

namespace tessel {

class SettingsStore;

inline constexpr std::int32_t kDefaultSearchLimit = 60;

// "Coordinates" of "Options": exactly "Alphanumeric" (the default) selects hemisphere letters,
// any other value signed numbers.
bool ReadAlphanumericCoordinates(const SettingsStore& settings);

// "Limit" of "OPTIONS": the Type 2 key search window in seconds either side.
std::int32_t ReadSearchLimit(const SettingsStore& settings);

// An optional sign and the leading digits (saturating at the 32-bit range); without digits the default.
std::int32_t ParseSearchLimit(std::string_view text);

}  // namespace tessel
