/*
 * Checks the integer parsers with case tables. LeadingSignedDigits reads a sign and digits from
 * the very first character and clamps on overflow. LeadingInteger must agree with strtol in base
 * 10. WholeInteger and WholeIntegerInRange accept only a sign and digits over the whole text and
 * reject overflow. WholeHex accepts only hex digits. Each failure prints the text between quotes.
 */
#include "core/text/integer_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {
namespace {

using namespace std::string_view_literals;

// No whitespace or second sign is skipped, and a lone sign gives no value. Reading stops at the
// first non-digit, and values out of range clamp to INT32_MIN or INT32_MAX instead of failing.
TEST(IntegerText, LeadingSignedDigitsStartAtTheFirstCharacter) {
    struct Case {
        std::string_view text;
        // In the cases, "3\0" and "4" are split into two literals because "\04" would be read as a
        // single octal escape; the sv suffix keeps the NUL inside the view.
        std::optional<std::int32_t> value;
    } cases[] = {
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {" 5", std::nullopt},
        {"\t5", std::nullopt},
        {"+-5", std::nullopt},
        {"x5", std::nullopt},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"+15", 15},
        {"-15", -15},
        {"12x", 12},
        {"12 ", 12},
        {"3\0"
         "4"sv,
         3},
        {"2147483647", 2147483647},
        {"2147483648", INT32_MAX},
        {"4294967296", INT32_MAX},
        {"99999999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-99999999999999999999999", INT32_MIN},
    };
    // The embedded NUL ends the digits like any other non-digit, so that case reads 3.
    for (const auto& c : cases) EXPECT_EQ(LeadingSignedDigits<std::int32_t>(c.text), c.value) << "'" << c.text << "'";
}

// As with strtol, all six whitespace characters before the sign are skipped, and text with no
// digits gives 0. "0x1F" gives 0 because base 10 stops at the x, and "- 3" gives 0 because no
// space may follow the sign.
TEST(IntegerText, LeadingIntegerReadsAsStrtol) {
    struct Case {
        std::string_view text;
        std::int32_t value32;
        std::int64_t value64;
    } cases[] = {
        {"", 0, 0},
        {"   ", 0, 0},
        {"+", 0, 0},
        {"-", 0, 0},
        {"abc", 0, 0},
        {"+-5", 0, 0},
        {"42", 42, 42},
        {"2x", 2, 2},
        {"  -3", -3, -3},
        {" \t\n\v\f\r7", 7, 7},
        {"\0"
         "7"sv,
         0, 0},
        {"- 3", 0, 0},
        {"+9z", 9, 9},
        {"000123", 123, 123},
        {"0x1F", 0, 0},
        {"2147483647", INT32_MAX, 2147483647},
        {"2147483648", INT32_MAX, 2147483648},
        {"4294967296", INT32_MAX, 4294967296},
        {"-2147483648", INT32_MIN, -2147483648},
        {"-2147483649", INT32_MIN, -2147483649},
        {"9223372036854775807", INT32_MAX, INT64_MAX},
        {"9223372036854775808", INT32_MAX, INT64_MAX},
        {"-9223372036854775808", INT32_MIN, INT64_MIN},
        {"-9223372036854775809", INT32_MIN, INT64_MIN},
        {"99999999999999999999999", INT32_MAX, INT64_MAX},
    };
    for (const auto& c : cases) {
        // The 32-bit and 64-bit reads differ only in where they clamp; for example, "2147483648"
        // gives INT32_MAX but 2147483648.
        EXPECT_EQ(LeadingInteger<std::int32_t>(c.text), c.value32) << "'" << c.text << "'";
        EXPECT_EQ(LeadingInteger<std::int64_t>(c.text), c.value64) << "'" << c.text << "'";
        // The strtol comparison runs only where long is 64 bits, because values such as 4294967296
        // would clamp differently in a 32-bit long.
        if constexpr (sizeof(long) == sizeof(std::int64_t)) {
            EXPECT_EQ(std::strtol(std::string(c.text).c_str(), nullptr, 10), c.value64) << "'" << c.text << "'";
        }
    }
}

// Any character other than the sign and digits rejects the text, including trailing whitespace and
// a NUL. Leading zeros are fine however many there are. Overflow gives no value instead of
// wrapping; for example, "4294967297" would wrap to 1 in 32 bits.
TEST(IntegerText, WholeIntegerIsSignAndDigitsOnly) {
    struct Case {
        std::string_view text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"++1", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1\n", std::nullopt},
        {"1\0"sv, std::nullopt},
        {"12x", std::nullopt},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"0", 0},
        {"-0", 0},
        {"+0", 0},
        {"+15", 15},
        {"-7", -7},
        {"0000000000000000000042", 42},
        {"2147483647", INT32_MAX},
        {"2147483648", std::nullopt},
        {"-2147483648", INT32_MIN},
        {"-2147483649", std::nullopt},
        {"4294967296", std::nullopt},
        {"4294967297", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(WholeInteger<std::int32_t>(c.text), c.value) << "'" << c.text << "'";
    // The 64-bit bounds are checked on their own; 4294967296 fits in 64 bits though not in 32.
    EXPECT_EQ(WholeInteger<std::int64_t>("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(WholeInteger<std::int64_t>("9223372036854775808"), std::nullopt);
    EXPECT_EQ(WholeInteger<std::int64_t>("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(WholeInteger<std::int64_t>("-9223372036854775809"), std::nullopt);
    EXPECT_EQ(WholeInteger<std::int64_t>("4294967296"), 4294967296);
}

// Both bounds are inclusive, and the whole-text rule comes first: "12 " fails on its form, and
// "4294967297" fails on overflow instead of wrapping to 1, which would lie inside 0..999999. "-0"
// reads as 0 and so passes.
TEST(IntegerText, WholeIntegerInRangeIncludesBothEnds) {
    struct Case {
        std::string_view text;
        std::int32_t low;
        std::int32_t high;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"1", 1, 255, 1},
        {"255", 1, 255, 255},
        {"+255", 1, 255, 255},
        {"0", 1, 255, std::nullopt},
        {"256", 1, 255, std::nullopt},
        {"-1", 0, 999999, std::nullopt},
        {"-0", 0, 999999, 0},
        {"999999", 0, 999999, 999999},
        {"1000000", 0, 999999, std::nullopt},
        {"", 0, 999999, std::nullopt},
        {"12 ", 0, 999999, std::nullopt},
        {"4294967297", 0, 999999, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WholeIntegerInRange<std::int32_t>(c.text, c.low, c.high), c.value) << "'" << c.text << "'";
    }
}

// No 0x prefix, sign or whitespace is allowed. Overflow is judged by value, not digit count:
// "0001ABCDEF" has ten digits yet fits, while "100000000" is 2^32 and does not.
TEST(IntegerText, WholeHexTakesEitherCaseAndNothingElse) {
    struct Case {
        std::string_view text;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {"", std::nullopt},
        {"0", 0},
        {"a", 10},
        {"F", 15},
        {"1aBcDeF", 0x1ABCDEF},
        {"0001ABCDEF", 0x1ABCDEF},
        {"FFFFFFFF", 0xFFFFFFFF},
        {"100000000", std::nullopt},
        {"0x1F", std::nullopt},
        {"+1F", std::nullopt},
        {"-1", std::nullopt},
        {" 1F", std::nullopt},
        {"1F ", std::nullopt},
        {"1G", std::nullopt},
        {"1\0"sv, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(WholeHex<std::uint32_t>(c.text), c.value) << "'" << c.text << "'";
    // For a one-byte type, "FF" is 255 and fits, while "100" is 256 and is rejected.
    EXPECT_EQ(WholeHex<std::uint8_t>("FF"), 0xFF);
    EXPECT_EQ(WholeHex<std::uint8_t>("100"), std::nullopt);
}

}  // namespace
}  // namespace tessel
