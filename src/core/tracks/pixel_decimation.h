#pragma once
// What of a track is drawn at a zoom: a point per pixel it occupies, lines between the points kept
// in time order. A million fixes fall on far fewer pixels, so a frame costs what the picture holds,
// not what the data holds. Points off the view are kept only where a line to or from them may
// cross it; elsewhere the line is cut into parts. Pure functions over a caller's buffers.

#include <cstdint>
#include <span>
#include <vector>

#include "core/tracks/map_view.h"

namespace tessel::tracks {

// Which pixels of the view a track has a point on already.
class PixelGrid {
public:
    // Empty, for a view of this size.
    void Reset(int width, int height);
    // True when the pixel was free (it is taken now).
    bool Take(int x, int y);
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint64_t> bits_;
};

struct DecimatedLine {
    std::vector<std::uint32_t> kept;        // indexes of the points kept, in order
    std::vector<std::uint32_t> partStarts;  // where each part starts in `kept`
    void Clear() {
        kept.clear();
        partStarts.clear();
    }
};

// The points of one track in the view (shifted by `dx` pixels, a turn of the world), added to
// `line`; `grid` keeps the pixels taken across calls for the same track.
void Decimate(std::span<const ScreenPoint> points, double dx, PixelGrid& grid, DecimatedLine& line);

}  // namespace tessel::tracks
