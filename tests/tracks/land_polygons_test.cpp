/*
 * Tests LoadLandPolygons, which reads a GeoJSON file into a LandMap. Each polygon keeps its rings
 * and its west and east bounds. When no land can be read, polygons stays empty and problem names
 * the file and the reason. The checks use the bundled Natural Earth land file, a small file
 * written in a temporary folder, and files that cannot be read.
 */
#include <gtest/gtest.h>

#include "gis/land_polygons_file.h"
#include "support/temp_dir.h"

namespace tessel::tracks {
namespace {

using test::TempDir;
using test::WriteFile;

const std::filesystem::path kNaturalEarth =
    std::filesystem::path(TESSEL_TEST_DATA) / "../../share/map/ne_110m_land.geojson";

// Even-odd ray test. Each edge from ring[j] to ring[i], with j starting at the last vertex so the
// ring closes, is considered only if it straddles the latitude, which also keeps the division
// nonzero. The longitude where that edge meets the latitude is computed, and the result flips when
// the point lies west of it. An odd number of crossings means inside. The ring must not be empty,
// since size() - 1 is used as the first j.
bool Inside(const std::vector<exports::LonLat>& ring, double longitude, double latitude) {
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const auto& a = ring[i];
        const auto& b = ring[j];
        if ((a.latitude > latitude) != (b.latitude > latitude) &&
            longitude <
                (b.longitude - a.longitude) * (latitude - a.latitude) / (b.latitude - a.latitude) + a.longitude) {
            inside = !inside;
        }
    }
    return inside;
}

// Only each polygon's outer ring is tested and holes are ignored, so a point in a hole still
// counts as land here.
bool OnLand(const LandMap& map, double longitude, double latitude) {
    for (const auto& polygon : map.polygons) {
        if (Inside(polygon.rings.front(), longitude, latitude)) return true;
    }
    return false;
}

TEST(LandPolygons, NaturalEarthLandHasTheContinentsAndNotTheOceans) {
    const LandMap map = LoadLandPolygons(kNaturalEarth);
    EXPECT_EQ(map.problem, "");
    // 127 is the polygon count this loader produces for the bundled file.
    EXPECT_EQ(map.polygons.size(), 127u);
    EXPECT_TRUE(OnLand(map, 20, 5));     // central Africa
    EXPECT_TRUE(OnLand(map, -100, 40));  // North America
    EXPECT_TRUE(OnLand(map, 135, -25));  // Australia
    EXPECT_FALSE(OnLand(map, -140, 5));  // mid Pacific
    EXPECT_FALSE(OnLand(map, -30, 30));  // mid Atlantic
    // Every polygon's bounds must be ordered and lie within -180..180, so no polygon is stored as
    // wrapping past the antimeridian.
    for (const auto& polygon : map.polygons) {
        EXPECT_LE(polygon.west, polygon.east);
        EXPECT_GE(polygon.west, -180);
        EXPECT_LE(polygon.east, 180);
    }
}

TEST(LandPolygons, HolesAndMultiPolygonsAreKept) {
    TempDir dir;
    WriteFile(dir / "land.geojson", R"({"type":"FeatureCollection","features":[
      {"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[
        [[0,0],[10,0],[10,10],[0,10],[0,0]],[[2,2],[4,2],[4,4],[2,4],[2,2]]]}},
      {"type":"Feature","properties":{},"geometry":{"type":"MultiPolygon","coordinates":[
        [[[20,0],[30,0],[30,5],[20,0]]],[[[-40,-5],[-35,-5],[-35,0],[-40,-5]]]]}}]})");
    const LandMap map = LoadLandPolygons(dir / "land.geojson");
    EXPECT_EQ(map.problem, "");
    // The Polygon with a hole gives one polygon of two rings. Its hole keeps all 5 points, the
    // repeated closing point included. The MultiPolygon gives two more, in file order, so
    // polygons[2] is the -40..-35 triangle.
    ASSERT_EQ(map.polygons.size(), 3u);
    EXPECT_EQ(map.polygons[0].rings.size(), 2u);
    EXPECT_EQ(map.polygons[0].rings[1].size(), 5u);
    EXPECT_DOUBLE_EQ(map.polygons[2].west, -40);
    EXPECT_DOUBLE_EQ(map.polygons[2].east, -35);
}

TEST(LandPolygons, AFileThatGivesNoLandSaysWhy) {
    TempDir dir;
    WriteFile(dir / "not.geojson", "this is not GeoJSON");
    // Problems are matched as substrings starting with the file name. For the non-GeoJSON file
    // only the "not.geojson: " prefix is fixed, and a folder given as the file reports ": No such
    // file or directory".
    const struct {
        std::filesystem::path file;
        const char* problem;
    } cases[] = {{dir / "missing.geojson", "missing.geojson: No such file or directory"},
                 {dir / "not.geojson", "not.geojson: "},
                 {dir.Path(), ": No such file or directory"}};
    for (const auto& c : cases) {
        const LandMap map = LoadLandPolygons(c.file);
        EXPECT_TRUE(map.polygons.empty());
        EXPECT_NE(map.problem.find(c.problem), std::string::npos) << map.problem;
    }
}

}  // namespace
}  // namespace tessel::tracks
