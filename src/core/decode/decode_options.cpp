/*
 * Parses the Type 2 search window, falling back to the default when there are no leading digits.
 */
#include "core/decode/decode_options.h"

#include <limits>

#include "core/text/integer_text.h"

namespace tessel {

std::int32_t ParseSearchLimit(std::string_view text) {
    // For example, "abc" yields kDefaultSearchLimit, which is 60.
    return LeadingSignedDigits<std::int32_t>(text).value_or(kDefaultSearchLimit);
}

}  // namespace tessel
