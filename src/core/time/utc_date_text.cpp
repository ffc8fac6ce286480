/*
 * Reads and writes the date and time texts people type and read. UtcDateTextToSeconds drops a
 * final 'Z' and tells the three accepted shapes apart by length alone. It reads the fields,
 * converts them with CalendarToSeconds, then converts back with SecondsToCalendar to refuse dates
 * their month cannot hold. SecondsToUtcDateText prints the 19-character shape with a blank, which
 * the reader accepts again.
 */
#include "core/time/utc_date_text.h"

#include <cstdio>

#include "core/time/calendar_time.h"

namespace tessel {
namespace {

// `count` digits at `at`, else empty.
std::optional<unsigned> Digits(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<std::uint32_t> UtcDateTextToSeconds(std::string_view text) {
    if (text.ends_with('Z')) text.remove_suffix(1);
    // yyyy-mm-dd, then optionally T or a blank and hh:mm, then optionally :ss
    if (text.size() != 10 && text.size() != 16 && text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    // Years before 1970 are refused here. Hour, minute and second left unset stay 0, so a bare
    // date means midnight.
    if (!year || !month || !day || *year < 1970) return std::nullopt;
    CalendarTime calendar;
    calendar.year = static_cast<std::uint16_t>(*year);
    calendar.month = static_cast<std::uint8_t>(*month);
    calendar.day = static_cast<std::uint8_t>(*day);
    if (text.size() > 10) {
        if ((text[10] != 'T' && text[10] != ' ') || text[13] != ':') return std::nullopt;
        const auto hour = Digits(text, 11, 2);
        const auto minute = Digits(text, 14, 2);
        if (!hour || !minute) return std::nullopt;
        calendar.hour = static_cast<std::uint8_t>(*hour);
        calendar.minute = static_cast<std::uint8_t>(*minute);
    }
    if (text.size() > 16) {
        const auto second = Digits(text, 17, 2);
        if (text[16] != ':' || !second) return std::nullopt;
        calendar.second = static_cast<std::uint8_t>(*second);
    }
    const auto seconds = CalendarToSeconds(calendar);
    // A day past its month's end (2023-02-30), or a year past the 32-bit seconds, does not come back.
    if (!seconds) return std::nullopt;
    // Example: 2023-02-30 passes CalendarToSeconds as day index 31 + 29 = 60 of 2023, which reads
    // back as 2 March, so the month differs and the text is refused. Time fields need no
    // comparison because CalendarToSeconds has range-checked them.
    const CalendarTime back = SecondsToCalendar(*seconds);
    if (back.year != calendar.year || back.month != calendar.month || back.day != calendar.day) return std::nullopt;
    return seconds;
}

std::string SecondsToUtcDateText(std::uint32_t seconds) {
    const CalendarTime t = SecondsToCalendar(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", unsigned{t.year}, unsigned{t.month},
                  unsigned{t.day}, unsigned{t.hour}, unsigned{t.minute}, unsigned{t.second});
    return text;
}

}  // namespace tessel
