// The report folder or file fails during a run: the run stops with the reason, and what was
// written before stays whole.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "fault_support.h"
#include "support/run_fixture.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

// 20 transmissions of PTT 12345 in two files: the lines of a file are written once it is read
// through, so the first transmission is one write and the other 19 the next.
void Prepare(RunFixture& run, const std::string& extraSettings = "") {
    run.WriteSettings(std::string(kPtt12345) + extraSettings);
    run.WriteInput("a.ds", DsListing(12345, 1));
    run.WriteInput("b.ds", DsListing(12345, 19));
}

TEST(ReportFaults, FolderDeletedDuringTheRun) {
    RunFixture run;
    Prepare(run);
    RunWithFault(run, [&] { fs::remove_all(run.ReportDir()); });
    EXPECT_EQ(Tail(run.view.summary, 2),
              (std::vector<std::string>{"Write error 2: No such file or directory", "Processing aborted."}));
    EXPECT_FALSE(fs::exists(run.ReportDir()));
}

TEST(ReportFaults, FolderReplacedByAFile) {
    RunFixture run;
    Prepare(run);
    RunWithFault(run, [&] {
        fs::rename(run.ReportDir(), run.Root() / "written");
        WriteFile(run.ReportDir(), "not a folder");
    });
    EXPECT_EQ(Tail(run.view.summary, 2),
              (std::vector<std::string>{"Write error 20: Not a directory", "Processing aborted."}));
    EXPECT_EQ(WholeReportLines(run.Root() / "written" / "12345.csv").size(), 4u);
}

TEST(ReportFaults, FolderMadeReadOnly) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    RunFixture run;
    // A second PTT's transmission comes last: its report file cannot be made.
    Prepare(run, "PTT23456=USER,Yes,23456,0000000,30,minutes,0,0\n");
    run.WriteInput("c.ds", DsListing(23456, 1));
    RunWithFault(run, [&] { fs::permissions(run.ReportDir(), fs::perms::owner_read | fs::perms::owner_exec); });
    fs::permissions(run.ReportDir(), fs::perms::owner_all);
    EXPECT_EQ(Tail(run.view.summary, 2),
              (std::vector<std::string>{"Write error 13: Permission denied", "Processing aborted."}));
    // The existing report file stays writable: every line of PTT 12345 is there.
    EXPECT_EQ(WholeReportLines(run.ReportDir() / "12345.csv").size(), 80u);
    EXPECT_FALSE(fs::exists(run.ReportDir() / "23456.csv"));
}

// The user's own link to a device in place of the report: never written to.
TEST(ReportFaults, DeviceInPlaceOfTheReportAfterTheFirstLines) {
    RunFixture run;
    Prepare(run);
    RunWithFault(run, [&] {
        fs::rename(run.ReportDir() / "12345.csv", run.ReportDir() / "first.csv");
        fs::create_symlink("/dev/full", run.ReportDir() / "12345.csv");
    });
    EXPECT_EQ(Tail(run.view.summary, 2),
              (std::vector<std::string>{"Write error 1001: Not a regular file", "Processing aborted."}));
    EXPECT_EQ(WholeReportLines(run.ReportDir() / "first.csv").size(), 4u);
}

// The disk takes part of a block: the broken line is taken back, the whole ones stay.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        rlimit limit{bytes, saved_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    sighandler_t previous_ = SIG_DFL;
};

TEST(ReportFaults, DiskFullInTheMiddleOfALine) {
    RunFixture run;
    run.WriteSettings(kPtt12345);
    run.WriteInput("a.ds", DsListing(12345, 20));
    constexpr rlim_t kRoom = 1000;  // about 14 lines
    {
        const FileSizeLimit limit(kRoom);
        run.Run();
    }
    EXPECT_EQ(Tail(run.view.summary, 2),
              (std::vector<std::string>{"Write error 27: File too large", "Processing aborted."}));
    const auto report = run.ReportDir() / "12345.csv";
    const auto lines = WholeReportLines(report);
    EXPECT_GE(lines.size(), 8u);
    EXPECT_LE(fs::file_size(report), kRoom);
    EXPECT_LT(kRoom - fs::file_size(report), 80u);  // only the broken line is missing
}

}  // namespace
}  // namespace tessel::test
