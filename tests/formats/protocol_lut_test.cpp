/*
 * Tests the LUT reader and the day-number date helper. DayNumberToDateText turns a day of the year
 * into a date text, taking the year from a clock reading: a day after today's falls in the
 * previous year, and a day that year lacks gives "Error". ProtocolLut identifies only first lines
 * whose time has hundredths, gathers value bytes from a first line and the indented lines after
 * it, and closes a transmission when the next first line arrives. The fixture gives the reader a
 * test registry and a fixed clock, so every day number resolves against the same date.
 */
#include "core/formats/protocol_lut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/reader_test_support.h"

namespace tessel {
namespace {

using test::kJuly6At065858;
using test::Take;
using test::Transmission;

constexpr std::uint32_t kJan10Of2010 = 1263081600;  // 2010-01-10 00:00:00
constexpr std::uint32_t kDec31Of2009 = 1262217600;  // 2009-12-31 00:00:00, day 365
constexpr std::uint32_t kDec31Of2008 = 1230681600;  // 2008-12-31 00:00:00, day 366

// First line for a given PTT ID, day number and time, always ending in the eight values 45, 210,
// 3, 17, 100, 200, 255, 0 that each test expects as the first bytes.
std::string FirstLine(const char* id, const char* day, const char* time) {
    return std::string("   ") + id + ' ' + day + ' ' + time + "       401.6778360   -12 " +
           "045 210 003 017 100 200 255 000";
}
// Continuation lines, indented to the value columns, adding eight and four values; after a first
// line they bring the total to twenty bytes.
constexpr const char* kEight = "                                                 011 022 033 044 055 066 077 088";
constexpr const char* kFour = "                                                 099 111 122 133";

TEST(DayNumberToDateText, YearFromTheClock) {
    struct Case {
        unsigned day;
        std::uint32_t now;
        const char* text;
    };
    // legend: day of the year, clock, date text
    const Case cases[] = {
        {365, kJan10Of2010, "2009-12-31"},  // after today: last year
        {10, kJan10Of2010, "2010-01-10"},     {1, kJan10Of2010, "2010-01-01"}, {11, kJan10Of2010, "2009-01-11"},
        {60, kDec31Of2009, "2009-03-01"},                                    // common year
        {60, kDec31Of2008, "2008-02-29"},                                    // leap year
        {366, kDec31Of2008, "2008-12-31"},    {366, kJan10Of2010, "Error"},  // 2009 has 365 days
        {366, kDec31Of2009, "2008-12-31"},  // after today's 365: last year, a leap year
        {367, kDec31Of2008 + 86400, "Error"}, {0, kJan10Of2010, "Error"},      {182, kDec31Of2009, "2009-07-01"},
    };
    // With the clock at 2010-01-10, day 10 stays in 2010 while day 11 is after today and goes to
    // 2009-01-11.
    for (const auto& c : cases) EXPECT_EQ(DayNumberToDateText(c.day, c.now), c.text) << c.day << " at " << c.now;
}

class ProtocolLutTest : public ::testing::Test {
protected:
    test::TestRegistry registry_;
    // The clock reads noon of 2010-01-10, so day 187 is after today and falls in 2009, giving
    // 2009-07-06, the date of kJuly6At065858.
    ProtocolLut lut_{registry_.Registry(), [] { return kJan10Of2010 + 43200; }};
};

TEST_F(ProtocolLutTest, IdentifiesFirstLinesOnly) {
    EXPECT_TRUE(lut_.IdentifyLine(FirstLine("40000", "187", "06:58:58.47")));
    EXPECT_FALSE(lut_.IdentifyLine(kEight));
    EXPECT_FALSE(lut_.IdentifyLine(FirstLine("40000", "187", "06:58:58")));  // no hundredths
    EXPECT_FALSE(lut_.IdentifyLine(FirstLine("4000", "187", "06:58:58.47")));
}

TEST_F(ProtocolLutTest, LongIdsHandOnAllButTheLastByte) {
    const std::vector<std::uint8_t> twenty = {45, 210, 3,  17, 100, 200, 255, 0,   11,  22,
                                              33, 44,  55, 66, 77,  88,  99,  111, 122, 133};
    struct Case {
        const char* id;
        std::size_t handedOn;
    };
    // legend: PTT ID, bytes handed on of the 20 collected
    const Case cases[] = {{"40000", 19}, {"32768", 19}, {"32767", 20}, {"12345", 20}};
    // IDs of 32768 and above hand on only 19 of the 20 bytes, and 32767 and below all 20; each
    // case gets a fresh reader so nothing carries over.
    for (const auto& c : cases) {
        ProtocolLut lut(registry_.Registry(), [] { return kJan10Of2010; });
        EXPECT_FALSE(lut.ParseLine(FirstLine(c.id, "187", "06:58:58.47")));
        EXPECT_FALSE(lut.ParseLine(kEight));
        EXPECT_FALSE(lut.ParseLine("   not a LUT line"));  // skipped, closes nothing
        EXPECT_FALSE(lut.ParseLine(kFour));
        const std::uint32_t id = std::stoul(c.id);
        EXPECT_EQ(Take(lut), (Transmission{id, kJuly6At065858, {twenty.begin(), twenty.begin() + c.handedOn}})) << c.id;
    }
}

TEST_F(ProtocolLutTest, NextFirstLineClosesTheTransmission) {
    EXPECT_FALSE(lut_.ParseLine(FirstLine("12345", "187", "06:58:58.47")));
    // The second first line closes the held transmission and is itself kept as the start of the
    // next one.
    EXPECT_TRUE(lut_.ParseLine(FirstLine("23456", "005", "12:34:56.99")));
    EXPECT_EQ(Take(lut_), (Transmission{12345, kJuly6At065858, {45, 210, 3, 17, 100, 200, 255, 0}}));
    EXPECT_FALSE(lut_.ParseLine(kFour));
    // 2010-01-05 12:34:56: the hundredths are ignored
    EXPECT_EQ(Take(lut_), (Transmission{23456, 1262694896, {45, 210, 3, 17, 100, 200, 255, 0, 99, 111, 122, 133}}));
}

TEST_F(ProtocolLutTest, DayOutsideTheYearGivesTimeUnknown) {
    lut_.ParseLine(FirstLine("12345", "366", "06:58:58.47"));  // 366 > day 10: 2009, a common year
    EXPECT_EQ(Take(lut_), (Transmission{12345, 0xFFFFFFFF, {45, 210, 3, 17, 100, 200, 255, 0}}));
}

}  // namespace
}  // namespace tessel
