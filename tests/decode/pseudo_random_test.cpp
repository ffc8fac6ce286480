/*
 * Checks PseudoRandom against a register clocked bit by bit in the test: one word per 16 clocks
 * for every one of the 65536 seeds, the zero register, and how ApplyKeystream spends words on
 * bytes. The reference keeps the register in 32 bits, so each bit shifted past bit 15 piles up
 * above it, and the word is those 16 bits in the order they left.
 */
#include "core/decode/pseudo_random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tessel {
namespace {

// The register clocked one bit at a time, as the transmitters do it.
std::uint16_t ReferenceWord(std::uint16_t& reg) {
    std::uint32_t r = reg;
    // A set top bit takes the feedback. For seed 1, fifteen plain shifts give 0x8000; then (0x8000
    // ^ 0x0663) << 1 plus 1 is 0x10CC7, which is word 1 and register 0x0CC7.
    for (int i = 0; i < 16; ++i) r = (r & 0x8000u) ? (((r ^ 0x0663u) << 1) + 1) : (r << 1);
    reg = static_cast<std::uint16_t>(r);
    return static_cast<std::uint16_t>(r >> 16);
}

TEST(PseudoRandom, SeedOneShiftsOutFifteenZerosThenAOne) {
    PseudoRandom prng;
    prng.SetSeed(1);
    EXPECT_EQ(prng.NextWord(), 0x0001);
    EXPECT_EQ(prng.Register(), 0x0CC7);  // (0x8000 ^ 0x0663) << 1, plus the bit fed back
}

TEST(PseudoRandom, ZeroRegisterStaysZero) {
    PseudoRandom prng;
    prng.SetSeed(0);
    // A zero register never takes the feedback branch, so its keystream is all zero and leaves the
    // bytes as they were.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(prng.NextWord(), 0);
    std::array<std::uint8_t, 5> bytes = {1, 2, 3, 4, 5};
    prng.ApplyKeystream(bytes);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 5>{1, 2, 3, 4, 5}));
}

TEST(PseudoRandom, EveryRegisterStepsAsClockedBitByBit) {
    for (std::uint32_t seed = 0; seed <= 0xFFFF; ++seed) {
        PseudoRandom prng;
        prng.SetSeed(static_cast<std::uint16_t>(seed));
        std::uint16_t reference = static_cast<std::uint16_t>(seed);
        const std::uint16_t expected = ReferenceWord(reference);
        ASSERT_EQ(prng.NextWord(), expected) << seed;
        ASSERT_EQ(prng.Register(), reference) << seed;
        if (seed != 0) {
            ASSERT_NE(reference, 0) << "a non-zero register never reaches 0";
        }
    }
}

TEST(PseudoRandom, KeystreamUsesOneWordPerTwoBytesHighByteFirst) {
    // 15 bytes take 8 words; the last word's low byte is not used.
    std::vector<std::uint8_t> bytes(15, 0);
    PseudoRandom prng;
    prng.SetSeed(0xBEEF);
    prng.ApplyKeystream(bytes);

    std::uint16_t reg = 0xBEEF;
    for (std::size_t i = 0; i < 16; i += 2) {
        const std::uint16_t w = ReferenceWord(reg);
        EXPECT_EQ(bytes[i], w >> 8);
        if (i + 1 < bytes.size()) {
            EXPECT_EQ(bytes[i + 1], w & 0xFF);
        }
    }
    // The unused low byte still costs a whole word, so the register ends eight words on.
    EXPECT_EQ(prng.Register(), reg);
}

}  // namespace
}  // namespace tessel
