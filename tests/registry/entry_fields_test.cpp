#include "core/registry/entry_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace tessel {
namespace {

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
    };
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
    };
    for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.field), c.value) << c.field;
}

}  // namespace
}  // namespace tessel
