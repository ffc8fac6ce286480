/*
 * Tests MapView, an equirectangular view. Its centre falls at the middle of the screen, y grows
 * downward, and longitude spacing is scaled by the cosine of the centre latitude. Project and
 * Unproject are inverses. Zoomed scales pixelsPerDegree around a screen point, Panned moves the
 * view by pixels and wraps the centre longitude, BoundsOf finds the smallest longitude span round
 * the globe, and Fitted chooses a view showing given bounds.
 */
#include "core/tracks/map_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessel::tracks {
namespace {

TEST(MapView, ProjectsAndBackWithLongitudesShrunkByTheCentreLatitude) {
    MapView view;
    view.width = 800;
    view.height = 400;
    view.pixelsPerDegree = 10;
    view.centreLongitude = 20;
    view.centreLatitude = 60;  // cos 60 = 0.5
    // The centre place lands at the middle of the screen: (800 / 2, 400 / 2).
    const ScreenPoint centre = Project(view, 20, 60);
    EXPECT_DOUBLE_EQ(centre.x, 400);
    EXPECT_DOUBLE_EQ(centre.y, 200);
    const ScreenPoint east = Project(view, 30, 60);
    // 10 degrees × 10 px × cos 60° (0.5) = 50 px.
    EXPECT_NEAR(east.x - centre.x, 50, 1e-9);  // 10 degrees at half the scale of latitude
    const ScreenPoint north = Project(view, 20, 70);
    EXPECT_NEAR(centre.y - north.y, 100, 1e-9);
    // Longitude 190 comes back as 190, not -170, which shows that Project and Unproject themselves
    // do not wrap.
    for (const LonLat place : {LonLat{-170, -80}, LonLat{25.5, 61.25}, LonLat{190, 0}}) {
        const LonLat back = Unproject(view, Project(view, place.longitude, place.latitude));
        EXPECT_NEAR(back.longitude, place.longitude, 1e-9);
        EXPECT_NEAR(back.latitude, place.latitude, 1e-9);
    }
}

TEST(MapView, ZoomKeepsThePlaceUnderThePointer) {
    // The pan checks below show that WorldView(720, 360) centres on 0, 0 at 2 px per degree:
    // longitude 0 sits at x = 360 and 400 px is 200 degrees.
    const MapView world = WorldView(720, 360);
    const ScreenPoint pointer{600, 90};
    const LonLat before = Unproject(world, pointer);
    for (const double factor : {1.25, 4.0, 0.8}) {
        // Zooming about the pointer must keep the place under it on the same pixel, for zooming in
        // and out alike.
        const MapView zoomed = Zoomed(world, pointer, factor);
        const ScreenPoint after = Project(zoomed, before.longitude, before.latitude);
        EXPECT_NEAR(after.x, pointer.x, 1e-6) << factor;
        EXPECT_NEAR(after.y, pointer.y, 1e-6) << factor;
    }
    EXPECT_NEAR(Zoomed(world, pointer, 4.0).pixelsPerDegree, world.pixelsPerDegree * 4, 1e-9);
}

TEST(MapView, PanningFollowsThePointerAndWrapsTheCentre) {
    const MapView world = WorldView(720, 360);
    // Pointer right, then up: the map follows.
    EXPECT_NEAR(Project(Panned(world, 100, 0), 0, 0).x, 360 + 100, 1e-9);
    EXPECT_NEAR(Project(Panned(world, 0, -50), 0, 0).y, 180 - 50, 1e-9);
    // Dragging 400 px to the left at 2 px per degree moves the centre 200° east, which wraps from
    // 200 to -160.
    const MapView round = Panned(world, -200 * 2, 0);  // 200 degrees east of 0
    EXPECT_NEAR(round.centreLongitude, -160, 1e-9);
}

struct BoundsCase {
    const char* legend;
    std::vector<LonLat> places;
    double west, east, south, north;
};

TEST(MapView, BoundsTakeTheShorterWayRound) {
    // Bounds skip the widest empty gap in longitude. In the Pacific case, -170 and -175 become 190
    // and 185, giving 170..190, so east may exceed 180. With three places 100° apart, the 160° gap
    // across the antimeridian is skipped, giving -100..100.
    const BoundsCase cases[] = {
        {"one place", {{10, 20}}, 10, 10, 20, 20},
        {"both sides of Greenwich", {{-5, 50}, {5, 52}, {2, 48}}, -5, 5, 48, 52},
        {"across the antimeridian", {{179.5, -30}, {-179.5, -31}}, 179.5, 180.5, -31, -30},
        {"Pacific islands on both sides", {{170, 0}, {-170, 1}, {178, 2}, {-175, 3}}, 170, 190, 0, 3},
        {"over most of the world", {{-100, 0}, {0, 0}, {100, 0}}, -100, 100, 0, 0},
    };
    for (const auto& c : cases) {
        const auto bounds = BoundsOf(c.places);
        ASSERT_TRUE(bounds) << c.legend;
        EXPECT_DOUBLE_EQ(bounds->west, c.west) << c.legend;
        EXPECT_DOUBLE_EQ(bounds->east, c.east) << c.legend;
        EXPECT_DOUBLE_EQ(bounds->south, c.south) << c.legend;
        EXPECT_DOUBLE_EQ(bounds->north, c.north) << c.legend;
    }
    // An empty list has no bounds.
    EXPECT_FALSE(BoundsOf({}));
}

TEST(MapView, AFittedViewHoldsEveryPlace) {
    const std::vector<std::vector<LonLat>> sets = {
        {{179.5, -30}, {-179.5, -31}},
        {{-147.5, 65.2}, {-150.1, 61.0}, {-149.0, 70.1}},
        {{12.0, 45.0}},
    };
    for (const auto& places : sets) {
        const MapView view = Fitted(*BoundsOf(places), 640, 480);
        // The loop puts each longitude within 180° of the centre itself, because Project does not
        // wrap.
        for (const LonLat& place : places) {
            // The turn of the world nearest the centre.
            double longitude = place.longitude;
            while (longitude - view.centreLongitude > 180) longitude -= 360;
            while (longitude - view.centreLongitude < -180) longitude += 360;
            const ScreenPoint p = Project(view, longitude, place.latitude);
            EXPECT_GE(p.x, 0);
            EXPECT_LT(p.x, 640);
            EXPECT_GE(p.y, 0);
            EXPECT_LT(p.y, 480);
        }
    }
    // A single place is shown at a regional scale, not at the closest zoom.
    EXPECT_LT(Fitted(*BoundsOf(sets[2]), 640, 480).pixelsPerDegree, 1000);
}

}  // namespace
}  // namespace tessel::tracks
