#pragma once
// Whole numbers written as text, read in the few ways the formats, the registry, the settings and
// the dialogs need. Pure functions; T is the integer type the reader's value lives in.

#include <concepts>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace tessel {
namespace integer_text {

constexpr bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// The blanks of the C locale's isspace.
constexpr bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A sign and the decimal digits after it, read from the start of the text.
template <std::signed_integral T>
struct SignedDigits {
    bool negative = false;
    std::size_t end = 0;     // where the digits stop
    std::size_t digits = 0;  // how many there are
    bool fits = true;        // whether the value fits in T
    T held = 0;              // the value, held at T's limits when it does not fit
};

template <std::signed_integral T>
constexpr SignedDigits<T> ReadSignedDigits(std::string_view text) {
    using U = std::make_unsigned_t<T>;
    SignedDigits<T> r;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) r.negative = text[i++] == '-';
    // The magnitude of T's minimum; a positive value must stay one below it.
    constexpr U kCap = static_cast<U>(std::numeric_limits<T>::max()) + 1u;
    U magnitude = 0;
    bool over = false;
    for (; i < text.size() && IsDecimalDigit(text[i]); ++i, ++r.digits) {
        const auto digit = static_cast<U>(text[i] - '0');
        if (over || magnitude > (kCap - digit) / 10u) {
            over = true;
        } else {
            magnitude = static_cast<U>(magnitude * 10u + digit);
        }
    }
    r.end = i;
    if (r.negative) {
        r.fits = !over;
        r.held = over || magnitude == kCap ? std::numeric_limits<T>::min() : static_cast<T>(-static_cast<T>(magnitude));
    } else {
        r.fits = !over && magnitude < kCap;
        r.held = r.fits ? static_cast<T>(magnitude) : std::numeric_limits<T>::max();
    }
    return r;
}

}  // namespace integer_text

// An optional sign and the decimal digits right after it, at the very start of the text (no
// blanks), up to the first other character. Empty without a digit; held at T's limits when the
// value does not fit.
template <std::signed_integral T>
constexpr std::optional<T> LeadingSignedDigits(std::string_view text) {
    const auto r = integer_text::ReadSignedDigits<T>(text);
    if (r.digits == 0) return std::nullopt;
    return r.held;
}

// As C's strtol(text, nullptr, 10) with a long as wide as T: leading blanks, an optional sign, the
// leading decimal digits; 0 without digits; held at T's limits when the value does not fit.
template <std::signed_integral T>
constexpr T LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && integer_text::IsBlank(text[i])) ++i;
    return LeadingSignedDigits<T>(text.substr(i)).value_or(T{0});
}

// The whole text as an optional sign and at least one decimal digit, nothing else, with a value
// that fits in T; else empty.
template <std::signed_integral T>
constexpr std::optional<T> WholeInteger(std::string_view text) {
    const auto r = integer_text::ReadSignedDigits<T>(text);
    if (r.digits == 0 || r.end != text.size() || !r.fits) return std::nullopt;
    return r.held;
}

// WholeInteger with a value from low to high (both included); else empty.
template <std::signed_integral T>
constexpr std::optional<T> WholeIntegerInRange(std::string_view text, T low, T high) {
    const auto value = WholeInteger<T>(text);
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

// The whole text as hexadecimal digits of either case (no sign, no "0x"), at least one, with a
// value that fits in T; else empty.
template <std::unsigned_integral T>
constexpr std::optional<T> WholeHex(std::string_view text) {
    if (text.empty()) return std::nullopt;
    T value = 0;
    for (const char c : text) {
        const int nibble = integer_text::HexDigitValue(c);
        if (nibble < 0 || value > (std::numeric_limits<T>::max() >> 4)) return std::nullopt;
        value = static_cast<T>((value << 4) | static_cast<T>(nibble));
    }
    return value;
}

}  // namespace tessel
