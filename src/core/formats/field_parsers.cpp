/*
 * Reads numbers from fixed columns of text lines, where every column past the end of the view
 * reads as NUL. That NUL fails the digit checks, so a short field gives the error value.
 * DateTimeTextToSeconds cuts the date and time into fields with Column and hands them to
 * CalendarToSeconds.
 */
#include "core/formats/field_parsers.h"

#include "core/time/calendar_time.h"

namespace tessel {
namespace {

// A NUL is returned for any position past the end, so callers never index outside the view.
char At(std::string_view text, std::size_t i) {
    return i < text.size() ? text[i] : '\0';
}

// Callers pass a limit one above the widest width they accept, so text that is too long measures
// over that width and is refused. For example, 10 decimal characters measure 10 and the result is
// 0.
std::uint16_t TextWidth(std::string_view text, std::uint16_t limit) {
    std::uint16_t n = 0;
    while (n < limit && At(text, n) != '\0') ++n;
    return n;
}

}  // namespace

std::uint32_t ParseDecimalField(std::string_view text, std::uint16_t width) {
    if (width == 0) width = TextWidth(text, 10);
    if (width > 9 || width == 0) return 0;
    std::uint32_t value = 0;
    for (std::uint16_t i = 0; i < width; ++i) {
        const char c = At(text, i);
        // A blank counts as the digit 0 wherever it stands, so " 42" reads 42 and "4 2" reads 402.
        if (c == ' ') {
            value *= 10;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
        } else {
            // A NUL past the end lands here too, so "12" read over width 3 gives 0.
            return 0;
        }
    }
    return value;
}

std::uint32_t ParseHexField(std::string_view text, std::uint16_t width) {
    if (width == 0) width = TextWidth(text, 9);
    if (width > 8) return 0xFFFFFFFFu;
    std::uint32_t value = 0;
    for (std::uint16_t i = 0; i < width; ++i) {
        const char c = At(text, i);
        std::uint32_t nibble = 0;
        if (c >= '0' && c <= '9') {
            nibble = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            nibble = static_cast<std::uint32_t>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            nibble = static_cast<std::uint32_t>(c - 'a' + 10);
        } else {
            return 0xFFFFFFFFu;
        }
        // At most 8 digits are read, exactly filling 32 bits, so no digit is shifted out.
        value = (value << 4) | nibble;
    }
    return value;
}

std::uint32_t DateTimeTextToSeconds(std::string_view date, std::string_view time) {
    CalendarTime c;
    // The year is read over columns 0 to 3, and the month and day from columns 5 and 8. The
    // separator columns 4 and 7, like 2 and 5 of the time, are never read.
    c.year = static_cast<std::uint16_t>(ParseDecimalField(date, 4));
    c.month = static_cast<std::uint8_t>(ParseDecimalField(Column(date, 5), 2));
    c.day = static_cast<std::uint8_t>(ParseDecimalField(Column(date, 8), 2));
    c.hour = static_cast<std::uint8_t>(ParseDecimalField(time, 2));
    c.minute = static_cast<std::uint8_t>(ParseDecimalField(Column(time, 3), 2));
    c.second = static_cast<std::uint8_t>(ParseDecimalField(Column(time, 6), 2));
    c.dayOfYear = 0;
    return CalendarToSeconds(c).value_or(kTimeUnknown);
}

}  // namespace tessel
