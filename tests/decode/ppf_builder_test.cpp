// The test tool's parameter files must have the exported file layout, since the registry reads them.

#include "msgenc/ppf_builder.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

// Record 0 is left default and record 1 is filled in, so its bytes start one record size past the
// schedule offset (r1).
TEST(PpfBuilder, WritesTheExportedFileLayout) {
    msgenc::PpfContents c;
    c.ctn = "K123";
    c.pttId = "40000";
    c.hexId = 0x01234567;
    msgenc::SchedulePeriod p;
    p.anchored = true;
    p.intervalUnit = 1;
    p.next = 11;
    p.days = 0x0102;
    p.cycleDays = 3;
    p.windows[1] = {2, 0x0304, 0x0506, 7};
    c.periods = {msgenc::SchedulePeriod{}, p};
    c.type2 = true;
    c.seed = 0xABCD;

    // The file form writes multi-byte values high byte first: the hex ID, days 0x0102 at r1+2 and
    // r1+3, and window 1's start and hours at r1+14 to r1+17, after its day at r1+12; its last
    // value lands at r1+45.
    const PttParameterImage file = msgenc::BuildPpfImage(c);
    EXPECT_TRUE(HasPpfSignature(file));
    EXPECT_EQ(ImageText(file, ppf::kCtnOffset), "K123");
    EXPECT_EQ(ImageText(file, ppf::kPttIdOffset), "40000");
    const std::size_t r1 = ppf::kScheduleOffset + ppf::kScheduleRecordSize;
    const std::uint8_t expected[] = {0x01, 0x23, 0x45, 0x67};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(file[ppf::kHexIdOffset + i], expected[i]);
    EXPECT_EQ(file[r1], 0x9B);  // anchored, unit 1, next 11
    EXPECT_EQ(file[r1 + 2], 0x01);
    EXPECT_EQ(file[r1 + 3], 0x02);
    EXPECT_EQ(file[r1 + 4], 3);
    EXPECT_EQ(file[r1 + 12], 2);
    EXPECT_EQ(file[r1 + 14], 0x03);
    EXPECT_EQ(file[r1 + 15], 0x04);
    EXPECT_EQ(file[r1 + 16], 0x05);
    EXPECT_EQ(file[r1 + 17], 0x06);
    EXPECT_EQ(file[r1 + 45], 7);
    EXPECT_EQ(file[ppf::kEncryptionOffset], 0x80);
    EXPECT_EQ(file[ppf::kSeedOffset], 0xAB);
    EXPECT_EQ(file[ppf::kSeedOffset + 1], 0xCD);

    // The host form of the same contents holds a different record byte and encryption byte at the
    // same offsets as the file form.
    const PttParameterImage host = msgenc::BuildHostImage(c);
    EXPECT_EQ(host[r1], 0xB5);
    EXPECT_EQ(host[ppf::kEncryptionOffset], 0x01);
}

}  // namespace
}  // namespace tessel
