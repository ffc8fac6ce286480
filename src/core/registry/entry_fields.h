#pragma once
// Cutting a registry value into its fields, and reading numbers out of them.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tessel {

// Fields between commas; a run of commas is one separator, so no field is ever empty.
std::vector<std::string_view> CutEntryFields(std::string_view value);

// The whole field as an optional sign and decimal digits that fit in 32 bits, else empty; a
// '+' right before a '-' is passed over.
std::optional<std::int32_t> WholeNumber(std::string_view field);

// Read as strtol does: leading blanks, an optional sign, the leading digits (0 without any),
// held at the 32-bit limits on overflow.
std::int32_t LeadingNumber(std::string_view field);

}  // namespace tessel
