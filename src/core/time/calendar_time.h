#pragma once
// Calendar time of the system: unsigned 32-bit seconds since 1970-01-01 00:00:00, no time
// zone, 0xFFFFFFFF (any value negative as signed) = unknown. Leap years are the years
// divisible by 4, with no century rule: the transmitters count that way.

#include <cstdint>
#include <optional>

namespace tessel {

inline constexpr std::uint32_t kTimeUnknown = 0xFFFFFFFFu;
inline constexpr std::uint32_t kSecondsPerDay = 86400;

struct CalendarTime {
    std::uint16_t dayNumber = 0;  // whole days since 1970-01-01
    std::uint16_t year = 0;
    std::uint16_t dayOfYear = 0;  // 1..366; 0 = not given (use month and day)
    std::uint8_t month = 0;       // 1..12
    std::uint8_t day = 0;         // 1..31
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t leapYear = 0;  // 1 when year is a leap year
};

constexpr bool IsLeapYear(unsigned year) {
    return year % 4 == 0;
}
constexpr unsigned YearLength(unsigned year) {
    return IsLeapYear(year) ? 366 : 365;
}

// True when the time is unknown: negative as a signed 32-bit number.
constexpr bool IsUnknownTime(std::uint32_t seconds) {
    return static_cast<std::int32_t>(seconds) < 0;
}

CalendarTime SecondsToCalendar(std::uint32_t seconds);

// Empty when a field is out of range (month, day, hour, minute, second).
std::optional<std::uint32_t> CalendarToSeconds(const CalendarTime& calendar);

}  // namespace tessel
