#pragma once
// One colour per PTT, from the Okabe-Ito palette: its hues stay apart for readers with any of the
// common colour-vision deficiencies. Pure functions.

#include <cstddef>
#include <cstdint>

namespace tessel::tracks {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr std::size_t kPaletteSize = 8;

// The colour of the track at `index` in the list; after eight the colours come round again.
Rgb TrackColour(std::size_t index);

// The land and the sea under the tracks: pale, so that every track colour stands out on both,
// and neither is a track colour.
inline constexpr Rgb kLandColour{236, 232, 219};
inline constexpr Rgb kSeaColour{214, 228, 240};

}  // namespace tessel::tracks
