/*
 * Tests the bit-level helpers used on a fix block: the 6-bit CRC fed field by field, reading
 * fields most significant bit first, sign extension by width, the fix count for each format and
 * length, and the range checks that FirstFixFaults folds into a bit mask.
 */
#include "core/decode/fix_bits.h"

#include <gtest/gtest.h>

#include <array>

namespace tessel {
namespace {

// Fields of 1, 2, 22, 21, 9, 5 and 6 bits (66 in all) are fed with only the day of year set to 1.
// The resulting 0x26 is reused as the CRC of the valid block in the FirstFixFaults test.
TEST(Crc6, AllZeroBlockWithDayOneIs0x26) {
    std::uint8_t crc = 0;
    crc = Crc6Update(crc, 0, 1);   // marker
    crc = Crc6Update(crc, 0, 2);   // format
    crc = Crc6Update(crc, 0, 22);  // longitude
    crc = Crc6Update(crc, 0, 21);  // latitude
    crc = Crc6Update(crc, 1, 9);   // day of year
    crc = Crc6Update(crc, 0, 5);
    crc = Crc6Update(crc, 0, 6);
    EXPECT_EQ(crc, 0x26);
}

TEST(Crc6, FeedsOnlyTheLowBitsMostSignificantFirst) {
    // A single 1 gives x^6 mod (x^6 + x + 1) = x + 1; higher bits of the value are ignored.
    EXPECT_EQ(Crc6Update(0, 1, 1), 0x03);
    // Only the low bit of 0xFE, which is 0, is fed, and a zero bit leaves a zero CRC unchanged.
    EXPECT_EQ(Crc6Update(0, 0xFE, 1), 0x00);
    // Feeding a 2-bit value equals feeding its high bit and then its low bit.
    EXPECT_EQ(Crc6Update(0, 0b10, 2), Crc6Update(Crc6Update(0, 1, 1), 0, 1));
}

// Position 1, width 6 takes bits 011001 from 10110011. Position 7, width 2 spans the last bit of
// byte 0 (1) and the first bit of byte 1 (0), giving 0b10.
TEST(ReadBitField, ReadsFieldsAcrossBytesMostSignificantFirst) {
    const std::array<std::uint8_t, 4> bytes = {0b10110011, 0b01011100, 0xFF, 0x00};
    struct Case {
        unsigned position, width;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0, 1, 1}, {1, 6, 0b011001}, {7, 2, 0b10}, {4, 12, 0b001101011100}, {16, 8, 0xFF}, {0, 32, 0xB35CFF00},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadBitField(bytes, c.position, c.width), c.expected) << c.position;
}

TEST(ReadBitField, AFieldEndingPastTheMessageReadsAsZero) {
    const std::array<std::uint8_t, 2> bytes = {0xFF, 0xFF};
    EXPECT_EQ(ReadBitField(bytes, 8, 8), 0xFFu);
    // Bits 12..17 run past the 16 available bits. The whole field reads 0; it is not a partial
    // value.
    EXPECT_EQ(ReadBitField(bytes, 12, 6), 0u);  // last bit in byte 2
    EXPECT_EQ(ReadBitField(bytes, 16, 1), 0u);
}

// A value at or above 2^(width-1) becomes negative. For example 0x800 in 12 bits is 2048 - 4096 =
// -2048.
TEST(SignExtend, TopBitOfTheWidthIsTheSign) {
    EXPECT_EQ(SignExtend(0x800, 12), -2048);
    EXPECT_EQ(SignExtend(0x7FF, 12), 2047);
    EXPECT_EQ(SignExtend(0x3FFFFF, 22), -1);
    EXPECT_EQ(SignExtend(0x100000, 21), -1048576);
    EXPECT_EQ(SignExtend(0x1FF, 9), -1);
}

// Rows are formats 0..3 and columns the message lengths. Lengths outside the listed set, such as
// 12 and 31, give 1 fix in every format, and format 0 gives 1 fix at every length. For example,
// format 3 gives 5 fixes at lengths 24 and 27 and 6 at 28.
TEST(FixCountFor, FollowsFormatAndLength) {
    const std::size_t lengths[] = {11, 15, 19, 23, 24, 27, 28, 12, 31};
    const unsigned expected[4][9] = {
        {1, 1, 1, 1, 1, 1, 1, 1, 1},
        {1, 2, 1, 3, 1, 4, 1, 1, 1},
        {1, 2, 3, 4, 1, 5, 1, 1, 1},
        {1, 2, 3, 4, 5, 5, 6, 1, 1},
    };
    for (unsigned format = 0; format < 4; ++format)
        for (std::size_t i = 0; i < std::size(lengths); ++i)
            EXPECT_EQ(FixCountFor(format, lengths[i]), expected[format][i]) << format << "/" << lengths[i];
}

// Each case spoils one field just past its limit. The limits are longitude ±1800000, latitude
// ±900000, day of year 1..366, hour below 24, minute below 60, and a CRC equal to the computed
// one. Each spoiled field sets its own bit: 1, 2, 4, 8, 16 or 32.
TEST(FirstFixFaults, FlagsEachOutOfRangeField) {
    FirstFixBlock good;
    good.dayOfYear = 1;
    good.crc = good.computedCrc = 0x26;
    EXPECT_EQ(FirstFixFaults(good), 0);
    struct Case {
        void (*spoil)(FirstFixBlock&);
        std::uint16_t fault;
    };
    const Case cases[] = {
        {[](FirstFixBlock& b) { b.longitude = 1800001; }, 1}, {[](FirstFixBlock& b) { b.longitude = -1800001; }, 1},
        {[](FirstFixBlock& b) { b.latitude = 900001; }, 2},   {[](FirstFixBlock& b) { b.dayOfYear = 0; }, 4},
        {[](FirstFixBlock& b) { b.dayOfYear = 367; }, 4},     {[](FirstFixBlock& b) { b.hour = 24; }, 8},
        {[](FirstFixBlock& b) { b.minute = 60; }, 16},        {[](FirstFixBlock& b) { b.crc = 0x25; }, 32},
    };
    for (const Case& c : cases) {
        FirstFixBlock b = good;
        c.spoil(b);
        EXPECT_EQ(FirstFixFaults(b), c.fault);
    }
}

}  // namespace
}  // namespace tessel
