// What `tessel export` does with bad input, an output it cannot write, an output that exists,
// and bad usage.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "export_fixture.h"
#include "support/tessel_process.h"

namespace tessel::exports::test {
namespace {

using tessel::test::ReadFile;
using tessel::test::RunTessel;
using tessel::test::TempDir;
using tessel::test::TesselProcess;
using tessel::test::WriteFile;

// Three fixes of one message of PTT 12345 as the run writes them, and a second message.
const char* const kGoodLines =
    "2025.07.01,00:00:00,12345,1,Good,2025.06.30,23:00,147.5217W,65.2380N\r\n"
    "2025.07.01,00:00:00,12345,2,Good,2025.06.30,22:02,147.5182W,65.2340N\r\n"
    "2025.07.01,00:00:00,12345,3,Good,2025.06.30,21:01,147.5142W,65.2311N\r\n"
    "2025.07.01,01:00:00,12345,1,Good,2025.07.01,00:01,147.5150W,65.2286N\r\n";

// Names are sorted so the before and after listings compare equal regardless of directory order.
std::vector<std::string> Files(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Skipped lines are counted against the 20 lines read. There are 4 good fixes, 10 text lines, 1
// header, 1 run of control characters and 1 cut-off line, which gives 13 that are not report
// lines. There is 1 row with "Error" for its fix time. There is 1 Unrecoverable row, which is not
// Good, and 1 row with fix number 0. Those last two count as read but appear in neither skip
// message.
TEST(ExportFailures, LinesThatAreNoReportLinesAreSkippedAndCounted) {
    TempDir dir;
    std::string report = kGoodLines;
    for (int i = 0; i < 10; ++i) report += "this is not a report line " + std::to_string(i) + "\r\n";
    report += "Tx Date,Tx Time,PTT ID,Fix #,Status,Fix Date,Fix Time,Longitude,Latitude\r\n";  // a header
    // 100000 control characters with no field separators test that a long line is skipped rather
    // than breaking the reader.
    report += std::string(100000, '\x07') + "\n";                                              // no line at all
    report += "2025.07.01,02:00:00,12345,1,Good,Error,Error,147.5150W,65.2286N\r\n";           // no fix time
    report += "2025.07.01,02:00:00,12345,2,Unrecoverable,,,,\r\n";                             // not Good
    report += "2025.07.01,02:00:00,12345,0,Err:058-007,2025.07.01,01:50:00,,\r\n";             // an error report
    // No line break follows, yet the partial line is still read and counted as one line.
    report += "2025.07.01,02:00:00,12345,1,Good,2025.07.01,01:";                               // cut off
    WriteFile(dir / "12345.csv", report);
    const auto run = RunTessel({"export", (dir / "12345.csv").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("13 lines skipped in " + (dir / "12345.csv").string() + ": not a report line\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(
        run.err.find("1 row skipped in " + (dir / "12345.csv").string() + ": the fix date or time is not a date\n"),
        std::string::npos)
        << run.err;
    // A header row plus the 4 fixes.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1 + 4);
    EXPECT_NE(run.err.find("4 fixes of 1 track exported to the standard output (20 lines read from 1 report file)."),
              std::string::npos)
        << run.err;
}

TEST(ExportFailures, AnOutputThatCannotBeWrittenIsAnErrorAndLeavesNothing) {
    TempDir dir;
    WriteFile(dir / "reports" / "12345.csv", "");
    std::filesystem::create_directories(dir / "reports");
    WriteFile(dir / "reports" / "12345.csv", kGoodLines);
    WriteFile(dir / "a-file", "");
    struct Case {
        const char* legend;
        std::filesystem::path output;
        std::string reason;
    };
    // Each bad output ends with status 1 and an error that carries the operating system's reason,
    // or the export's own "already exists".
    const Case cases[] = {
        {"missing folder", dir / "missing" / "fixes.gpkg", "No such file or directory"},
        {"a file for a folder", dir / "a-file" / "fixes.csv", "Not a directory"},
        {"a folder for the output", dir / "reports", "already exists"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        const auto run = RunTessel({"export", "--format", "gpkg", "-o", c.output.string(), (dir / "reports").string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }

    // The disk fills up while the file is written: every target fails with the reason, and
    // neither the output nor its work folder stays behind.
    std::string many;
    // Each of the 600 rows has its own minute and longitude, so each is a distinct fix. Minutes
    // run from 0 to 599, so %04d always gives four digits. The output grows past the 8192-byte
    // limit set below.
    for (int minute = 0; minute < 600; ++minute) {
        char line[128];
        std::snprintf(line, sizeof line, "2025.07.02,00:00:00,12345,1,Good,2025.07.01,%02d:%02d,147.%04dW,65.2380N\r\n",
                      minute / 60, minute % 60, minute);
        many += line;
    }
    WriteFile(dir / "reports" / "12345.csv", many);
    const auto before = Files(dir.Path());
    for (const char* name : {"fixes.csv", "fixes.geojson", "fixes.gpx", "fixes.kml", "fixes.gpkg"}) {
        SCOPED_TRACE(name);
        TesselProcess::Options options;
        // The child process gets a file size limit of 8192 bytes, so writing fails part way
        // through.
        options.fileSizeLimit = 8192;
        TesselProcess child({"export", "-o", (dir / name).string(), (dir / "reports").string()}, options);
        EXPECT_EQ(child.Wait(), 1) << child.Err();
        // The message names the output, and the reason follows after the colon.
        EXPECT_NE(child.Err().find("tessel: cannot write " + (dir / name).string() + ": "), std::string::npos)
            << child.Err();
        // The folder lists exactly what it held before, so no partial output or work folder is
        // left.
        EXPECT_EQ(Files(dir.Path()), before);
    }
}

TEST(ExportFailures, AnExistingOutputIsReplacedOnlyWithForce) {
    TempDir dir;
    WriteFile(dir / "12345.csv", kGoodLines);
    for (const char* name : {"fixes.csv", "fixes.gpkg"}) {
        SCOPED_TRACE(name);
        // An existing file with other content must survive an export that lacks --force.
        WriteFile(dir / name, "mine");
        const auto kept = RunTessel({"export", "-o", (dir / name).string(), (dir / "12345.csv").string()});
        EXPECT_EQ(kept.status, 1);
        EXPECT_EQ(kept.err, "tessel: " + (dir / name).string() + " already exists; --force replaces it\n");
        EXPECT_EQ(ReadFile(dir / name), "mine");

        const auto replaced =
            RunTessel({"export", "--force", "-o", (dir / name).string(), (dir / "12345.csv").string()});
        EXPECT_EQ(replaced.status, 0) << replaced.err;
        // With --force the file is replaced by a readable export holding the 4 distinct fixes.
        EXPECT_EQ(ExportedFixes(ReadExport(dir / name)).size(), 4u);
    }
}

TEST(ExportFailures, BadUsageAndUnreadableInput) {
    TempDir dir;
    WriteFile(dir / "12345.csv", kGoodLines);
    WriteFile(dir / "deployments.csv", "tag-local-identifier,animal\n12345,F12\n");
    const std::string report = (dir / "12345.csv").string();
    struct Case {
        const char* legend;
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // Usage errors exit with 2. A missing report or a bad deployment list exits with 1. Each error
    // text is matched as a substring of standard error.
    const Case cases[] = {
        {"no report", {}, 2, "REPORT is required"},
        {"an extension that names no format",
         {"-o", (dir / "fixes.txt").string(), report},
         2,
         "cannot tell the format of " + (dir / "fixes.txt").string()},
        {"a GIS format to the standard output", {"--format", "gpx", report}, 2, "--format gpx needs an output file"},
        {"an unknown format", {"--format", "shp", report}, 2, "shp"},
        {"a date that is none", {"--from", "2025-13-01", report}, 2, "--from 2025-13-01: not a date"},
        {"min-seen 0", {"--min-seen", "0", report}, 2, "min-seen"},
        {"a report that is not there",
         {(dir / "none.csv").string()},
         1,
         "tessel: cannot read " + (dir / "none.csv").string() + ": No such file or directory"},
        {"deployments without individuals",
         {"--deployments", (dir / "deployments.csv").string(), report},
         1,
         (dir / "deployments.csv").string() + ": no column individual-local-identifier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        std::vector<std::string> args{"export"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = RunTessel(args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        // A failed run never writes fixes to standard output.
        EXPECT_EQ(run.out, "");
    }
    // A rejected extension must not leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "fixes.txt"));
}

}  // namespace
}  // namespace tessel::exports::test
