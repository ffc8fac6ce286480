#include "core/tracks/track_palette.h"

#include <array>

namespace tessel::tracks {
namespace {

// Okabe & Ito (2008), without black first: black reads as a graticule or a coastline on the map,
// so it comes last.
constexpr std::array<Rgb, kPaletteSize> kOkabeIto = {{
    {230, 159, 0},    // orange
    {86, 180, 233},   // sky blue
    {0, 158, 115},    // bluish green
    {213, 94, 0},     // vermillion
    {0, 114, 178},    // blue
    {204, 121, 167},  // reddish purple
    {240, 228, 66},   // yellow
    {0, 0, 0},        // black
}};

}  // namespace

Rgb TrackColour(std::size_t index) {
    return kOkabeIto[index % kPaletteSize];
}

}  // namespace tessel::tracks
