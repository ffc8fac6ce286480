/*
 * Tests TrackSet. It holds one track per PTT, either built from a list of fixes or added to one
 * fix at a time. Fixes stay in time order. A fix with the same PTT, time and position is merged,
 * counting seen and widening its transmission times. Revision rises on change, and FixesBetween
 * selects an inclusive time range.
 */
#include "core/tracks/track_set.h"

#include <gtest/gtest.h>

namespace tessel::tracks {
namespace {

// Latitude is the same for every fix here, so only time and longitude tell fixes apart. Both
// transmission times start equal.
DistinctFix Fix(std::uint32_t ptt, std::int64_t time, std::int32_t longitude, std::uint32_t seen = 1,
                std::int64_t transmission = exports::kNoTransmissionTime) {
    DistinctFix fix;
    fix.ptt = ptt;
    fix.time = time;
    fix.position = {longitude, 100000};
    fix.seen = seen;
    fix.firstTransmission = fix.lastTransmission = transmission;
    return fix;
}

TEST(TrackSet, SortedFixesMakeOneTrackPerPtt) {
    // Tracks come out ordered by PTT, and TimeSpanOf covers all tracks: 1 from PTT 9 through 20
    // from PTT 5.
    const TrackSet set({Fix(5, 10, 1), Fix(5, 20, 2), Fix(7, 5, 3), Fix(9, 1, 4), Fix(9, 2, 5), Fix(9, 3, 6)});
    ASSERT_EQ(set.Tracks().size(), 3u);
    EXPECT_EQ(set.Tracks()[0].ptt, 5u);
    EXPECT_EQ(set.Tracks()[2].fixes.size(), 3u);
    EXPECT_EQ(set.FixCount(), 6u);
    const auto span = TimeSpanOf(set);
    ASSERT_TRUE(span);
    EXPECT_EQ(span->first, 1);
    EXPECT_EQ(span->last, 20);
}

TEST(TrackSet, FixesAddedOneByOneKeepTimeOrderAndCountRepeats) {
    TrackSet set;
    const auto before = set.Revision();
    set.Add(Fix(12345, 300, 1, 1, 1000));
    set.Add(Fix(12345, 100, 2, 1, 900));
    set.Add(Fix(54321, 200, 3));
    // The merge keeps the lowest and highest transmission times, 800 and 1000.
    set.Add(Fix(12345, 300, 1, 1, 800));  // the same fix from another transmission
    // The same time at another place makes a separate fix, placed after the existing one at that
    // time. That gives fixes[3] and a total of 5.
    set.Add(Fix(12345, 300, 9));          // same time, another place: another fix
    set.Add(Fix(12345, 200, 4));
    EXPECT_GT(set.Revision(), before);
    ASSERT_EQ(set.Tracks().size(), 2u);
    const auto& fixes = set.Tracks()[0].fixes;
    ASSERT_EQ(fixes.size(), 4u);
    EXPECT_EQ(fixes[0].time, 100);
    EXPECT_EQ(fixes[1].time, 200);
    EXPECT_EQ(fixes[2].time, 300);
    EXPECT_EQ(fixes[2].seen, 2u);
    EXPECT_EQ(fixes[2].firstTransmission, 800);
    EXPECT_EQ(fixes[2].lastTransmission, 1000);
    EXPECT_EQ(fixes[3].position.longitude, 9);
    EXPECT_EQ(set.FixCount(), 5u);
    set.Clear();
    EXPECT_TRUE(set.Empty());
    EXPECT_TRUE(set.Tracks().empty());
}

TEST(TrackSet, FixesBetweenTakeBothEnds) {
    const TrackSet set({Fix(1, 10, 0), Fix(1, 20, 0), Fix(1, 30, 0), Fix(1, 40, 0)});
    const auto& track = set.Tracks()[0];
    const struct {
        std::int64_t from, to;
        std::size_t count;
        std::int64_t first;
    } cases[] = {{20, 30, 2, 20}, {0, 100, 4, 10}, {21, 29, 0, 0}, {40, 40, 1, 40}, {50, 60, 0, 0}};
    for (const auto& c : cases) {
        const auto fixes = FixesBetween(track, c.from, c.to);
        EXPECT_EQ(fixes.size(), c.count) << c.from << ".." << c.to;
        if (!fixes.empty()) {
            EXPECT_EQ(fixes.front().time, c.first);
        }
    }
}

}  // namespace
}  // namespace tessel::tracks
