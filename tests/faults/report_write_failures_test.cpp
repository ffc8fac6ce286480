// Report writes that fail (a file size limit stands in for a full disk), report names taken by
// FIFOs, and unique report names of runs started in the same second: a failure is always said,
// and the counts of the summary count only lines that reached their file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/run/unique_suffix_claim.h"
#include "fault_support.h"
#include "msgenc/format_writer.h"
#include "support/live_run_fixture.h"
#include "support/pty_pair.h"
#include "support/tessel_process.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

TEST(ReportWriteFailures, AFailedWriteIsSaidAndNoLineIsCountedThatIsNotInTheFile) {
    TempDir dir;
    WriteFile(dir / "Tessel.ini", kPtt12345);
    WriteFile(dir / "a.ds", Joined(DsListing(12345, 20)));
    TesselProcess::Options options;
    options.fileSizeLimit = 1500;
    options.stdoutPipe = true;  // the limit holds for files only
    TesselProcess tessel({"convert", "--settings", (dir / "Tessel.ini").string(), "--report-dir", dir.Path().string(),
                          (dir / "a.ds").string()},
                         options);
    EXPECT_EQ(tessel.Wait(), 1);
    EXPECT_NE(tessel.Out().find("Write error 27: File too large\nProcessing aborted.\n"), std::string::npos)
        << tessel.Out();
    EXPECT_EQ(tessel.Out().find("Fixes written to"), std::string::npos);
    EXPECT_GT(WholeReportLines(dir / "12345.csv").size(), 0u);
    EXPECT_LE(fs::file_size(dir / "12345.csv"), 1500u);
}

constexpr const char* kPtt123456 = "[PTTProperties]\nPTT123456=USER,Yes,123456,0000000,30,minutes,0,0\n";

// A receiver's message whose lines cannot be written, then the receiver is unplugged.
TEST(ReportWriteFailures, ALiveRunWhoseLinesCannotBeWrittenFails) {
    TempDir dir;
    WriteFile(dir / "Tessel.ini", kPtt123456);
    PtyPair pty;
    ASSERT_TRUE(pty.Valid());
    TesselProcess::Options options;
    options.fileSizeLimit = 0;
    options.stdoutPipe = true;  // the limit holds for files only
    TesselProcess tessel({"listen", "--settings", (dir / "Tessel.ini").string(), "--report-dir", dir.Path().string(),
                          "--device", "koru400", "--port", pty.SlavePath(), "--rows"},
                         options);
    ASSERT_TRUE(tessel.WaitForOutput("COM Port opened."));
    ASSERT_TRUE(pty.Send(msgenc::Koru400Line(kFaultTx, 123456, TwoFixMessage()) + "\r\n"));
    ASSERT_TRUE(tessel.WaitForOutput(",,,2,Good"));
    pty.CloseMaster();
    EXPECT_EQ(tessel.Wait(), 1);
    EXPECT_NE(tessel.Out().find("Write error 27: File too large\n"), std::string::npos) << tessel.Out();
    EXPECT_EQ(tessel.Out().find("Fixes written to"), std::string::npos) << tessel.Out();
}

// Stop while the lines of a message are on their way: their write still ends, and says it failed.
TEST(ReportWriteFailures, AWriteInFlightAtStopIsReported) {
    LiveRunFixture live("KORU-400", kPtt123456);
    ASSERT_TRUE(live.pty.Valid());
    ASSERT_EQ(::mkfifo((live.fixture.ReportDir() / "123456.csv").c_str(), 0644), 0);
    live.Send({msgenc::Koru400Line(kFaultTx, 123456, TwoFixMessage())});
    ASSERT_TRUE(live.ServeUntil([&] { return live.controller.Counters().examined == 1; }));
    live.controller.Stop();
    EXPECT_EQ(live.controller.LastOutcome(), RunEngine::Outcome::WriteFailed);
    EXPECT_EQ(
        live.fixture.view.summary,
        (std::vector<std::string>{"COM Port opened.", "Write error 1001: Not a regular file", "COM port closed.",
                                  "1 Transmissions examined.", "1 Transmissions processed.", "2 Fixes converted."}));
}

TEST(ReportWriteFailures, AFifoAtAReportNameEndsTheRunAtOnce) {
    TempDir dir;
    WriteFile(dir / "Tessel.ini", kPtt12345);
    WriteFile(dir / "a.ds", Joined(DsListing(12345, 1)));
    ASSERT_EQ(::mkfifo((dir / "12345.csv").c_str(), 0644), 0);
    TesselProcess tessel({"convert", "--settings", (dir / "Tessel.ini").string(), "--report-dir", dir.Path().string(),
                          (dir / "a.ds").string()});
    EXPECT_EQ(tessel.Wait(std::chrono::seconds(20)), 1);
    EXPECT_NE(tessel.Out().find("Write error 1001: Not a regular file\n"), std::string::npos) << tessel.Out();
}

// Two runs started in the same second never write into each other's files.
TEST(ReportWriteFailures, UniqueNamesAreNeverShared) {
    RunFixture run;
    run.WriteSettings("FileGen=Unique\n" + std::string(kPtt12345));
    run.WriteInput("a.ds", DsListing(12345, 1));
    run.Run();
    run.Run();  // the same start time: the first run's names are taken
    EXPECT_EQ(run.view.summary.back(), "4 Fixes written to 12345_231205134502.csv");
    EXPECT_EQ(WholeReportLines(run.ReportDir() / "12345_231205134501.csv").size(), 4u);
    EXPECT_EQ(WholeReportLines(run.ReportDir() / "12345_231205134502.csv").size(), 4u);

    // Two runs still without files: the claim of the first keeps the second off its second.
    UniqueSuffixClaim first;
    UniqueSuffixClaim second;
    const std::string a = first.Claim(run.ReportDir().string(), kRunStart + 100);
    const std::string b = second.Claim(run.ReportDir().string(), kRunStart + 100);
    EXPECT_EQ(a, "_231205134641");
    EXPECT_EQ(b, "_231205134642");
    first.Release();
    UniqueSuffixClaim third;
    EXPECT_EQ(third.Claim(run.ReportDir().string(), kRunStart + 100), "_231205134641");
}

}  // namespace
}  // namespace tessel::test
