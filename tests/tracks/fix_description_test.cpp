/*
 * Tests the text FixDescription builds for one fix: the PTT, the UTC time, the position to four
 * decimals with hemisphere letters, and the transmission count with a singular form for one.
 */
#include "core/tracks/fix_description.h"

#include <gtest/gtest.h>

namespace tessel::tracks {
namespace {

TEST(FixDescription, PttTimePlaceAndTransmissions) {
    exports::DistinctFix fix;
    fix.ptt = 12345;
    fix.time = 1751373000;  // 2025-07-01 12:30:00
    fix.position = {-1475217, 652380};
    fix.seen = 3;
    EXPECT_EQ(FixDescription(fix),
              "PTT 12345\n2025-07-01 12:30:00 UTC\n65.2380\u00B0N 147.5217\u00B0W\nCarried by 3 transmissions");
    // Positions are longitude then latitude in ten-thousandths of a degree, so {5, -9} reads as
    // 0.0005°E and 0.0009°S. A time of -1 shows that times before 1970 are formatted too.
    fix.position = {5, -9};
    fix.seen = 1;
    fix.time = -1;
    EXPECT_EQ(FixDescription(fix),
              "PTT 12345\n1969-12-31 23:59:59 UTC\n0.0009\u00B0S 0.0005\u00B0E\nCarried by 1 transmission");
    EXPECT_EQ(UtcTimeText(0), "1970-01-01 00:00:00 UTC");
}

}  // namespace
}  // namespace tessel::tracks
