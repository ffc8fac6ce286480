/*
 * Tests RunFixes, which collects the fixes of one conversion run from its table rows. AddRow
 * reports whether a row gave a fix, and only Good rows with a position do. Repeated fixes are
 * counted rather than added again. Summary lines supply the names of the reports written, and
 * Clear empties both the fixes and those names.
 */
#include "core/tracks/run_fixes.h"

#include <gtest/gtest.h>

#include "support/table_rows.h"

namespace tessel::tracks {
namespace {

ConvertedRow Row(const char* ptt, std::uint16_t number, const char* status, const char* fixTime, const char* longitude,
                 const char* latitude) {
    return test::TableRow(ptt, number, status, fixTime, longitude, latitude);
}

TEST(RunFixes, TheGoodFixesOfTableRowsCountedOnceEach) {
    RunFixes run;
    // A message: its first row names the transmission and PTT, the later rows do not.
    EXPECT_TRUE(run.AddRow(Row("12345", 1, "Good", "11:00", "147.5217W", "65.2380N")));
    // Signed decimal degrees are read as well as hemisphere letters: -147.6000 gives -1476000 in
    // ten-thousandths. Being earlier at 10:00, this fix sorts first.
    EXPECT_TRUE(run.AddRow(Row("", 2, "Good", "10:00", "-147.6000", "65.1000")));
    EXPECT_FALSE(run.AddRow(Row("", 3, "Bad", "09:00", "147.7000W", "65.0000N")));
    EXPECT_FALSE(run.AddRow(Row("", 4, "Unavailable", "08:00", "", "")));
    // The next message repeats a fix.
    EXPECT_TRUE(run.AddRow(Row("12345", 1, "Good", "11:00", "147.5217W", "65.2380N")));
    EXPECT_FALSE(run.AddRow(Row("54321", 0, "Error Report", "", "", "")));
    EXPECT_TRUE(run.AddRow(Row("54321", 1, "Good", "10:30", "153.5022E", "23.2444S")));

    const auto& tracks = run.Fixes().Tracks();
    ASSERT_EQ(tracks.size(), 2u);
    ASSERT_EQ(tracks[0].fixes.size(), 2u);
    EXPECT_EQ(tracks[0].ptt, 12345u);
    EXPECT_EQ(tracks[0].fixes[0].position, (exports::Position{-1476000, 651000}));
    // The 11:00 fix, given twice, is one fix seen twice, an hour after the 10:00 one.
    EXPECT_EQ(tracks[0].fixes[1].seen, 2u);
    EXPECT_EQ(tracks[0].fixes[1].time - tracks[0].fixes[0].time, 3600);
    // 153.5022E and 23.2444S give +1535022 and -232444.
    EXPECT_EQ(tracks[1].fixes[0].position, (exports::Position{1535022, -232444}));

    run.AddSummaryLine("Starting conversion...");
    run.AddSummaryLine("2 Fixes written to 12345.csv");
    run.AddSummaryLine("1 Fixes written to 54321_250701120000.tsv");
    // Only the "N Fixes written to NAME" lines give names, kept in the order they arrived.
    EXPECT_EQ(run.WrittenReports(), (std::vector<std::string>{"12345.csv", "54321_250701120000.tsv"}));
    run.Clear();
    EXPECT_TRUE(run.Fixes().Empty());
    EXPECT_TRUE(run.WrittenReports().empty());
}

// A name is taken only after a leading whole number and " Fixes written to ", and only when the
// name is not empty.
TEST(RunFixes, WrittenReportNamesComeFromTheSummaryLines) {
    const struct {
        const char* line;
        const char* name;  // null: none
    } cases[] = {
        {"12 Fixes written to 12345.csv", "12345.csv"},
        {"1 Fixes written to 123456_250701120000.tsv", "123456_250701120000.tsv"},
        {"3 Fixes converted.", nullptr},
        {"Fixes written to 1.csv", nullptr},
        {"x Fixes written to 1.csv", nullptr},
        {"4 Fixes written to ", nullptr},
    };
    for (const auto& c : cases) {
        const auto name = WrittenReportName(c.line);
        if (c.name) {
            ASSERT_TRUE(name) << c.line;
            EXPECT_EQ(*name, c.name);
        } else {
            EXPECT_FALSE(name) << c.line;
        }
    }
}

}  // namespace
}  // namespace tessel::tracks
