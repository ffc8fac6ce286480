/*
 * Tests TrackColour: it gives kPaletteSize distinct colours, none equal to the land or sea colour,
 * and repeats them for higher indexes.
 */
#include "core/tracks/track_palette.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace tessel::tracks {
namespace {

TEST(TrackPalette, EightOkabeItoColoursThenRoundAgain) {
    std::set<std::tuple<int, int, int>> seen;
    for (std::size_t i = 0; i < kPaletteSize; ++i) {
        const Rgb colour = TrackColour(i);
        seen.insert({colour.red, colour.green, colour.blue});
        EXPECT_NE(colour, kLandColour);
        EXPECT_NE(colour, kSeaColour);
        // The index is taken modulo the palette size, so track i and track i + kPaletteSize share
        // a colour.
        EXPECT_EQ(TrackColour(i + kPaletteSize), colour);
    }
    EXPECT_EQ(seen.size(), kPaletteSize);
    EXPECT_EQ(TrackColour(0), (Rgb{230, 159, 0}));  // orange
    EXPECT_EQ(TrackColour(7), (Rgb{0, 0, 0}));
    EXPECT_NE(kLandColour, kSeaColour);
}

}  // namespace
}  // namespace tessel::tracks
