// Days from and to civil dates by the era arithmetic of the proleptic Gregorian calendar
// (400-year eras of 146097 days), exact for any year a report can hold.

#include "core/export/utc_time.h"

#include <array>
#include <cstdio>

#include "core/text/integer_text.h"

namespace tessel::exports {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

bool IsGregorianLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12 before it indexes the table. DaysOfDate tests that range first, and
// the || stops before this call for a bad month.
unsigned MonthLength(int year, unsigned month) {
    static constexpr std::array<unsigned, 12> kLength = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsGregorianLeapYear(year) ? 29 : kLength[month - 1];
}

// Rounds toward minus infinity. FloorDiv(-1, 86400) is -1: -1/86400 is 0, the remainder -1 is not
// zero and the signs differ, so 1 is taken off. Times before 1970 therefore fall on the previous
// day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

struct Clock {
    CivilDate date;
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
};

// For -1 seconds this gives day -1 (1969-12-31) and 86399 seconds into it, which is 23:59:59.
Clock ClockOf(std::int64_t seconds) {
    const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
    const std::int64_t inDay = seconds - days * kSecondsPerDay;
    return {DateOfDays(days), static_cast<unsigned>(inDay / 3600), static_cast<unsigned>(inDay % 3600 / 60),
            static_cast<unsigned>(inDay % 60)};
}

// Year, month, day, hour, minute, second through a printf format.
std::string TimeText(std::int64_t seconds, const char* format) {
    const Clock c = ClockOf(seconds);
    char text[40];
    std::snprintf(text, sizeof text, format, c.date.year, c.date.month, c.date.day, c.hour, c.minute, c.second);
    return text;
}

// A fixed number of digits, the whole text.
std::optional<unsigned> Digits(std::string_view text, std::size_t count) {
    if (text.size() != count) return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (!integer_text::IsDecimalDigit(c)) return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

}  // namespace

std::optional<std::int64_t> DaysOfDate(const CivilDate& date) {
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > MonthLength(date.year, date.month)) {
        return std::nullopt;
    }
    // The year is counted from March, so the leap day is the last day of that year and the month
    // lengths before it never change.
    const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = FloorDiv(y, 400);
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t monthFromMarch = date.month > 2 ? date.month - 3 : date.month + 9;
    // (153 * m + 2) / 5 gives the days before month m counted from March. April (m = 1) gives 155
    // / 5 = 31.
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Traced for 1970-01-01: y = 1969, era = 4, yearOfEra = 369, monthFromMarch = 10, dayOfYear =
    // 306, dayOfEra = 134685 + 92 - 3 + 306 = 135080. Then 4 * 146097 + 135080 = 719468, so the
    // result is 0.
    return era * 146097 + dayOfEra - 719468;
}

CivilDate DateOfDays(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t dayOfEra = z - era * 146097;
    // The divisions remove the leap days from the era's day count so that one division by 365
    // gives the year. Day 0 gives dayOfEra 135080, and (135080 - 92 + 3) / 365 = 369.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    CivilDate date;
    date.day = static_cast<unsigned>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    date.month = static_cast<unsigned>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // January and February belong to the March-based year before, so they add one. For day 0, 369
    // + 1600 + 1 gives 1970.
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

std::optional<std::int64_t> DaysOfDateText(std::string_view text, char mark) {
    // The separators must sit at positions 4 and 7, so every field has exactly its width.
    if (text.size() != 10 || text[4] != mark || text[7] != mark) return std::nullopt;
    const auto year = Digits(text.substr(0, 4), 4);
    const auto month = Digits(text.substr(5, 2), 2);
    const auto day = Digits(text.substr(8, 2), 2);
    if (!year || !month || !day) return std::nullopt;
    return DaysOfDate({static_cast<int>(*year), *month, *day});
}

std::optional<std::int64_t> SecondsOfClockText(std::string_view text) {
    if ((text.size() != 5 && text.size() != 8) || text[2] != ':' || (text.size() == 8 && text[5] != ':')) {
        return std::nullopt;
    }
    const auto hour = Digits(text.substr(0, 2), 2);
    const auto minute = Digits(text.substr(3, 2), 2);
    const auto second = text.size() == 8 ? Digits(text.substr(6, 2), 2) : std::optional<unsigned>(0);
    if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    return *hour * 3600 + *minute * 60 + *second;
}

std::string MovebankTimeText(std::int64_t seconds) {
    return TimeText(seconds, "%04d-%02u-%02u %02u:%02u:%02u.000");
}

std::string IsoTimeText(std::int64_t seconds) {
    return TimeText(seconds, "%04d-%02u-%02uT%02u:%02u:%02uZ");
}

std::optional<std::int64_t> ParseTimeBound(std::string_view text, bool endOfDay) {
    if (text.ends_with('Z')) text.remove_suffix(1);
    if (text.size() < 10) return std::nullopt;
    const auto days = DaysOfDateText(text.substr(0, 10), text[4] == '.' ? '.' : '-');
    if (!days) return std::nullopt;
    const std::int64_t start = *days * kSecondsPerDay;
    // With endOfDay a bare date ends at its last second, start + 86399, so a --to date includes
    // the whole day.
    if (text.size() == 10) return endOfDay ? start + kSecondsPerDay - 1 : start;

    // "HH:MM" or "HH:MM:SS" after a blank or a "T"; Movebank's milliseconds are dropped.
    if (text[10] != ' ' && text[10] != 'T') return std::nullopt;
    std::string_view clock = text.substr(11);
    // The fraction is dropped only after a full HH:MM:SS with at least one digit after the point.
    // It is not rounded, and any number of digits is accepted. "12:30:15." keeps 9 characters and
    // then fails in SecondsOfClockText.
    if (const std::size_t point = clock.find('.'); point == 8 && clock.size() > 9) {
        for (const char c : clock.substr(9)) {
            if (!integer_text::IsDecimalDigit(c)) return std::nullopt;
        }
        clock = clock.substr(0, 8);
    }
    const auto inDay = SecondsOfClockText(clock);
    if (!inDay) return std::nullopt;
    return start + *inDay;
}

}  // namespace tessel::exports
