/*
 * Tests the UPL400 reader, which reads comma-separated lines of date and time fields, a PTT ID, a
 * letter code and three-digit values. Each line of seven or more fields is one whole transmission,
 * and ParseLine returns true for it. A line with fewer fields leaves the held ID and message as
 * they were. A short ID written as "?012345" or "012345" turns into kKoruPttId and drops its first
 * byte when that byte is 045. With a first byte of 046, or with ID 020000, the number and the byte
 * are kept.
 */
#include "core/formats/protocol_upl400.h"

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

class ProtocolUpl400Test : public ::testing::Test {
protected:
    test::TestRegistry registry_;
    ProtocolUpl400 upl400_{registry_.Registry()};
};

TEST_F(ProtocolUpl400Test, IdentifiesLinesWithAtLeastThreeValues) {
    struct Case {
        const char* line;
        bool identifies;
    };
    // legend: 6-digit ID with or without "?", letter and one or two digits, three 3-digit values
    const Case cases[] = {
        {"2009,07,06,06,58,58,123456,A12,045,210,003", true},  {"2009,07,06,06,58,58,123456,A1,045,210,003,017", true},
        {"2009,07,06,06,58,58,?012345,B12,045,210,003", true}, {"2009,07,06,06,58,58,?012345,B1,045,210,003", true},
        {"2009,07,06,06,58,58,123456,A12,045,210", false},     {"2009,07,06,06,58,58,12345,A12,045,210,003", false},
        {"09,07,06,06,58,58,123456,A12,045,210,003", false},   {"2009,07,06,06,58,58,123456,12,045,210,003", false},
    };
    for (const auto& c : cases) EXPECT_EQ(upl400_.IdentifyLine(c.line), c.identifies) << c.line;
}

TEST_F(ProtocolUpl400Test, EveryLineIsATransmission) {
    std::string thirtyOne = "2009,07,06,06,58,58,123456,A12";
    std::vector<std::uint8_t> counting;
    for (int i = 0; i < 31; ++i) {
        // Pads the values 0 to 30 to three digits, such as ",007" and ",030".
        thirtyOne += i < 10 ? ",00" + std::to_string(i) : ",0" + std::to_string(i);
        counting.push_back(static_cast<std::uint8_t>(i));
    }
    // Adds three values, so 32 are handed on and 033 is dropped.
    std::string thirtyFour = thirtyOne + ",031,032,033";
    counting.push_back(31);

    struct Case {
        std::string line;
        Transmission expected;
    };
    // legend: line -> PTT ID, time, bytes handed on
    const std::vector<Case> cases = {
        {thirtyOne, {123456, kJuly6At065858, {counting.begin(), counting.begin() + 31}}},
        {thirtyFour, {123456, kJuly6At065858, counting}},  // past the 32nd: dropped
        {"2009,07,06,06,58,58,?012345,B3,045,100,200", {kKoruPttId, kJuly6At065858, {100, 200}}},
        {"2009,07,06,06,58,58,?012345,B3,046,100,200", {12345, kJuly6At065858, {46, 100, 200}}},
        {"2009,07,06,06,58,58,012345,B3,045,100,200", {kKoruPttId, kJuly6At065858, {100, 200}}},
        {"2009,07,06,06,58,58,020000,B3,045,100,200", {20000, kJuly6At065858, {45, 100, 200}}},
        {"2009,07,06,06,58,58,054321,C1,001,,002,,,003", {54321, kJuly6At065858, {1, 2, 3}}},
        {",2009,07,06,06,58,58,054321,C1,001,002", {54321, kJuly6At065858, {1, 2}}},
        {"2009,07,06,06,58,58,054321,C1,007,7,008", {54321, kJuly6At065858, {7}}},
        {"2009,07,06,06,58,58,054321,C1,007,12a,008", {54321, kJuly6At065858, {7}}},
        {"2009,07,06,06,58,58,054321,C1,1234,255,256", {54321, kJuly6At065858, {210, 255, 0}}},
        {"2009,07,06,06,58,58,054321,C1,123abc,004", {54321, kJuly6At065858, {123, 4}}},
        {"09,07,06,06,58,58,054321,C1,001,002,003", {54321, 0xFFFFFFFF, {1, 2, 3}}},
        {"2009,07,06,24,58,58,054321,C1,001,002,003", {54321, 0xFFFFFFFF, {1, 2, 3}}},
        {"2009,07,06,06,58,58,054321,C1", {54321, kJuly6At065858, {}}},
        {"2009,07,06,06,58,58,054321", {54321, kJuly6At065858, {}}},
    };
    // From the cases: empty fields are skipped, a value that is not three digits ends the list
    // ("7", "12a"), and "1234" keeps its low byte 210 while 256 gives 0. A bad date or hour 24
    // gives time 0xFFFFFFFF but keeps the values.
    for (const auto& c : cases) {
        EXPECT_TRUE(upl400_.ParseLine(c.line)) << c.line;
        EXPECT_EQ(Take(upl400_), c.expected) << c.line;
    }
}

TEST_F(ProtocolUpl400Test, LineOfFewerThanSevenFieldsChangesNothing) {
    ASSERT_TRUE(upl400_.ParseLine("2009,07,06,06,58,58,054321,C1,001,002"));
    for (const char* line : {"", ",,,", "2009,07,06,06,58,58"}) {
        EXPECT_FALSE(upl400_.ParseLine(line)) << line;
        // The too-short line leaves the ID of 054321 and the held message in place.
        EXPECT_EQ(upl400_.PttId(), 54321u);
        EXPECT_TRUE(upl400_.HasMessage());
    }
}

// Without values there is no first byte to match: no lookup on the previous message's byte.
TEST_F(ProtocolUpl400Test, ShortIdWithoutValuesStaysEmpty) {
    ASSERT_TRUE(upl400_.ParseLine("2009,07,06,06,58,58,?012345,B3,045,100,200"));
    Take(upl400_);
    ASSERT_TRUE(upl400_.ParseLine("2009,07,06,06,59,58,?012345,B3"));
    EXPECT_FALSE(upl400_.HasMessage());
    // With no first byte there is nothing to compare with 045, so the ID stays 12345 and the time
    // is one minute later, +60 seconds.
    EXPECT_EQ(Take(upl400_), (Transmission{12345, kJuly6At065858 + 60, {}}));
}

}  // namespace
}  // namespace tessel
