#include "core/formats/line_template.h"

namespace tessel {
namespace {

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsHexLetter(char c) {
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr bool ColumnFits(char t, char c) {
    switch (t) {
        case 'n':
            return IsDigit(c);
        case 'z':
            return IsDigit(c) || c == ' ';
        case 'x':
            return IsDigit(c) || IsHexLetter(c);
        case 'X':
            return IsHexLetter(c);
        case 'a':
            return IsLetter(c);
        case 'A':
            return IsLetter(c) || IsDigit(c);
        case 'r':
            return IsDigit(c) || c == '.' || c == '+' || c == '-' || c == ' ';
        case 'L':
            return c == '\n';
        case ' ':
        case ',':
        case '-':
        case '.':
        case ':':
        case '?':
            return c == t;
        default:
            return true;
    }
}

}  // namespace

bool MatchTemplate(std::string_view tmpl, std::string_view line) {
    // Lines are C texts: they end at a NUL.
    if (const auto nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
    if (line.size() < tmpl.size()) return false;
    for (std::size_t i = 0; i < tmpl.size(); ++i) {
        if (!ColumnFits(tmpl[i], line[i])) return false;
    }
    return true;
}

}  // namespace tessel
