#pragma once
// Fixed-width field parsers. A field starts at the beginning of the view (which may be the middle
// of a line) and is read over `width` columns; a column past the end of the view reads as NUL.
// Width 0 means "up to the end of the text" (the first NUL, or the end of the view).

#include <cstdint>
#include <string_view>

namespace tessel {

// Decimal digits, a space counting as 0. Widths above 9 and any other character give 0.
std::uint32_t ParseDecimalField(std::string_view text, std::uint16_t width);

// Hexadecimal digits, last one lowest. Widths above 8 and any other character give 0xFFFFFFFF.
std::uint32_t ParseHexField(std::string_view text, std::uint16_t width);

// "yyyy-mm-dd" and "hh:mm:ss" (separators not looked at, anything after the seconds ignored),
// taken as UTC. 0xFFFFFFFF when the calendar refuses them.
std::uint32_t DateTimeTextToSeconds(std::string_view date, std::string_view time);

// The view from column `column` on, empty when the line is shorter.
constexpr std::string_view Column(std::string_view line, std::size_t column) {
    return column < line.size() ? line.substr(column) : std::string_view{};
}

}  // namespace tessel
