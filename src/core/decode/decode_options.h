#pragma once
// What decoding takes from the run: the coordinate style and the Type 2 key search window.

#include <cstdint>
#include <string_view>

namespace tessel {

inline constexpr std::int32_t kDefaultSearchLimit = 60;

struct DecodeOptions {
    bool alphanumeric = true;                        // hemisphere letters, else signed numbers
    std::int32_t searchLimit = kDefaultSearchLimit;  // seconds either side
};

// An optional sign and the leading digits (saturating at the 32-bit range); without digits the default.
std::int32_t ParseSearchLimit(std::string_view text);

}  // namespace tessel
