#pragma once
// Whole numbers that the formats write as plain text (PTT IDs, receiver numbers), read the way a
// C string-to-long conversion reads them.

#include <cstdint>
#include <limits>
#include <string_view>

namespace tessel {

// Leading blanks, an optional sign, then digits up to the first other character. 0 without
// digits; values beyond 32 bits are clamped.
constexpr std::int32_t TextToInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit) value = kLimit;
    }
    if (negative) return static_cast<std::int32_t>(-value);
    return value >= kLimit ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(value);
}

}  // namespace tessel
