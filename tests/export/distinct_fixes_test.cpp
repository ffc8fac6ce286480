#include "core/export/distinct_fixes.h"

#include <gtest/gtest.h>

namespace tessel::exports {
namespace {

TEST(ExportDistinctFixes, OneRecordPerFixWithItsTransmissions) {
    DistinctFixes fixes;
    const Position here{-1475217, 652380};
    const Position there{-1475182, 652340};
    // The same fix in three arrivals of one message and again in the next message.
    fixes.Add(12345, 1000, here, FixStatus::Good, 5000);
    fixes.Add(12345, 1000, here, FixStatus::Good, 5090);
    fixes.Add(12345, 1000, here, FixStatus::Good, 4900);
    fixes.Add(12345, 1000, here, FixStatus::Bad, 8600);
    fixes.Add(12345, 400, there, FixStatus::Bad, std::nullopt);
    // Not the same fix: another place, another time, another PTT.
    fixes.Add(12345, 1000, there, FixStatus::Good, 5000);
    fixes.Add(12345, 1060, here, FixStatus::Good, 5000);
    fixes.Add(2, 1000, here, FixStatus::Good, 5000);
    ASSERT_EQ(fixes.Size(), 5u);

    const std::vector<DistinctFix> sorted = fixes.TakeSorted();
    EXPECT_EQ(fixes.Size(), 0u);
    ASSERT_EQ(sorted.size(), 5u);
    EXPECT_EQ(sorted[0].ptt, 2u);
    EXPECT_EQ(sorted[1].time, 400);
    EXPECT_EQ(sorted[1].status, FixStatus::Bad);
    EXPECT_EQ(sorted[1].firstTransmission, kNoTransmissionTime);
    EXPECT_EQ(sorted[1].seen, 1u);
    // Same PTT and time: by position.
    EXPECT_EQ(sorted[2].position, here);
    EXPECT_EQ(sorted[3].position, there);
    EXPECT_EQ(sorted[2].seen, 4u);
    EXPECT_EQ(sorted[2].status, FixStatus::Good);  // one good CRC is enough
    EXPECT_EQ(sorted[2].firstTransmission, 4900);
    EXPECT_EQ(sorted[2].lastTransmission, 8600);
    EXPECT_EQ(sorted[4].time, 1060);
}

TEST(ExportDistinctFixes, ManyFixesEachSeenTwice) {
    DistinctFixes fixes;
    constexpr int kCount = 50000;  // past several growths of the table
    for (int round = 0; round < 2; ++round) {
        for (int i = kCount - 1; i >= 0; --i) {
            fixes.Add(static_cast<std::uint32_t>(i % 7), i * 60, {i, -i}, FixStatus::Good, round);
        }
    }
    const std::vector<DistinctFix> sorted = fixes.TakeSorted();
    ASSERT_EQ(sorted.size(), static_cast<std::size_t>(kCount));
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(sorted[i].seen, 2u);
        if (i > 0) {
            const bool ordered = sorted[i - 1].ptt < sorted[i].ptt ||
                                 (sorted[i - 1].ptt == sorted[i].ptt && sorted[i - 1].time < sorted[i].time);
            ASSERT_TRUE(ordered) << i;
        }
    }
}

}  // namespace
}  // namespace tessel::exports
