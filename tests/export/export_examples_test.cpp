// The example data converted by `tessel convert`, exported to every target by `tessel export`
// and read back through GDAL.

#include <gtest/gtest.h>

#include <algorithm>

#include "export_fixture.h"
#include "support/tessel_process.h"

namespace tessel::exports::test {
namespace {

using tessel::test::ReadFile;
using tessel::test::RunTessel;

// One conversion of the example data serves every test of the suite. It is built in SetUpTestSuite
// and freed in TearDownTestSuite, so each test sees the same report folder.
class ExportExamples : public ::testing::Test {
protected:
    static void SetUpTestSuite() { examples_ = new ConvertedExamples(); }
    static void TearDownTestSuite() {
        delete examples_;
        examples_ = nullptr;
    }
    static ConvertedExamples* examples_;
};

ConvertedExamples* ExportExamples::examples_ = nullptr;

// The first and the last fix of each PTT.
std::map<std::string, std::pair<PlainFix, PlainFix>> Ends(const std::vector<PlainFix>& fixes) {
    // try_emplace adds a pair of the fix with itself for a PTT's first fix. Later fixes of that
    // PTT only widen the pair by PlainFix's ordering.
    std::map<std::string, std::pair<PlainFix, PlainFix>> ends;
    for (const PlainFix& fix : fixes) {
        auto [it, added] = ends.try_emplace(fix.ptt, fix, fix);
        if (!added) {
            it->second.first = std::min(it->second.first, fix);
            it->second.second = std::max(it->second.second, fix);
        }
    }
    return ends;
}

TEST_F(ExportExamples, EveryTargetHoldsEachGoodFixOnce) {
    ASSERT_EQ(examples_->ConvertError(), "");
    // Each key is one fix, and its value counts the report rows that carry it. A fix reported in
    // several rows is one key, so the export must hold it once.
    const std::map<PlainFix, int> expected = GoodFixesOf(examples_->Reports());
    // Guards against a conversion that produced next to nothing, which would let the comparisons
    // pass on empty data.
    ASSERT_GT(expected.size(), 500u);
    std::vector<PlainFix> expectedFixes;
    for (const auto& [fix, rows] : expected) expectedFixes.push_back(fix);
    const auto expectedEnds = Ends(expectedFixes);
    ASSERT_EQ(expectedEnds.size(), 5u);

    for (const char* name : {"fixes.csv", "fixes.geojson", "fixes.gpx", "fixes.kml", "fixes.gpkg"}) {
        SCOPED_TRACE(name);
        const auto output = examples_->Root() / name;
        const auto run = RunTessel({"export", "-o", output.string(), examples_->Reports().string()});
        ASSERT_EQ(run.status, 0) << run.err;
        // With -o the fixes go to the file and the summary goes to standard error. Standard output
        // stays empty.
        EXPECT_EQ(run.out, "");
        // The summary counts distinct good fixes and tracks, one track per PTT.
        EXPECT_NE(run.err.find(std::to_string(expected.size()) + " fixes of 5 tracks exported to " + output.string()),
                  std::string::npos)
            << run.err;

        const std::vector<PlainFix> fixes = ExportedFixes(ReadExport(output));
        EXPECT_EQ(fixes.size(), expected.size());
        std::vector<PlainFix> sorted = fixes;
        // The export order is checked separately below, so here the fixes are compared as sorted
        // lists.
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, expectedFixes);
        // Sorted by PTT and time within each PTT: each PTT's first and last fix come first and last.
        const auto ends = Ends(fixes);
        for (const auto& [ptt, firstLast] : expectedEnds) {
            SCOPED_TRACE(ptt);
            ASSERT_TRUE(ends.count(ptt));
            EXPECT_EQ(ends.at(ptt), firstLast);
            const auto first =
                std::find_if(fixes.begin(), fixes.end(), [&](const PlainFix& f) { return f.ptt == ptt; });
            EXPECT_EQ(*first, firstLast.first);
            const auto last =
                std::find_if(fixes.rbegin(), fixes.rend(), [&](const PlainFix& f) { return f.ptt == ptt; });
            EXPECT_EQ(*last, firstLast.second);
        }
    }
}

// Without -o, a single report is written as Movebank-style CSV to standard output.
TEST_F(ExportExamples, MovebankCsvToStandardOutput) {
    ASSERT_EQ(examples_->ConvertError(), "");
    const auto run = RunTessel({"export", (examples_->Reports() / "12345.csv").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string header =
        "event-id,timestamp,location-long,location-lat,sensor-type,tag-local-identifier,status,first-transmission,"
        "last-transmission,seen\r\n";
    ASSERT_EQ(run.out.substr(0, header.size()), header);
    // The first fix of 12345 in time: 2025.06.30 19:01 at 147.5136W 65.2278N, sent at 2025.07.01 00:00:00.
    const std::string first =
        "1,2025-06-30 19:01:00.000,-147.5136,65.2278,gps,12345,Good,2025-07-01 00:00:00.000,"
        "2025-07-01 00:00:00.000,1\r\n";
    EXPECT_EQ(run.out.substr(header.size(), first.size()), first);
    const std::map<PlainFix, int> expected = GoodFixesOf(examples_->Reports());
    // Every row ends in "\r\n", so counting line feeds counts rows. Subtracting one removes the
    // header.
    const auto rows = std::count(run.out.begin(), run.out.end(), '\n') - 1;
    // Only PTT 12345's good fixes should appear, since only its report was given.
    EXPECT_EQ(rows,
              std::count_if(expected.begin(), expected.end(), [](const auto& f) { return f.first.ptt == "12345"; }));
}

TEST_F(ExportExamples, TracksAndTimesAsEachTargetHasThem) {
    ASSERT_EQ(examples_->ConvertError(), "");
    const auto dir = examples_->Root();
    for (const char* name : {"tracks.geojson", "tracks.gpx", "tracks.kml", "tracks.gpkg"}) {
        const auto run = RunTessel({"export", "-o", (dir / name).string(), examples_->Reports().string()});
        ASSERT_EQ(run.status, 0) << name << run.err;
    }
    const auto gpkg = ReadExport(dir / "tracks.gpkg");
    // A GeoPackage holds one layer of points and one of lines, in that order.
    ASSERT_EQ(gpkg.size(), 2u);
    EXPECT_EQ(gpkg[0].name, "fixes");
    EXPECT_EQ(gpkg[1].name, "tracks");
    EXPECT_EQ(gpkg[1].features.size(), 5u);
    // The test expects PTT 12345's track to come first, with its begin time equal to its earliest
    // fix.
    const ReadFeature& caribou = gpkg[1].features.front();
    EXPECT_EQ(caribou.fields.at("ptt"), "12345");
    EXPECT_EQ(caribou.fields.at("begin"), "2025-06-30T19:01:00Z");
    EXPECT_EQ(caribou.geometryType, "MULTILINESTRING");
    // Times are read back as UTC text. The fields of transmission and seen count are carried into
    // the points layer.
    const ReadFeature& fix = gpkg[0].features.front();
    EXPECT_EQ(fix.fields.at("time"), "2025-06-30T19:01:00Z");
    EXPECT_EQ(fix.fields.at("first_transmission"), "2025-07-01T00:00:00Z");
    EXPECT_EQ(fix.fields.at("status"), "Good");
    EXPECT_EQ(fix.fields.at("seen"), "1");

    // GeoJSON: longitude first in the file itself, WGS 84 without a "crs" member (RFC 7946).
    const std::string geojson = ReadFile(dir / "tracks.geojson");
    EXPECT_NE(geojson.find("\"coordinates\": [ -147.5136, 65.2278 ]"), std::string::npos);
    EXPECT_EQ(geojson.find("\"crs\""), std::string::npos);
    EXPECT_EQ(ExportedLines(ReadExport(dir / "tracks.geojson")).size(), 5u);

    // GPX: a named track per PTT.
    const auto gpx = ReadExport(dir / "tracks.gpx");
    const auto tracks = std::find_if(gpx.begin(), gpx.end(), [](const ReadLayer& l) { return l.name == "tracks"; });
    ASSERT_NE(tracks, gpx.end());
    ASSERT_EQ(tracks->features.size(), 5u);
    EXPECT_EQ(tracks->features.front().fields.at("name"), "12345");

    // KML: a folder per PTT holding its line and its time-stamped points.
    const auto kml = ReadExport(dir / "tracks.kml");
    // Each of the five PTTs becomes its own KML folder, which GDAL reads as a layer.
    ASSERT_EQ(kml.size(), 5u);
    EXPECT_EQ(kml[0].name, "PTT 12345");
    EXPECT_EQ(kml[0].features.front().geometryType, "LINESTRING");
    EXPECT_EQ(kml[0].features.front().fields.at("begin"), "2025-06-30T19:01:00Z");
    // Feature 0 of a folder is the line, so feature 1 is the first time-stamped point.
    EXPECT_EQ(kml[0].features.at(1).fields.at("timestamp"), "2025-06-30T19:01:00Z");
    const std::string kmlText = ReadFile(dir / "tracks.kml");
    EXPECT_NE(kmlText.find("<TimeStamp>"), std::string::npos);
    EXPECT_NE(kmlText.find("<Folder id=\"PTT_12345\">"), std::string::npos);
}

}  // namespace
}  // namespace tessel::exports::test
