// A PTT near the date line: its message's fixes lie at 179.9 E and 179.9 W, converted by
// `tessel convert` and exported by `tessel export`. Every target that holds lines cuts the track
// where it crosses 180 degrees (RFC 7946, 3.1.9); GPX starts a new track segment there.

#include <gtest/gtest.h>

#include "export_fixture.h"
#include "msgenc/format_writer.h"
#include "msgenc/message_encoder.h"
#include "support/tessel_process.h"

namespace tessel::exports::test {
namespace {

using tessel::test::ReadFile;
using tessel::test::RunTessel;
using tessel::test::TempDir;
using tessel::test::WriteFile;

// Fix 1 at 179.9000 E 0.0010 S on 2009-12-26 23:59, fix 2 wrapped to 179.9000 W 0.0005 S at
// 21:04, fix 3 at 179.8000 E 0.0030 S at 19:00: in time order the track crosses the antimeridian
// eastward, then back westward.
std::string DateLineListing() {
    msgenc::FixMessage m;
    m.format = 2;
    m.length = 19;
    m.longitude = 1799000;
    m.latitude = -10;
    m.dayOfYear = 360;
    m.hour = 23;
    m.minute = 59;
    m.laterFixes = {msgenc::LaterFix{2000, 5, 4, false}, msgenc::LaterFix{-1000, -20, 0, false}};
    auto bytes = msgenc::EncodeFixMessage(m);
    bytes.insert(bytes.begin(), 7);
    std::string listing = msgenc::DsHeaderLine(12345) + "\r\n";
    for (const auto& line : msgenc::DsTransmissionLines(1262476800 /* 2010-01-03 */, bytes, true)) {
        listing += line + "\r\n";
    }
    return listing;
}

class ExportAntimeridian : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir_ / "dateline.ds", DateLineListing());
        WriteFile(dir_ / "Tessel.ini", "[ReportProperties]\nFolder=" + (dir_ / "reports").string() +
                                           "\n[PTTProperties]\nPTT12345=USER,Yes,12345,0000000,2,hours,0,0\n");
        std::filesystem::create_directory(dir_ / "reports");
        const auto run =
            RunTessel({"convert", "--settings", (dir_ / "Tessel.ini").string(), (dir_ / "dateline.ds").string()});
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(ReadFile(dir_ / "reports" / "12345.csv"),
                  "2010.01.03,00:00:00,12345,1,Good,2009.12.26,23:59,179.9000E,0.0010S\r\n"
                  "2010.01.03,00:00:00,12345,2,Good,2009.12.26,21:04,179.9000W,0.0005S\r\n"
                  "2010.01.03,00:00:00,12345,3,Good,2009.12.26,19:00,179.8000E,0.0030S\r\n");
    }

    std::vector<ReadLayer> Export(const std::string& name) {
        const auto output = dir_ / name;
        const auto run = RunTessel({"export", "-o", output.string(), (dir_ / "reports").string()});
        EXPECT_EQ(run.status, 0) << run.err;
        return ReadExport(output);
    }

    TempDir dir_;
};

TEST_F(ExportAntimeridian, LinesCutAt180Degrees) {
    for (const char* name : {"track.geojson", "track.kml", "track.gpkg"}) {
        SCOPED_TRACE(name);
        const auto layers = Export(name);
        const auto fixes = ExportedFixes(layers);
        ASSERT_EQ(fixes.size(), 3u);
        EXPECT_EQ(fixes[1].longitude, -179.9);  // longitude first, read back as x
        EXPECT_EQ(fixes[1].latitude, -0.0005);
        EXPECT_EQ(fixes[1].time, "2009-12-26T21:04:00Z");
        const auto lines = ExportedLines(layers);
        ASSERT_EQ(lines.size(), 1u);
        // Each crossing ends a part at one side of 180 degrees and begins the next at the other,
        // at the latitude where the short way between the fixes crosses it.
        const std::vector<std::vector<ReadPoint>> expected = {
            {{179.8, -0.003}, {180.0, -0.003 + 2.0 / 3.0 * 0.0025}},
            {{-180.0, -0.003 + 2.0 / 3.0 * 0.0025}, {-179.9, -0.0005}, {-180.0, -0.00075}},
            {{180.0, -0.00075}, {179.9, -0.001}},
        };
        const auto& parts = lines[0].parts;
        ASSERT_EQ(parts.size(), expected.size());
        for (std::size_t p = 0; p < parts.size(); ++p) {
            ASSERT_EQ(parts[p].size(), expected[p].size()) << "part " << p;
            for (std::size_t i = 0; i < parts[p].size(); ++i) {
                EXPECT_DOUBLE_EQ(parts[p][i].x, expected[p][i].x) << p << "/" << i;
                EXPECT_NEAR(parts[p][i].y, expected[p][i].y, 1e-7) << p << "/" << i;
            }
        }
    }
    const std::string geojson = ReadFile(dir_ / "track.geojson");
    EXPECT_NE(geojson.find("\"type\": \"MultiLineString\", \"coordinates\": [ [ [ 179.8, -0.003 ], [ 180.0, "),
              std::string::npos)
        << geojson;
}

TEST_F(ExportAntimeridian, GpxStartsANewSegment) {
    const auto layers = Export("track.gpx");
    const auto tracks =
        std::find_if(layers.begin(), layers.end(), [](const ReadLayer& l) { return l.name == "tracks"; });
    ASSERT_NE(tracks, layers.end());
    ASSERT_EQ(tracks->features.size(), 1u);
    const auto& parts = tracks->features[0].parts;
    ASSERT_EQ(parts.size(), 3u);
    // Only the fixes themselves: a GPX track point is a place the PTT was at a time.
    for (const auto& part : parts) EXPECT_EQ(part.size(), 1u);
    EXPECT_EQ(parts[0][0].x, 179.8);
    EXPECT_EQ(parts[1][0].x, -179.9);
    EXPECT_EQ(parts[2][0].x, 179.9);
}

TEST(ExportAntimeridianPoint, AFixOnTheLineIsAtMinus180InGpx) {
    // GPX's longitudes run from -180 included to 180 excluded; the report writes the line as 180.
    TempDir dir;
    WriteFile(dir / "12345.csv",
              "2010.01.03,00:00:00,12345,1,Good,2009.12.26,23:59,180.0000,0.0010S\r\n"
              "2010.01.03,00:00:00,12345,2,Good,2009.12.26,21:04,179.9000W,0.0005S\r\n");
    const auto run = RunTessel({"export", "-o", (dir / "fixes.gpx").string(), (dir / "12345.csv").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string gpx = ReadFile(dir / "fixes.gpx");
    EXPECT_NE(gpx.find("<trkpt lat=\"-0.001\" lon=\"-180.0\">"), std::string::npos) << gpx;
    EXPECT_EQ(gpx.find("</trkseg>"), gpx.rfind("</trkseg>"));  // from 179.9 W to there: no crossing
    EXPECT_EQ(gpx.find("lon=\"180"), std::string::npos);
    EXPECT_NE(RunTessel({"export", (dir / "12345.csv").string()}).out.find(",180.0000,-0.0010,"), std::string::npos);
}

}  // namespace
}  // namespace tessel::exports::test
