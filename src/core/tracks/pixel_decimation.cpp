/*
 * Thins a projected track to the points a frame can show. OutcodeOf places a point against the
 * view's four sides. Decimate walks the points in order: it keeps an inside point only when
 * PixelGrid::Take finds its pixel free, and keeps an outside point when a segment to a neighbour
 * may cross the view. After a point whose segments both miss, it starts a new part. The grid must
 * be Reset to the view's size first, and its bits persist across calls.
 */
#include "core/tracks/pixel_decimation.h"

#include <cmath>

namespace tessel::tracks {
namespace {

// Cohen-Sutherland outcodes: two points outside on the same side have no line across the view.
enum : unsigned { kInside = 0, kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };

unsigned OutcodeOf(double x, double y, int width, int height) {
    unsigned code = kInside;
    if (x < 0) code |= kLeft;
    if (x >= width) code |= kRight;
    if (y < 0) code |= kAbove;
    if (y >= height) code |= kBelow;
    return code;
}

}  // namespace

void PixelGrid::Reset(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    // One bit per pixel, rounded up to whole 64-bit words; negative sizes count as zero and every
    // bit starts clear.
    bits_.assign((static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) + 63) / 64, 0);
}

bool PixelGrid::Take(int x, int y) {
    // The index is row-major, and x and y must lie within the grid; Decimate calls Take only for
    // inside points, whose truncated coordinates do.
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    const std::uint64_t bit = std::uint64_t{1} << (at % 64);
    std::uint64_t& word = bits_[at / 64];
    if (word & bit) return false;
    word |= bit;
    return true;
}

void Decimate(std::span<const ScreenPoint> points, double dx, PixelGrid& grid, DecimatedLine& line) {
    const int width = grid.Width();
    const int height = grid.Height();
    bool inPart = false;
    const auto keep = [&](std::size_t i) {
        if (!inPart) line.partStarts.push_back(static_cast<std::uint32_t>(line.kept.size()));
        inPart = true;
        line.kept.push_back(static_cast<std::uint32_t>(i));
    };
    // The first point has no previous segment, which the i > 0 test covers. The last point reuses
    // `previous` as its next, which the bounds test ignores.
    unsigned previous = kLeft | kRight | kAbove | kBelow;
    unsigned code = points.empty() ? kInside : OutcodeOf(points[0].x + dx, points[0].y, width, height);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const unsigned next =
            i + 1 < points.size() ? OutcodeOf(points[i + 1].x + dx, points[i + 1].y, width, height) : previous;
        if (code == kInside) {
            const int x = static_cast<int>(points[i].x + dx);
            const int y = static_cast<int>(points[i].y);
            // A pixel taken already: the line goes on from the last point kept.
            if (grid.Take(x, y)) keep(i);
        } else if ((i > 0 && (code & previous) == 0) || (i + 1 < points.size() && (code & next) == 0)) {
            // Neighbours outside on a common side share a bit, and that segment is rejected.
            // Example: for codes Left, Left, Inside, the first point is dropped and the second is
            // kept, starting a part, because it opens the segment into the view.
            keep(i);
        } else {
            // Neither line at this point reaches the view.
            inPart = false;
        }
        previous = code;
        code = next;
    }
}

}  // namespace tessel::tracks
