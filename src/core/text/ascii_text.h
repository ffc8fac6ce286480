#pragma once
// ASCII-only text helpers: names in settings files and report file names are compared and
// checked byte by byte, whatever the locale.

#include <string>
#include <string_view>

namespace tessel {

inline std::string LowerAscii(std::string_view s) {
    std::string lower(s);
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return lower;
}

// True when `s` is one or more of the digits 0-9 and nothing else.
inline bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace tessel
