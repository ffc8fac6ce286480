/*
 * Checks whether a LIBKML export fits in free memory. MemAvailableBytes reads /proc/meminfo and
 * parses its MemAvailable line. KmlMemoryProblem multiplies the fix count by kKmlBytesPerFix and
 * compares the result with that amount.
 */
#include "gis/kml_memory.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace tessel::exports {
namespace {

std::string Gigabytes(std::uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

}  // namespace

std::optional<std::uint64_t> MemAvailableBytes(std::string_view meminfo) {
    constexpr std::string_view kKey = "MemAvailable:";
    while (!meminfo.empty()) {
        const std::size_t end = meminfo.find('\n');
        std::string_view line = meminfo.substr(0, end);
        // Without a final newline, the last line is the rest of the text and the loop ends after
        // it.
        meminfo = end == std::string_view::npos ? std::string_view() : meminfo.substr(end + 1);
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        while (line.starts_with(' ')) line.remove_prefix(1);
        std::uint64_t kilobytes = 0;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
        // The number must be followed by exactly " kB". For example, "MemAvailable:    8000000 kB"
        // gives 8000000 × 1024 = 8192000000 bytes; any other form gives empty.
        if (error != std::errc{} || std::string_view(rest, line.data() + line.size() - rest) != " kB")
            return std::nullopt;
        return kilobytes * 1024;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> MemAvailableBytes() {
    std::ifstream file("/proc/meminfo");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return MemAvailableBytes(text);
}

std::optional<std::string> KmlMemoryProblem(std::size_t fixes, std::optional<std::uint64_t> available) {
    const std::uint64_t needed = static_cast<std::uint64_t>(fixes) * kKmlBytesPerFix;
    // Unknown memory lets the export go ahead. For example, 1000000 fixes need 6144000000 bytes,
    // shown as "6.1 GB" because Gigabytes divides by 1e9.
    if (!available || needed <= *available) return std::nullopt;
    return "a KML of " + std::to_string(fixes) + " fixes needs about " + Gigabytes(needed) +
           " of memory while it is written, and " + Gigabytes(*available) +
           " is free; export fewer fixes (--ptt, --from, --to, --min-seen) or to GeoPackage";
}

}  // namespace tessel::exports
