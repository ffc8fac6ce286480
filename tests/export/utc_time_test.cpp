/*
 * Checks days counted from 1970-01-01 against civil dates in both directions, the time texts
 * written for the Movebank and ISO targets, and the parsing of time bounds the user types.
 */
#include "core/export/utc_time.h"

#include <gtest/gtest.h>

namespace tessel::exports {
namespace {

TEST(ExportUtcTime, DaysAndDatesBothWays) {
    struct Case {
        CivilDate date;
        std::int64_t days;
    };
    // The cases include a leap day in 2000, and days after the missing leap days of 1900 and 2100.
    const Case cases[] = {
        {{1970, 1, 1}, 0},     {{1969, 12, 31}, -1},  {{2000, 2, 29}, 11016},
        {{2025, 7, 1}, 20270}, {{2100, 3, 1}, 47541}, {{1900, 3, 1}, -25508},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        EXPECT_EQ(DaysOfDate(c.date), c.days);
        const CivilDate back = DateOfDays(c.days);
        EXPECT_EQ(back.year, c.date.year);
        EXPECT_EQ(back.month, c.date.month);
        EXPECT_EQ(back.day, c.date.day);
    }
    // Every day of four centuries goes there and back.
    for (std::int64_t days = -146097; days < 146097; ++days) {
        // 146097 days make one 400-year Gregorian cycle, so the loop covers one whole cycle on
        // each side of the epoch.
        ASSERT_EQ(DaysOfDate(DateOfDays(days)), days);
    }
    // DaysOfDate gives an empty result for a date that does not exist.
    EXPECT_FALSE(DaysOfDate({2100, 2, 29}));  // no leap day in 2100
    EXPECT_FALSE(DaysOfDate({2025, 4, 31}));
    EXPECT_FALSE(DaysOfDate({2025, 13, 1}));
    EXPECT_FALSE(DaysOfDate({2025, 1, 0}));
}

TEST(ExportUtcTime, TextsOfTheTargets) {
    const std::int64_t t = 1751324400;  // 2025-06-30 23:00:00
    EXPECT_EQ(MovebankTimeText(t), "2025-06-30 23:00:00.000");
    EXPECT_EQ(IsoTimeText(t + 59), "2025-06-30T23:00:59Z");
    // One second before the epoch falls on the previous day, not on 1970-01-01.
    EXPECT_EQ(MovebankTimeText(-1), "1969-12-31 23:59:59.000");
}

TEST(ExportUtcTime, TimesTheUserGives) {
    const std::int64_t day = 1751328000;  // 2025-07-01 00:00:00
    struct Case {
        const char* text;
        bool endOfDay;
        std::optional<std::int64_t> time;
    };
    // endOfDay moves a date-only bound to its last second, 86400 - 1 = 86399. "12:30" with
    // endOfDay still gives 12 × 3600 + 30 × 60 = 45000, with no seconds added. A fraction is
    // dropped, but a bare trailing dot is refused. Dates take "-" or "." between their parts, used
    // the same way throughout.
    const Case cases[] = {
        {"2025-07-01", false, day},
        {"2025-07-01", true, day + 86399},
        {"2025.07.01", false, day},
        {"2025-07-01 12:30", true, day + 45000},
        {"2025-07-01T12:30:15", false, day + 45015},
        {"2025-07-01T12:30:15Z", false, day + 45015},
        {"2025-07-01 12:30:15.250", false, day + 45015},
        {"2025-07-01 12:30:15.", false, std::nullopt},
        {"2025-07-01 24:00", false, std::nullopt},
        {"2025-07-32", false, std::nullopt},
        {"2025/07/01", false, std::nullopt},
        {"2025-07.01", false, std::nullopt},
        {"yesterday", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseTimeBound(c.text, c.endOfDay), c.time);
    }
}

}  // namespace
}  // namespace tessel::exports
