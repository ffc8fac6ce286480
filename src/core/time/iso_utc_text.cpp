/*
 * Parses an ISO 8601 UTC text into the system's seconds. Blanks are trimmed, the fixed 19 columns
 * of date and time are checked against the separator pattern, and Digits reads the six numbers. An
 * optional fraction is skipped, and what is left must name UTC. The fields then go through
 * CalendarToSeconds, which does the range checks.
 */
#include "core/time/iso_utc_text.h"

#include "core/time/calendar_time.h"

namespace tessel {
namespace {

constexpr bool IsXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TrimXmlBlanks(std::string_view text) {
    while (!text.empty() && IsXmlBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsXmlBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The `width` digits at `at`, or empty when one of them is not a digit.
std::optional<unsigned> Digits(std::string_view text, std::size_t at, std::size_t width) {
    // Bounds are checked first, so a short text yields empty rather than a read past its end.
    if (at + width > text.size()) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (!IsDigit(text[i])) return std::nullopt;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return value;
}

// "yyyy-mm-ddThh:mm:ss": the separators at these columns.
constexpr std::string_view kSeparators = "    -  -  T  :  :  ";

}  // namespace

std::optional<std::uint32_t> IsoUtcTextToSeconds(std::string_view text) {
    text = TrimXmlBlanks(text);
    if (text.size() < kSeparators.size()) return std::nullopt;
    // A blank in the pattern marks a digit column, which Digits checks below; every other column
    // must match exactly.
    for (std::size_t i = 0; i < kSeparators.size(); ++i) {
        if (kSeparators[i] != ' ' && text[i] != kSeparators[i]) return std::nullopt;
    }
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2);
    const auto minute = Digits(text, 14, 2);
    const auto second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;

    std::string_view rest = text.substr(kSeparators.size());
    // A fraction is a '.' with at least one digit after it and is dropped whole, while a lone '.'
    // is refused. Example: ".000Z" leaves "Z".
    if (rest.starts_with('.')) {
        std::size_t end = 1;
        while (end < rest.size() && IsDigit(rest[end])) ++end;
        if (end == 1) return std::nullopt;
        rest.remove_prefix(end);
    }
    if (rest != "Z" && rest != "+00:00") return std::nullopt;

    CalendarTime c;
    c.year = static_cast<std::uint16_t>(*year);
    c.month = static_cast<std::uint8_t>(*month);
    c.day = static_cast<std::uint8_t>(*day);
    c.hour = static_cast<std::uint8_t>(*hour);
    c.minute = static_cast<std::uint8_t>(*minute);
    c.second = static_cast<std::uint8_t>(*second);
    // Zero makes CalendarToSeconds use month and day.
    c.dayOfYear = 0;
    return CalendarToSeconds(c);
}

}  // namespace tessel
