#include "core/formats/line_template.h"

#include <array>
#include <cstdint>

namespace tessel {
namespace {

// Each byte's classes as bits; a template column fits when the byte has one of the column's bits.
enum : std::uint16_t {
    kDigit = 1 << 0,
    kHexLetter = 1 << 1,
    kLetter = 1 << 2,
    kSpace = 1 << 3,
    kDot = 1 << 4,
    kPlus = 1 << 5,
    kMinus = 1 << 6,
    kLineFeed = 1 << 7,
    kComma = 1 << 8,
    kColon = 1 << 9,
    kQuestion = 1 << 10,
    kAnyByte = 1 << 11,  // every byte but NUL, which ends a line
};

constexpr std::array<std::uint16_t, 256> kByteClasses = [] {
    std::array<std::uint16_t, 256> classes{};
    for (int c = 1; c < 256; ++c) classes[c] = kAnyByte;
    for (int c = '0'; c <= '9'; ++c) classes[c] |= kDigit;
    for (int c = 'a'; c <= 'z'; ++c) classes[c] |= kLetter | (c <= 'f' ? kHexLetter : 0);
    for (int c = 'A'; c <= 'Z'; ++c) classes[c] |= kLetter | (c <= 'F' ? kHexLetter : 0);
    classes[' '] |= kSpace;
    classes['.'] |= kDot;
    classes['+'] |= kPlus;
    classes['-'] |= kMinus;
    classes['\n'] |= kLineFeed;
    classes[','] |= kComma;
    classes[':'] |= kColon;
    classes['?'] |= kQuestion;
    return classes;
}();

constexpr std::array<std::uint16_t, 256> kColumnAccepts = [] {
    std::array<std::uint16_t, 256> accepts{};
    accepts.fill(kAnyByte);
    accepts['n'] = kDigit;
    accepts['z'] = kDigit | kSpace;
    accepts['x'] = kDigit | kHexLetter;
    accepts['X'] = kHexLetter;
    accepts['a'] = kLetter;
    accepts['A'] = kLetter | kDigit;
    accepts['r'] = kDigit | kDot | kPlus | kMinus | kSpace;
    accepts['L'] = kLineFeed;
    accepts[' '] = kSpace;
    accepts[','] = kComma;
    accepts['-'] = kMinus;
    accepts['.'] = kDot;
    accepts[':'] = kColon;
    accepts['?'] = kQuestion;
    return accepts;
}();

}  // namespace

bool MatchTemplate(std::string_view tmpl, std::string_view line) {
    // Lines are C texts: a NUL ends them, so a NUL within the template's columns makes the line too short.
    if (line.size() < tmpl.size()) return false;
    for (std::size_t i = 0; i < tmpl.size(); ++i) {
        const auto t = static_cast<unsigned char>(tmpl[i]);
        const auto c = static_cast<unsigned char>(line[i]);
        if ((kColumnAccepts[t] & kByteClasses[c]) == 0) return false;
    }
    return true;
}

}  // namespace tessel
