/*
 * Tests ProtocolUpl, which reads a listing of header lines (date, time, "UP", receiver number)
 * each followed by rows of four or eight byte values. Each test builds lines with Header and the
 * row constants and feeds them to ParseLine, which returns true only when a new header closes the
 * transmission in progress. Take then reads the PTT ID, the time and the bytes from the reader.
 * The fixture's registry holds one declared PTT, kKoruPttId, against which low receiver numbers
 * are matched.
 */
#include "core/formats/protocol_upl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/reader_test_support.h"

namespace tessel {
namespace {

using test::kJuly6At065858;
using test::kKoruPttId;
using test::Take;
using test::Transmission;

// Eight values must be split into two groups of four by two spaces; kFour is a single group.
constexpr const char* kEight = "045 210 003 017  100 200 255 000";
constexpr const char* kFour = "011 022 033 044";

// Dates read month-day-year, so the defaults give kJuly6At065858; month 13 in
// BadDateGivesTimeUnknown cannot be a date.
std::string Header(const char* number, const char* date = "07-06-09", const char* time = "06:58:58") {
    return std::string(date) + "  " + time + "  UP " + number + "  -98";
}

// registry_ is declared before upl_ so it is built first; upl_ is handed registry_.Registry() at
// construction.
class ProtocolUplTest : public ::testing::Test {
protected:
    test::TestRegistry registry_;
    ProtocolUpl upl_{registry_.Registry()};
};

TEST_F(ProtocolUplTest, IdentifiesRowsOfSevenOrEightValues) {
    struct Case {
        const char* line;
        bool identifies;
    };
    // legend: the first seven values of an eight-value row identify; headers and short rows do not
    const Case cases[] = {
        {"045 210 003 017  100 200 255 000", true},   {"045 210 003 017  100 200 255", true},
        {"045 210 003 017  100 200", false},          {"045 210 003 017", false},
        {"045 210 003 017 100 200 255 000", false},  // one space before the fifth value
        {"07-06-09  06:58:58  UP 12345  -98", false},
    };
    // A single space before the fifth value does not count as the group break, so that line is not
    // identified.
    for (const auto& c : cases) EXPECT_EQ(upl_.IdentifyLine(c.line), c.identifies) << c.line;
}

// Trace: "12345" with first byte 045 matches the declared PTT, giving kKoruPttId and seven bytes;
// 046 does not match, so 12345 stays and all eight bytes remain.
TEST_F(ProtocolUplTest, ReceiverNumberAndFirstByte) {
    struct Case {
        const char* number;
        const char* firstRow;
        std::uint32_t pttId;
        std::vector<std::uint8_t> bytes;
    };
    // legend: numbers below 16384 are looked up with the first byte; a match drops that byte
    const Case cases[] = {
        {"12345", "045 210 003 017", kKoruPttId, {210, 3, 17, 11, 22, 33, 44}},
        {"12345", "046 210 003 017", 12345, {46, 210, 3, 17, 11, 22, 33, 44}},
        {"20000", "045 210 003 017", 20000, {45, 210, 3, 17, 11, 22, 33, 44}},
        {"87654", "045 210 003 017", 87654, {45, 210, 3, 17, 11, 22, 33, 44}},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh reader, because a header number survives into later rows (see
        // HeaderNumberOutlivesReset).
        ProtocolUpl upl(registry_.Registry());
        EXPECT_FALSE(upl.ParseLine(Header(c.number)));
        EXPECT_FALSE(upl.ParseLine(c.firstRow));
        EXPECT_FALSE(upl.ParseLine(kFour));
        EXPECT_EQ(Take(upl), (Transmission{c.pttId, kJuly6At065858, c.bytes})) << c.number << ' ' << c.firstRow;
    }
}

TEST_F(ProtocolUplTest, TransmissionEndsAtTheNextHeader) {
    EXPECT_FALSE(upl_.ParseLine(Header("20000")));
    EXPECT_FALSE(upl_.ParseLine(kEight));
    EXPECT_FALSE(upl_.ParseLine("not a row"));  // ignored, closes nothing
    EXPECT_FALSE(upl_.ParseLine(kFour));
    // The new header closes the 20000 transmission, so ParseLine returns true while the old ID and
    // time are still readable.
    EXPECT_TRUE(upl_.ParseLine(Header("12345", "07-06-09", "07:00:00")));
    EXPECT_EQ(Take(upl_), (Transmission{20000, kJuly6At065858, {45, 210, 3, 17, 100, 200, 255, 0, 11, 22, 33, 44}}));
    // The header kept back is read before the next row.
    EXPECT_FALSE(upl_.ParseLine(kEight));
    // 07:00:00 is 62 seconds after 06:58:58; 12345 with first byte 45 is the declared PTT, so 045
    // is dropped and seven bytes remain.
    EXPECT_EQ(Take(upl_), (Transmission{kKoruPttId, kJuly6At065858 + 62, {210, 3, 17, 100, 200, 255, 0}}));
}

TEST_F(ProtocolUplTest, SevenValueLineIsReadAsFourValueRow) {
    upl_.ParseLine(Header("20000"));
    upl_.ParseLine("001 002 003 004  005 006 007");
    EXPECT_EQ(Take(upl_).bytes, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST_F(ProtocolUplTest, RowsBeforeAnyHeader) {
    // 0xFFFFFFFF marks an unknown time, and number 0 is used until a header is read.
    EXPECT_EQ(upl_.TxTime(), 0xFFFFFFFF);
    EXPECT_EQ(upl_.HeaderNumber(), 0u);
    upl_.ParseLine(kFour);
    EXPECT_EQ(Take(upl_), (Transmission{0, 0xFFFFFFFF, {11, 22, 33, 44}}));
}

TEST_F(ProtocolUplTest, HeaderNumberOutlivesReset) {
    upl_.ParseLine(Header("20000"));
    upl_.ParseLine(kFour);
    // Reset drops the held bytes but leaves the header number and time, so the next row is still
    // credited to 20000.
    upl_.Reset();
    EXPECT_FALSE(upl_.HasMessage());
    upl_.ParseLine(kFour);
    EXPECT_EQ(Take(upl_), (Transmission{20000, kJuly6At065858, {11, 22, 33, 44}}));
}

TEST_F(ProtocolUplTest, BadDateGivesTimeUnknown) {
    upl_.ParseLine(Header("20000", "13-06-09"));
    upl_.ParseLine(kFour);
    EXPECT_EQ(Take(upl_), (Transmission{20000, 0xFFFFFFFF, {11, 22, 33, 44}}));
}

TEST_F(ProtocolUplTest, ValuesAfterTheThirtySecondAreDropped) {
    upl_.ParseLine(Header("20000"));
    for (int i = 0; i < 4; ++i) upl_.ParseLine(kEight);
    upl_.ParseLine(kFour);
    const auto t = Take(upl_);
    ASSERT_EQ(t.bytes.size(), 32u);
    // Four eight-value rows give exactly 32 bytes and the last is the final 000; the four values
    // of kFour are discarded.
    EXPECT_EQ(t.bytes[31], 0);
}

}  // namespace
}  // namespace tessel
