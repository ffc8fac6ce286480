/*
 * Tests the two conversions between seconds since 1970 and CalendarTime fields. Known instants are
 * checked field by field. A sweep over the whole unsigned 32-bit range compares SecondsToCalendar
 * with a plain year-by-year walk and converts each result back through CalendarToSeconds. Further
 * cases pin down which fields CalendarToSeconds rejects and which one it prefers. Throughout, the
 * leap rule under test is every fourth year with no century exception, so 2000 and 2100 both have
 * 29 February.
 */
#include "core/time/calendar_time.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

// Reference conversion: walk the years one by one as the rule says.
CalendarTime WalkYears(std::uint32_t seconds) {
    // Only dayNumber, year and dayOfYear are filled in. The loop takes whole years off the day
    // count until what remains falls inside the current year; the +1 makes dayOfYear 1-based. For
    // 0 seconds, days is 0, the loop never runs, and the result is 1970, day 1. The largest input
    // gives 49710 days, which still fits the 16-bit dayNumber.
    CalendarTime c;
    std::uint32_t days = seconds / 86400;
    c.dayNumber = static_cast<std::uint16_t>(days);
    unsigned year = 1970;
    while (days >= YearLength(year)) days -= YearLength(year++);
    c.year = static_cast<std::uint16_t>(year);
    c.dayOfYear = static_cast<std::uint16_t>(days + 1);
    return c;
}

// dayNumber is the number of whole days since 1970-01-01, so the last row gives 0xFFFFFFFF / 86400
// = 49710.
struct ToCalendarCase {
    std::uint32_t seconds;
    unsigned year, month, day, hour, minute, second, dayOfYear, dayNumber;
};

TEST(SecondsToCalendar, KnownDates) {
    const ToCalendarCase cases[] = {
        // seconds      year  mo dd hh mm ss  doy  days
        {0, 1970, 1, 1, 0, 0, 0, 1, 0},
        {951782400, 2000, 2, 29, 0, 0, 0, 60, 11016},  // 2000 is leap under the divisible-by-4 rule
        {1246863538, 2009, 7, 6, 6, 58, 58, 187, 14431},
        {4107542400u, 2100, 2, 29, 0, 0, 0, 60, 47541},   // 2100 is leap too
        {0xFFFFFFFFu, 2106, 2, 6, 6, 28, 15, 37, 49710},  // the unknown time still converts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const CalendarTime t = SecondsToCalendar(c.seconds);
        EXPECT_EQ(t.year, c.year);
        EXPECT_EQ(t.month, c.month);
        EXPECT_EQ(t.day, c.day);
        EXPECT_EQ(t.hour, c.hour);
        EXPECT_EQ(t.minute, c.minute);
        EXPECT_EQ(t.second, c.second);
        EXPECT_EQ(t.dayOfYear, c.dayOfYear);
        EXPECT_EQ(t.dayNumber, c.dayNumber);
        // leapYear is expected to be exactly 1 or 0 by divisibility by 4 alone, so 2100 must
        // report 1.
        EXPECT_EQ(t.leapYear, c.year % 4 == 0 ? 1 : 0);
    }
}

TEST(SecondsToCalendar, AgreesWithYearWalkAndRoundTrips) {
    // The step is 7 days plus 3601 s, which is 608401 s. Each step therefore lands on a different
    // hour, minute and second, and about 7060 instants are checked. The counter is 64-bit so the
    // loop stops after passing 0xFFFFFFFF instead of wrapping round to 0.
    for (std::uint64_t s = 0; s <= 0xFFFFFFFFull; s += 86400ull * 7 + 3601) {
        const auto seconds = static_cast<std::uint32_t>(s);
        const CalendarTime t = SecondsToCalendar(seconds);
        const CalendarTime ref = WalkYears(seconds);
        ASSERT_EQ(t.year, ref.year) << seconds;
        ASSERT_EQ(t.dayOfYear, ref.dayOfYear) << seconds;
        // A dayOfYear of 0 makes CalendarToSeconds work from month and day. Checking both this
        // copy and the unchanged t covers both paths.
        CalendarTime byMonth = t;
        byMonth.dayOfYear = 0;
        ASSERT_EQ(CalendarToSeconds(byMonth), seconds) << seconds;
        ASSERT_EQ(CalendarToSeconds(t), seconds) << seconds;
    }
}

TEST(CalendarToSeconds, FieldRules) {
    struct Case {
        const char* legend;
        CalendarTime in;
        std::optional<std::uint32_t> out;
    };
    // Fields not passed to cal keep their defaults, and the cases rely only on those given here.
    auto cal = [](unsigned y, unsigned doy, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned s) {
        CalendarTime c;
        c.year = static_cast<std::uint16_t>(y);
        c.dayOfYear = static_cast<std::uint16_t>(doy);
        c.month = static_cast<std::uint8_t>(mo);
        c.day = static_cast<std::uint8_t>(d);
        c.hour = static_cast<std::uint8_t>(h);
        c.minute = static_cast<std::uint8_t>(mi);
        c.second = static_cast<std::uint8_t>(s);
        return c;
    };
    // A nonzero dayOfYear overrides month and day: in 2001, day 60 is 31 + 28 + 1, which is 1
    // March. The February 30 case is accepted and runs on: 1235952000 / 86400 = 14305 days. Since
    // 2009-01-01 is day 14245, that is day of year 61, which is 2 March.
    const Case cases[] = {
        {"month 13 without day of year", cal(2009, 0, 13, 1, 0, 0, 0), std::nullopt},
        {"month 0", cal(2009, 0, 0, 1, 0, 0, 0), std::nullopt},
        {"day 0", cal(2009, 0, 1, 0, 0, 0, 0), std::nullopt},
        {"day 32", cal(2009, 0, 1, 32, 0, 0, 0), std::nullopt},
        {"hour 24", cal(2009, 0, 1, 1, 24, 0, 0), std::nullopt},
        {"minute 60", cal(2009, 0, 1, 1, 0, 60, 0), std::nullopt},
        {"second 60", cal(2009, 0, 1, 1, 0, 0, 60), std::nullopt},
        {"day of year wins over month and day", cal(2001, 60, 13, 99, 0, 0, 0), 983404800u},  // 2001-03-01
        {"day 31 of February is only checked against 1-31", cal(2009, 0, 2, 30, 0, 0, 0), 1235952000u},
        {"years before 1970 add nothing", cal(1960, 1, 0, 0, 0, 0, 5), 5u},
        {"day 366 of a common year is the next 1 January", cal(2009, 366, 0, 0, 0, 0, 0), 1262304000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(CalendarToSeconds(c.in), c.out);
    }
}

// Under the every-fourth-year rule 2100 is a leap year, so its day 60 must come back as 29
// February rather than 1 March.
TEST(CalendarToSeconds, Year2100DayOfYear60IsFebruary29) {
    CalendarTime c;
    c.year = 2100;
    c.dayOfYear = 60;
    const auto seconds = CalendarToSeconds(c);
    ASSERT_TRUE(seconds.has_value());
    const CalendarTime back = SecondsToCalendar(*seconds);
    EXPECT_EQ(back.year, 2100);
    EXPECT_EQ(back.month, 2);
    EXPECT_EQ(back.day, 29);
}

}  // namespace
}  // namespace tessel
