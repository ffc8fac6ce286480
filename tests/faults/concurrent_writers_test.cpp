// Two tessel processes convert into one report folder at once, appending to the same report
// files: every line is written whole, and none is lost.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "fault_support.h"
#include "support/run_fixture.h"

extern char** environ;

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kTransmissions = 4000;  // of each PTT, in each process

const char* const kPtts =
    "[PTTProperties]\nPTT12345=USER,Yes,12345,0000000,30,minutes,0,0\n"
    "PTT23456=USER,Yes,23456,0000000,30,minutes,1,4242\n";

// Transmissions of the two PTTs in turn, so that each process moves between the report files
// at every message. `tx` keeps the two processes' lines apart.
std::vector<std::string> Listing(std::uint32_t tx) {
    std::vector<std::string> lines;
    for (int i = 0; i < kTransmissions; ++i, tx += 60) {
        for (const std::uint32_t ptt : {12345u, 23456u}) {
            lines.push_back(msgenc::DsHeaderLine(ptt));
            auto message = FourFixMessage(ptt);
            if (ptt == 23456) msgenc::EncipherType1(std::span(message).subspan(1), 4242);
            for (auto& line : msgenc::DsTransmissionLines(tx, message, false)) lines.push_back(std::move(line));
        }
    }
    return lines;
}

// `tessel convert` of one input folder into `reports`, started and not waited for.
pid_t StartConvert(const fs::path& settings, const fs::path& input, const fs::path& reports, const fs::path& out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string s = settings.string(), in = input.string(), r = reports.string();
    const char* argv[] = {TESSEL_CLI_PATH, "convert", "--settings", s.c_str(),
                          "--report-dir",  r.c_str(), in.c_str(),   nullptr};
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, TESSEL_CLI_PATH, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

int ExitStatus(pid_t pid) {
    int raw = 0;
    if (::waitpid(pid, &raw, 0) != pid) return -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The lines one process wrote alone, in its own report folder.
std::map<std::string, std::vector<std::string>> ReferenceLines(RunFixture& run, std::uint32_t tx) {
    run.WriteSettings(kPtts);
    run.WriteInput("a.ds", Listing(tx));
    run.Run();
    return {{"12345.csv", WholeReportLines(run.ReportDir() / "12345.csv")},
            {"23456.csv", WholeReportLines(run.ReportDir() / "23456.csv")}};
}

TEST(ConcurrentWriters, TwoProcessesAppendWholeLinesToTheSameReports) {
    constexpr std::uint32_t kTxA = kFaultTx, kTxB = kFaultTx + 365 * 86400;  // 2009 and 2010
    RunFixture aloneA, aloneB;
    const auto expectedA = ReferenceLines(aloneA, kTxA);
    const auto expectedB = ReferenceLines(aloneB, kTxB);
    ASSERT_EQ(expectedA.at("12345.csv").size(), 4u * kTransmissions);

    TempDir dir;
    fs::create_directories(dir / "reports");
    const pid_t a = StartConvert(aloneA.SettingsPath(), aloneA.InputDir(), dir / "reports", dir / "a.out");
    const pid_t b = StartConvert(aloneB.SettingsPath(), aloneB.InputDir(), dir / "reports", dir / "b.out");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(ExitStatus(a), 0) << ReadFile(dir / "a.out");
    EXPECT_EQ(ExitStatus(b), 0) << ReadFile(dir / "b.out");

    for (const char* name : {"12345.csv", "23456.csv"}) {
        SCOPED_TRACE(name);
        const auto lines = WholeReportLines(dir / "reports" / name);
        EXPECT_EQ(lines.size(), expectedA.at(name).size() + expectedB.at(name).size());
        // Each process's lines are there in its own order; the year of transmission tells whose.
        std::vector<std::string> fromA, fromB;
        for (const auto& line : lines) (line.starts_with("2009.") ? fromA : fromB).push_back(line);
        EXPECT_TRUE(fromA == expectedA.at(name)) << fromA.size() << " lines";
        EXPECT_TRUE(fromB == expectedB.at(name)) << fromB.size() << " lines";
    }
}

}  // namespace
}  // namespace tessel::test
