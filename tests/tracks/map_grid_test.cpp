/*
 * Tests the map furniture that depends on scale: the graticule spacing for a given number of
 * pixels per degree, degree labels with hemisphere letters, and a scale bar of a round length that
 * fits a width.
 */
#include "core/tracks/map_grid.h"

#include <gtest/gtest.h>

namespace tessel::tracks {
namespace {

TEST(MapGrid, GraticuleLinesStayApart) {
    const struct {
        double pixelsPerDegree;
        double step;
    } cases[] = {{2, 30}, {5, 30}, {9, 10}, {20, 5}, {100, 1}, {1000, 0.1}, {100000, 0.001}};
    for (const auto& c : cases) {
        // The table expects, for example, 10° at 9 px per degree (90 px apart) rather than 5° (45
        // px).
        EXPECT_DOUBLE_EQ(GraticuleStep(c.pixelsPerDegree, 80), c.step) << c.pixelsPerDegree;
        // The one exception to the 80 px minimum is 30°, which is used even when it is too close:
        // at 2 px per degree it is only 60 px apart.
        EXPECT_TRUE(c.step == 30 || c.step * c.pixelsPerDegree >= 80) << c.pixelsPerDegree;
    }
}

TEST(MapGrid, DegreeLabelsNameTheHemisphere) {
    const struct {
        double degrees;
        Axis axis;
        double step;
        const char* text;
    } cases[] = {
        {30, Axis::Longitude, 30, "30\u00B0E"},     {-60, Axis::Longitude, 30, "60\u00B0W"},
        {0, Axis::Longitude, 30, "0\u00B0"},        {180, Axis::Longitude, 30, "180\u00B0"},
        {-180, Axis::Longitude, 30, "180\u00B0"},   {210, Axis::Longitude, 30, "150\u00B0W"},
        {12.5, Axis::Latitude, 0.5, "12.5\u00B0N"}, {-0.25, Axis::Latitude, 0.05, "0.25\u00B0S"},
        {-45, Axis::Latitude, 5, "45\u00B0S"},      {1e-12, Axis::Latitude, 0.1, "0.0\u00B0"},
    };
    // Longitudes outside ±180 wrap, so 210 reads as 150°W. 0 and ±180 get no letter, and the
    // decimals follow the step. A value of 1e-12 with a 0.1 step rounds to 0.0 and so also loses
    // its letter.
    for (const auto& c : cases) EXPECT_EQ(DegreeLabel(c.degrees, c.axis, c.step), c.text) << c.degrees;
}

TEST(MapGrid, ScaleBarHasARoundLengthThatFits) {
    const struct {
        double pixelsPerDegree;
        const char* text;
    } cases[] = {{2, "5000 km"}, {10, "1000 km"}, {100, "100 km"}, {1000, "10 km"}, {50000, "200 m"}};
    for (const auto& c : cases) {
        const ScaleBar bar = ScaleBarFor(c.pixelsPerDegree, 120);
        EXPECT_EQ(bar.text, c.text) << c.pixelsPerDegree;
        // The bar must be at most 120 px and more than 48 px (120 / 2.5) long.
        EXPECT_LE(bar.pixels, 120) << c.pixelsPerDegree;
        EXPECT_GT(bar.pixels, 120 / 2.5) << c.pixelsPerDegree;
    }
}

}  // namespace
}  // namespace tessel::tracks
