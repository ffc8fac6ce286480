/*
 * Splits registry values at commas, dropping empty fields, and reads numbers either strictly from
 * a whole field or from its leading digits.
 */
#include "core/registry/entry_fields.h"

#include "core/text/integer_text.h"

namespace tessel {

std::vector<std::string_view> CutEntryFields(std::string_view value) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < value.size()) {
        const std::size_t comma = value.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? value.size() : comma;
        // Only non-empty stretches are kept: "1,,2," gives "1" and "2".
        if (end > start) fields.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

std::optional<std::int32_t> WholeNumber(std::string_view field) {
    // A '+' before the '-' has always been passed over: "+-7" reads as -7.
    if (field.starts_with("+-")) field.remove_prefix(1);
    return WholeInteger<std::int32_t>(field);
}

std::int32_t LeadingNumber(std::string_view field) {
    return LeadingInteger<std::int32_t>(field);
}

}  // namespace tessel
