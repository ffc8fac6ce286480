/*
 * Tests the text forms of decoded values. Coordinates are held in ten-thousandths of a degree and
 * printed with a hemisphere letter or with a sign. Dates and clock times come from seconds since
 * 1970, and bytes print as two hex digits. Out-of-range input becomes "Error".
 */
#include "core/decode/fix_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "decode_fixtures.h"

namespace tessel {
namespace {

struct CoordinateCase {
    std::int32_t value;
    const char* alphanumeric;
    const char* signedText;
};

// Non-zero values get E or W in the alphanumeric form. ±1800000 prints as 180.0000 with no letter
// or sign, and magnitudes past 1800000 give "Error". For example, -1118113 becomes 111.8113W.
TEST(FixText, Longitudes) {
    const CoordinateCase cases[] = {
        {-1118113, "111.8113W", "-111.8113"},
        {1800000, "180.0000", "180.0000"},
        {-1800000, "180.0000", "180.0000"},
        {1800001, "Error", "Error"},
        {-1800001, "Error", "Error"},
        {0, "0.0000", "0.0000"},
        {5, "0.0005E", "0.0005"},
        {-5, "0.0005W", "-0.0005"},
        {1799999, "179.9999E", "179.9999"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LongitudeText(c.value, true), c.alphanumeric) << c.value;
        EXPECT_EQ(LongitudeText(c.value, false), c.signedText) << c.value;
    }
}

// Unlike longitude's 180, ±90 keeps its hemisphere letter and sign. The limit is a magnitude of
// 900000.
TEST(FixText, Latitudes) {
    const CoordinateCase cases[] = {
        {333842, "33.3842N", "33.3842"}, {900000, "90.0000N", "90.0000"}, {-900000, "90.0000S", "-90.0000"},
        {900001, "Error", "Error"},      {-900001, "Error", "Error"},     {0, "0.0000", "0.0000"},
        {-1, "0.0001S", "-0.0001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LatitudeText(c.value, true), c.alphanumeric) << c.value;
        EXPECT_EQ(LatitudeText(c.value, false), c.signedText) << c.value;
    }
}

TEST(FixText, CoordinatesPrintAsPercentSixPointFourFOfTheDegrees) {
    // A fixed seed makes the 20000 sampled values the same on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> longitude(-1799999, 1799999);
    for (int i = 0; i < 20000; ++i) {
        const std::int32_t value = longitude(random);
        char expected[32];
        std::snprintf(expected, sizeof expected, "%6.4f", value * 0.0001);
        ASSERT_EQ(LongitudeText(value, false), value == 0 ? "0.0000" : expected) << value;
    }
}

TEST(FixText, DatesAndTimes) {
    const std::uint32_t t = test::At(2009, 3, 7, 5, 4, 9);
    EXPECT_EQ(DateTextOf(t), "2009.03.07");
    EXPECT_EQ(ClockTextOf(t), "05:04:09");
    EXPECT_EQ(HourMinuteText(5, 4), "05:04");
    // Time 0 is 1 January 1970. 0xFFFFFFFF and 0x80000000 both give "Error". Hex bytes print with
    // two uppercase digits and a leading zero.
    EXPECT_EQ(DateTextOf(0), "1970.01.01");
    EXPECT_EQ(DateTextOf(0xFFFFFFFF), "Error");
    EXPECT_EQ(ClockTextOf(0x80000000), "Error");
    EXPECT_EQ(HexByteText(0x26), "26");
    EXPECT_EQ(HexByteText(0x0A), "0A");
}

}  // namespace
}  // namespace tessel
