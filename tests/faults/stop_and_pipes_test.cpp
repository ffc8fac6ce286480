// `tessel convert` stopped by a signal wherever it is, fed through a pipe, and read by a program
// that goes away: the run ends soon when stopped, converts everything a pipe gives, and never
// loses a report line to a closed stdout.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "fault_support.h"
#include "support/tessel_process.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

// Restarts the search one character past each match, so overlapping matches count: "aa" in "aaaa"
// gives 3.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Owns a temporary folder holding in/, reports/ and a settings file for PTT 12345, removed with
// the object; Convert appends the given input paths after the fixed convert options.
class PipeFolders {
public:
    PipeFolders() {
        fs::create_directories(dir_ / "in");
        fs::create_directories(dir_ / "reports");
        WriteFile(dir_ / "Tessel.ini", kPtt12345);
    }
    fs::path In() const { return dir_ / "in"; }
    fs::path Reports() const { return dir_ / "reports"; }
    std::vector<std::string> Convert(const std::vector<std::string>& paths) const {
        std::vector<std::string> args{"convert", "--settings", (dir_ / "Tessel.ini").string(), "--report-dir",
                                      Reports().string()};
        args.insert(args.end(), paths.begin(), paths.end());
        return args;
    }

private:
    TempDir dir_;
};

// 3000 empty files keep the run busy long enough for the signal to land mid-run; fewer than 3000
// Processing lines show it stopped early. Each signal gets fresh folders.
TEST(StopAndPipes, EachStopSignalEndsARunOfManyEmptyFiles) {
    constexpr int kFiles = 3000;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        PipeFolders f;
        for (int i = 0; i < kFiles; ++i) WriteFile(f.In() / ("empty" + std::to_string(i) + ".ds"), "");
        TesselProcess tessel(f.Convert({f.In().string()}));
        // The signal is sent only once a file is being processed, so it arrives after the run has
        // begun.
        ASSERT_TRUE(tessel.WaitForOutput("Processing  "));
        tessel.Signal(signal);
        EXPECT_EQ(tessel.Wait(), 1) << tessel.Err();
        EXPECT_NE(tessel.Out().find("Processing aborted.\n"), std::string::npos);
        EXPECT_LT(Count(tessel.Out(), "Processing  "), static_cast<std::size_t>(kFiles));
    }
}

// With - as input and nothing ever fed, the run blocks reading the pipe; SIGINT must end that read
// with exit code 1 and the aborted line.
TEST(StopAndPipes, AStopEndsTheWaitForAPipe) {
    PipeFolders f;
    TesselProcess::Options options;
    options.pipeInput = true;
    TesselProcess tessel(f.Convert({"-"}), options);
    ASSERT_TRUE(tessel.WaitForOutput("Processing  /dev/stdin"));
    tessel.Signal(SIGINT);
    EXPECT_EQ(tessel.Wait(), 1) << tessel.Err();
    EXPECT_NE(tessel.Out().find("Processing aborted.\n"), std::string::npos);
}

// A pipe gives its lines once: format detection must not lose the first ones.
TEST(StopAndPipes, PipedInputIsConvertedWhole) {
    // The report made from a file is the reference: 50 messages give 200 lines.
    const std::string listing = Joined(DsListing(12345, 50));
    PipeFolders byFile;
    WriteFile(byFile.In() / "a.ds", listing);
    TesselProcess fromFile(byFile.Convert({(byFile.In() / "a.ds").string()}));
    ASSERT_EQ(fromFile.Wait(), 0) << fromFile.Err();
    const std::string expected = ReadFile(byFile.Reports() / "12345.csv");
    ASSERT_EQ(WholeReportLines(byFile.Reports() / "12345.csv").size(), 200u);

    // Both - and /dev/stdin name the input pipe, and each must give a report identical byte for
    // byte to the reference.
    for (const char* name : {"-", "/dev/stdin"}) {
        SCOPED_TRACE(name);
        PipeFolders f;
        TesselProcess::Options options;
        options.pipeInput = true;
        TesselProcess tessel(f.Convert({name}), options);
        // In pieces, the way a slow writer gives them.
        for (std::size_t at = 0; at < listing.size(); at += 997) ASSERT_TRUE(tessel.Feed(listing.substr(at, 997)));
        // Closing the pipe gives end of input, which lets the run finish.
        tessel.CloseInput();
        EXPECT_EQ(tessel.Wait(), 0) << tessel.Out() << tessel.Err();
        EXPECT_EQ(ReadFile(f.Reports() / "12345.csv"), expected);
    }
}

TEST(StopAndPipes, AReaderOfTheSummaryThatGoesAwayCostsNoReportLine) {
    PipeFolders f;
    WriteFile(f.In() / "a.ds", Joined(DsListing(12345, 200)));
    TesselProcess::Options options;
    options.stdoutPipe = true;
    TesselProcess tessel(f.Convert({f.In().string()}), options);
    // The read end of stdout is closed before the run writes, so summary writes fail; the run must
    // still exit 0 and write all 800 lines of its 200 messages.
    tessel.CloseStdoutPipe();
    EXPECT_EQ(tessel.Wait(), 0) << tessel.Err();
    EXPECT_EQ(WholeReportLines(f.Reports() / "12345.csv").size(), 800u);
}

}  // namespace
}  // namespace tessel::test
