/*
 * Checks how distinct fixes are grouped into tracks and named, and how a track's line is cut where
 * it crosses the antimeridian. Tracks are grouped one per PTT, or one per deployed animal when
 * deployments are given. The cases' numbers show that positions are whole ten-thousandths of a
 * degree: 1799000 becomes 179.9.
 */
#include "core/export/tracks.h"

#include <gtest/gtest.h>

namespace tessel::exports {
namespace {

// Sets only the PTT, time and position of a fix; the other fields keep their defaults.
DistinctFix Fix(std::uint32_t ptt, std::int64_t time, std::int32_t longitude, std::int32_t latitude) {
    DistinctFix fix;
    fix.ptt = ptt;
    fix.time = time;
    fix.position = {longitude, latitude};
    return fix;
}

TEST(ExportTracks, APttPerTrackAndATrackPerAnimal) {
    // Tag 1 is on animal A from 0 s to 120 s and on animal B from 180 s with no end, so PTT 1's
    // fixes at 60 s and 120 s fall to A and its fix at 240 s to B.
    const auto read = Deployments::Parse(
        "tag-local-identifier,individual-local-identifier,deploy-on-date,deploy-off-date\n"
        "1,A,1970-01-01 00:00,1970-01-01 00:02\n"
        "1,B,1970-01-01 00:03,\n");
    ASSERT_TRUE(read.deployments);
    const std::vector<DistinctFix> fixes = {Fix(1, 60, 0, 0), Fix(1, 120, 1, 1), Fix(1, 240, 2, 2), Fix(2, 60, 3, 3),
                                            Fix(2, 120, 4, 4)};
    // Without deployments there is one track per PTT, and begin and end form a half-open range of
    // indices into the fixes: PTT 1 is [0, 3) and PTT 2 starts at 3.
    const std::vector<Track> plain = TracksOf(fixes, nullptr);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0].ptt, 1u);
    EXPECT_EQ(plain[0].end, 3u);
    EXPECT_EQ(plain[1].begin, 3u);
    EXPECT_EQ(TrackName(plain[1]), "2");

    // Deployments split PTT 1 into A and B. The fix at 120 s, right at A's off date, still counts
    // for A. PTT 2 keeps a track with no individual.
    const std::vector<Track> animals = TracksOf(fixes, &*read.deployments);
    ASSERT_EQ(animals.size(), 3u);
    EXPECT_EQ(TrackName(animals[0]), "1 A");
    EXPECT_EQ(animals[0].end - animals[0].begin, 2u);
    EXPECT_EQ(TrackName(animals[1]), "1 B");
    EXPECT_EQ(animals[2].individual, nullptr);
}

TEST(ExportTracks, LinesCutWhereTheyCrossTheAntimeridian) {
    struct Case {
        const char* legend;
        std::vector<DistinctFix> fixes;
        std::vector<std::vector<LonLat>> parts;
    };
    // The crossing latitude is interpolated. Eastward from 179.9 to -179.9, the line is met
    // halfway, so -0.001 + 0.5 × 0.0005 = -0.00075. Westward from -179.9 to 179.7, the line is met
    // a quarter of the way, so 0.01 + 0.25 × 0.04 = 0.02. A fix on the line forms a part of its
    // own, and a repeated place gives a single point.
    const Case cases[] = {
        {"no crossing", {Fix(1, 0, 1799000, -10), Fix(1, 60, 1000000, 10)}, {{{179.9, -0.001}, {100.0, 0.001}}}},
        {"eastward, halfway",
         {Fix(1, 0, 1799000, -10), Fix(1, 60, -1799000, -5)},
         {{{179.9, -0.001}, {180.0, -0.00075}}, {{-180.0, -0.00075}, {-179.9, -0.0005}}}},
        {"westward, a quarter of the way",
         {Fix(1, 0, -1799000, 100), Fix(1, 60, 1797000, 500)},
         {{{-179.9, 0.01}, {-180.0, 0.02}}, {{180.0, 0.02}, {179.7, 0.05}}}},
        {"there and back",
         {Fix(1, 0, 1790000, 0), Fix(1, 60, -1790000, 0), Fix(1, 120, 1790000, 0)},
         {{{179.0, 0.0}, {180.0, 0.0}}, {{-180.0, 0.0}, {-179.0, 0.0}, {-180.0, 0.0}}, {{180.0, 0.0}, {179.0, 0.0}}}},
        {"from a fix on the antimeridian",
         {Fix(1, 0, 1800000, 10), Fix(1, 60, -1799000, 20)},
         {{{180.0, 0.001}}, {{-180.0, 0.001}, {-179.9, 0.002}}}},
        {"a place held twice", {Fix(1, 0, 5, 5), Fix(1, 60, 5, 5)}, {{{0.0005, 0.0005}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        const auto parts = LineParts(c.fixes);
        ASSERT_EQ(parts.size(), c.parts.size());
        for (std::size_t p = 0; p < parts.size(); ++p) {
            ASSERT_EQ(parts[p].size(), c.parts[p].size()) << "part " << p;
            for (std::size_t i = 0; i < parts[p].size(); ++i) {
                EXPECT_NEAR(parts[p][i].longitude, c.parts[p][i].longitude, 1e-9) << p << "/" << i;
                EXPECT_NEAR(parts[p][i].latitude, c.parts[p][i].latitude, 1e-9) << p << "/" << i;
            }
        }
    }
    // 179.9 to -179.9 is 0.2 degrees the short way, across 180.
    EXPECT_TRUE(CrossesAntimeridian({1799000, 0}, {-1799000, 0}));
    EXPECT_FALSE(CrossesAntimeridian({900000, 0}, {-900000, 0}));  // exactly half a turn: the direct way
}

}  // namespace
}  // namespace tessel::exports
