/*
 * Converts between unsigned seconds since 1970 and calendar fields under the every-fourth-year
 * leap rule. SecondsToCalendar counts days from the start of 1968 so that each four-year cycle
 * opens with its 366-day year, then walks the month lengths. CalendarToSeconds takes either a day
 * of the year or a month and day, adds whole years since 1970 and truncates the sum to 32 bits.
 */
#include "core/time/calendar_time.h"

#include <array>

namespace tessel {
namespace {

// 1968 is the leap year that opens the four-year cycle containing 1970.
constexpr std::uint32_t kDaysFrom1968To1970 = 731;
constexpr std::uint32_t kDaysPerCycle = 1461;

// The day of the year on which each month starts in a common year; from March on,
// CalendarToSeconds adds one in a leap year.
constexpr std::array<std::uint16_t, 12> kFirstOfMonth = {1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

// Leap years in [1970, year), by the divisible-by-4 rule.
std::uint64_t LeapYearsSince1970(unsigned year) {
    if (year <= 1970) return 0;
    // Example: LeapYearsSince1970(1974) is (1977 / 4) - (1973 / 4) = 494 - 493 = 1, counting 1972.
    auto leapsBefore = [](unsigned y) { return (y + 3) / 4; };  // leap years in [0, y)
    return leapsBefore(year) - leapsBefore(1970);
}

}  // namespace

CalendarTime SecondsToCalendar(std::uint32_t seconds) {
    CalendarTime c;
    const std::uint32_t days = seconds / kSecondsPerDay;
    c.dayNumber = static_cast<std::uint16_t>(days);

    const std::uint32_t fromCycleBase = days + kDaysFrom1968To1970;
    const std::uint32_t cycle = fromCycleBase / kDaysPerCycle;
    std::uint32_t remaining = fromCycleBase % kDaysPerCycle;
    std::uint32_t yearInCycle = 0;
    // Year 0 of each cycle has 366 days and the next three have 365. Example: day 59 (1970-03-01)
    // is 790 days from 1968, in cycle 0, so it is year 2 of the cycle with 59 left over and
    // dayOfYear 60.
    if (remaining >= 366) {
        yearInCycle = 1 + (remaining - 366) / 365;
        remaining = (remaining - 366) % 365;
    }
    c.year = static_cast<std::uint16_t>(1968 + 4 * cycle + yearInCycle);
    c.leapYear = yearInCycle == 0 ? 1 : 0;
    c.dayOfYear = static_cast<std::uint16_t>(remaining + 1);

    static constexpr std::array<std::uint8_t, 12> kMonthLength = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::uint32_t monthEnd = 0;
    for (unsigned m = 0; m < 12; ++m) {
        const std::uint32_t length = kMonthLength[m] + ((m == 1 && c.leapYear) ? 1 : 0);
        // Example continued: January ends at 31 and February at 59, so 59 falls in March, on day
        // 59 - 59 + 1 = 1.
        if (monthEnd + length > remaining) {
            c.month = static_cast<std::uint8_t>(m + 1);
            c.day = static_cast<std::uint8_t>(remaining - monthEnd + 1);
            break;
        }
        monthEnd += length;
    }

    c.hour = static_cast<std::uint8_t>((seconds % kSecondsPerDay) / 3600);
    c.minute = static_cast<std::uint8_t>((seconds % 3600) / 60);
    c.second = static_cast<std::uint8_t>(seconds % 60);
    return c;
}

std::optional<std::uint32_t> CalendarToSeconds(const CalendarTime& c) {
    // A day of the year in 1..366 wins, and month and day are then neither checked nor used.
    const bool useDayOfYear = c.dayOfYear >= 1 && c.dayOfYear <= 366;
    if (!useDayOfYear && (c.month < 1 || c.month > 12 || c.day < 1 || c.day > 31)) return std::nullopt;
    if (c.hour >= 24 || c.minute >= 60 || c.second >= 60) return std::nullopt;

    std::uint32_t dayIndex = 0;
    if (useDayOfYear) {
        dayIndex = c.dayOfYear - 1u;
    } else {
        const unsigned leapShift = (IsLeapYear(c.year) && c.month >= 3) ? 1 : 0;
        dayIndex = kFirstOfMonth[c.month - 1] - 1u + leapShift + (c.day - 1u);
    }

    std::uint64_t total = c.second + 60ull * c.minute + 3600ull * c.hour + 86400ull * dayIndex;
    // Years at or before 1970 add nothing, so for them only the day index and the time of day
    // count.
    if (c.year > 1970) {
        const std::uint64_t years = c.year - 1970u;
        const std::uint64_t leaps = LeapYearsSince1970(c.year);
        total += 31536000ull * (years - leaps) + 31622400ull * leaps;
    }
    // The system's seconds are 32-bit: far-future years wrap as they did in the original.
    return static_cast<std::uint32_t>(total);
}

}  // namespace tessel
