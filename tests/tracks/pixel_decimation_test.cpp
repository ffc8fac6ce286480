#include "core/tracks/pixel_decimation.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessel::tracks {
namespace {

TEST(PixelDecimation, APointPerOccupiedPixel) {
    PixelGrid grid;
    grid.Reset(100, 100);
    std::vector<ScreenPoint> points;
    for (int i = 0; i < 100000; ++i) points.push_back({10.0 + (i % 3) * 0.3, 20.0 + (i % 7) * 0.1});  // one pixel
    points.push_back({50.5, 50.5});
    points.push_back({10.2, 20.2});  // back to the first pixel
    DecimatedLine line;
    Decimate(points, 0, grid, line);
    EXPECT_EQ(line.kept, (std::vector<std::uint32_t>{0, 100000}));
    EXPECT_EQ(line.partStarts, (std::vector<std::uint32_t>{0}));
    // Another turn of the world for the same track: the same pixels are taken already.
    DecimatedLine again;
    Decimate(points, 0, grid, again);
    EXPECT_TRUE(again.kept.empty());
}

TEST(PixelDecimation, PointsOffTheViewAreKeptWhereALineMayCrossIt) {
    PixelGrid grid;
    grid.Reset(100, 100);
    const std::vector<ScreenPoint> points = {
        {-50, 50},   // 0 left; the line to 1 crosses the view
        {50, 50},    // 1 inside
        {150, 50},   // 2 right; the line from 1 reaches the view
        {160, 60},   // 3 right, between right neighbours: dropped, the line is cut
        {170, 70},   // 4 right; the line to 5 may cross the view
        {-20, 120},  // 5 left and below; the line to 6 (left) stays outside...
        {-30, 50},   // 6 left; ...but the line from 4 does not
        {-40, 40},   // 7 left, last
    };
    DecimatedLine line;
    Decimate(points, 0, grid, line);
    EXPECT_EQ(line.kept, (std::vector<std::uint32_t>{0, 1, 2, 4, 5}));
    EXPECT_EQ(line.partStarts, (std::vector<std::uint32_t>{0, 3}));
}

TEST(PixelDecimation, AShiftMovesThePointsByATurnOfTheWorld) {
    PixelGrid grid;
    grid.Reset(100, 100);
    const std::vector<ScreenPoint> points = {{410, 10}, {420, 20}};
    DecimatedLine line;
    Decimate(points, -400, grid, line);
    EXPECT_EQ(line.kept, (std::vector<std::uint32_t>{0, 1}));
    DecimatedLine none;
    Decimate(points, 0, grid, none);
    EXPECT_TRUE(none.kept.empty());
}

}  // namespace
}  // namespace tessel::tracks
