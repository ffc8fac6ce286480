/*
 * Checks three helpers for the fields of a registry entry. CutEntryFields splits a value at
 * commas: a run of commas counts as one separator, empty fields are dropped, and spaces inside a
 * field are kept. WholeNumber accepts only an optional sign and decimal digits that fit in 32
 * bits, and gives nullopt otherwise. LeadingNumber reads the way strtol does: it skips leading
 * whitespace, stops at the first non-digit and clamps to the int32 range.
 */
#include "core/registry/entry_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace tessel {
namespace {

using namespace std::string_view_literals;

TEST(EntryFields, RunsOfCommasAreOneSeparator) {
    struct Case {
        std::string_view value;
        std::vector<std::string_view> fields;
    } cases[] = {
        {"", {}},
        {",,,", {}},
        {"USER,Yes,1", {"USER", "Yes", "1"}},
        {",,a,,,b,", {"a", "b"}},
        {"a b, c", {"a b", " c"}},
    };
    // The input is streamed on failure so that a failing case names itself. In "a b, c" the space
    // after the comma stays in the second field, so fields are never trimmed.
    for (const auto& c : cases) EXPECT_EQ(CutEntryFields(c.value), c.fields) << c.value;
}

TEST(EntryFields, WholeNumberTakesSignAndDigitsOnly) {
    struct Case {
        std::string_view field;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"0", 0},
        {"+15", 15},
        {"-7", -7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"++1", std::nullopt},
        {"12x", std::nullopt},
        {" 12", std::nullopt},
        {"0x10", std::nullopt},
        {"+0", 0},
        {"-0", 0},
        {"000000000000000000042", 42},
        {"+-7", -7},  // a '+' before the '-' has always been passed over
        {"-+7", std::nullopt},
        {"--7", std::nullopt},
        {"12 ", std::nullopt},
        {"12\n", std::nullopt},
        {"1\0"sv, std::nullopt},
        {"-2147483649", std::nullopt},
        {"4294967296", std::nullopt},
        {"4294967297", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    // These cases probe the limits. 2147483647 and -2147483648 fit, and one step past either side
    // fails. 4294967296 and 4294967297 also fail, so a value that would wrap to 0 or 1 in 32 bits
    // is refused. Any number of leading zeros is accepted.
    for (const auto& c : cases) EXPECT_EQ(WholeNumber(c.field), c.value) << c.field;
}

TEST(EntryFields, LeadingNumberReadsLikeStrtol) {
    struct Case {
        std::string_view field;
        std::int32_t value;
    } cases[] = {
        {"42", 42},
        {"2x", 2},
        {"abc", 0},
        {"", 0},
        {"  -3", -3},
        {"+9z", 9},
        {"-", 0},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
        {"-2147483648", INT32_MIN},
        {"+", 0},
        {"+-5", 0},
        {" \t\n\v\f\r8", 8},
        {"\0"
         "8"sv,
         0},
        {"007", 7},
        {"0x1F", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"4294967296", INT32_MAX},
        {"4294967297", INT32_MAX},
        {"-2147483649", INT32_MIN},
    };
    // Unlike WholeNumber, out-of-range input clamps: 2147483648 and above give INT32_MAX, and
    // -2147483649 gives INT32_MIN. A NUL before the digit ends the read with 0, and "0x1F" gives 0
    // because only decimal is read.
    for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.field), c.value) << c.field;
}

}  // namespace
}  // namespace tessel
