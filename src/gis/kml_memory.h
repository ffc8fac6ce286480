#pragma once
// GDAL's LIBKML driver, the one that writes time stamps, holds the whole document until it closes:
// about 5.3 KB per fix, 8.5 GB for 1.65 million. An export that would not fit in the memory the
// system has free is refused before it starts, instead of ending with the process killed and the
// machine swapping. Pure functions, and the one read of /proc/meminfo.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::exports {

// What the driver needs per fix, with room to spare.
inline constexpr std::uint64_t kKmlBytesPerFix = 6 * 1024;

// MemAvailable of /proc/meminfo's text, in bytes; empty when it is not there.
std::optional<std::uint64_t> MemAvailableBytes(std::string_view meminfo);
std::optional<std::uint64_t> MemAvailableBytes();

// Why a KML of this many fixes is refused; empty when it fits or nothing is known of the memory.
std::optional<std::string> KmlMemoryProblem(std::size_t fixes, std::optional<std::uint64_t> available);

}  // namespace tessel::exports
