/*
 * Drives RunFixture over folders of DS listings built with msgenc and checks the report files,
 * summary lines, table rows, status panel and buttons each run leaves behind. Tests share the
 * hand-declared PTT settings and one four-fix report, and DsFile spaces transmissions 60 seconds
 * apart so their order shows in the reports. The cases cover report naming and separators, locked
 * and unrecognised inputs, error and invalid transmissions, the table's row limit, row order
 * across decoding batches and files, running on one processor, write failures, Stop, and moving
 * processed files.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <unistd.h>

#include <sstream>

#include "msgenc/format_writer.h"
#include "msgenc/message_encoder.h"
#include "support/run_fixture.h"
#include "support/sample_messages.h"

namespace tessel::test {
namespace {

using msgenc::FixMessage;
using msgenc::LaterFix;

constexpr std::uint32_t kTx = 1246863538;  // 2009-07-06 06:58:58

// PTT 12345 (FourFixMessage), declared by hand with a 30-minute interval.
const char* const kFourFixReport =
    "2009.07.06,06:58:58,12345,1,Good,2009.07.06,06:40,111.8113W,33.3842N\r\n"
    "2009.07.06,06:58:58,12345,2,Good,2009.07.06,06:05,111.8013W,33.3792N\r\n"
    "2009.07.06,06:58:58,12345,3,Unavailable,2009.07.06,05:30,,\r\n"
    "2009.07.06,06:58:58,12345,4,Good,2009.07.06,05:12,111.8313W,33.4042N\r\n";

const char* const kManualPtt = "[PTTProperties]\nPTT12345=USER,Yes,12345,0000000,30,minutes,0,0\n";

// A header line for the PTT, then each message as a transmission 60 seconds after the one before.
// For example, two messages at kTx are dated 06:58:58 and 06:59:58, as the error-report test
// shows.
std::vector<std::string> DsFile(std::uint32_t pttId, const std::vector<std::vector<std::uint8_t>>& messages,
                                std::uint32_t tx = kTx) {
    std::vector<std::string> lines{msgenc::DsHeaderLine(pttId)};
    for (const auto& m : messages) {
        for (auto& line : msgenc::DsTransmissionLines(tx, m, false)) lines.push_back(std::move(line));
        tx += 60;
    }
    return lines;
}

// The last n summary lines, or the whole summary when it is shorter; the min keeps the iterator
// from going before begin.
std::vector<std::string> SummaryTail(const std::vector<std::string>& summary, std::size_t n) {
    return {summary.end() - static_cast<std::ptrdiff_t>(std::min(n, summary.size())), summary.end()};
}

TEST(FileRun, FourFixMessageClosedByTheEndOfTheFile) {
    RunFixture run;
    run.WriteSettings(kManualPtt);
    run.WriteInput("a.ds", DsFile(12345, {FourFixMessage()}));
    run.Run();
    EXPECT_EQ(run.Report("12345.csv"), kFourFixReport);
    EXPECT_EQ(run.view.summary, (std::vector<std::string>{
                                    "Starting conversion...",
                                    "Processing  " + (run.InputDir() / "a.ds").string(),
                                    "Argos DS protocol, A1 format detected.",
                                    "Conversion complete.",
                                    "1 Transmissions examined.",
                                    "1 Transmissions processed.",
                                    "4 Fixes converted.",
                                    "4 Fixes written to 12345.csv",
                                }));
    // One table row per fix; only the first row of a message carries the transmission and PTT.
    ASSERT_EQ(run.view.table.size(), 4u);
    EXPECT_EQ(run.view.table[0].pttId, "12345");
    EXPECT_EQ(run.view.table[1].txDate, "");  // later fixes of a message show no transmission
    EXPECT_EQ(run.view.table[1].pttId, "");
    // After a run that completes, the status panel is back to waiting and only Start is enabled.
    EXPECT_EQ(run.view.panels[static_cast<int>(Panel::Status)], "Waiting for Start");
    EXPECT_TRUE(run.view.buttons[static_cast<int>(ToolButton::Start)]);
    EXPECT_FALSE(run.view.buttons[static_cast<int>(ToolButton::Stop)]);
}

// Each case gets a fresh fixture, with its extra settings lines put ahead of the PTT declaration.
TEST(FileRun, ReportVariants) {
    struct Case {
        const char* legend;
        std::string settings;
        int runs;
        std::string file;
        std::string content;
        std::string lastSummary;
    };
    // The expected TSV is the CSV report with every comma turned into a tab.
    std::string tsv = kFourFixReport;
    for (char& c : tsv) {
        if (c == ',') c = '\t';
    }
    const Case cases[] = {
        {"append twice doubles the lines", "", 2, "12345.csv", std::string(kFourFixReport) + kFourFixReport,
         "4 Fixes written to 12345.csv"},
        {"unique files carry the start time", "FileGen=Unique\n", 1, "12345_231205134501.csv", kFourFixReport,
         "4 Fixes written to 12345_231205134501.csv"},
        {"tab-separated", "FileType=TSV\n", 1, "12345.tsv", tsv, "4 Fixes written to 12345.tsv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        RunFixture run;
        run.WriteSettings(c.settings + kManualPtt);
        run.WriteInput("a.ds", DsFile(12345, {FourFixMessage()}));
        for (int i = 0; i < c.runs; ++i) run.Run();
        EXPECT_EQ(run.Report(c.file), c.content);
        EXPECT_EQ(run.view.summary.back(), c.lastSummary);
    }
}

// In the command line's way of serving the files and in the window's (a request that has to wait goes
// to the worker's thread).
TEST(FileRun, LockedMissingAndUnknownFiles) {
    // Both file-serving modes must give the same summary.
    for (const auto mode : {FileWorker::Mode::CallerThread, FileWorker::Mode::CallerThreadUnlessWaiting}) {
        SCOPED_TRACE(static_cast<int>(mode));
        RunFixture run;
        run.fileIo = mode;
        run.WriteSettings(kManualPtt);
        run.WriteInput("1.ds", DsFile(12345, {FourFixMessage()}));
        run.WriteInput("2.ds", DsFile(12345, {FourFixMessage()}));
        run.WriteInput("3.txt", {"Dear diary,", "nothing here is a transmission."});
        // An exclusive flock is held on 2.ds for the whole run, so the run finds it in use; it is
        // released only after the run.
        const int holder = ::open((run.InputDir() / "2.ds").c_str(), O_RDONLY);
        ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        run.Run();
        ::close(holder);
        const auto in = run.InputDir().string();
        // Only 1.ds adds to the counts: 2.ds is locked and 3.txt has no recognised protocol.
        EXPECT_EQ(run.view.summary, (std::vector<std::string>{
                                        "Starting conversion...",
                                        "Processing  " + in + "/1.ds",
                                        "Argos DS protocol, A1 format detected.",
                                        "Processing  " + in + "/2.ds",
                                        "Error: Input File in use by another program.",
                                        "Processing  " + in + "/3.txt",
                                        "No valid protocol detected.",
                                        "Conversion complete.",
                                        "1 Transmissions examined.",
                                        "1 Transmissions processed.",
                                        "4 Fixes converted.",
                                        "4 Fixes written to 12345.csv",
                                    }));
    }
}

TEST(FileRun, EmptyFolderCompletesAtOnce) {
    RunFixture run;
    run.WriteSettings();
    run.Run();
    // No "Fixes written" line appears when no report was written.
    EXPECT_EQ(run.view.summary,
              (std::vector<std::string>{"Starting conversion...", "Conversion complete.", "0 Transmissions examined.",
                                        "0 Transmissions processed.", "0 Fixes converted."}));
}

TEST(FileRun, ErrorReportsAreWrittenButNotCountedAsFixes) {
    RunFixture run;
    run.WriteSettings(kManualPtt);
    // The error report is timed an hour before kTx, so it shows 05:58:58 with fix number 0 and
    // "Err:003-007" from the codes 3 and 7. The second message, 12 bytes of 0x80, comes 60 seconds
    // later and is written as Invalid.
    auto report = msgenc::EncodeErrorReport(3, 7, kTx - 3600);
    report.insert(report.begin(), 0x11);
    std::vector<std::uint8_t> invalid(12, 0x80);
    run.WriteInput("a.ds", DsFile(12345, {report, invalid}));
    run.Run();
    EXPECT_EQ(run.Report("12345.csv"),
              "2009.07.06,06:58:58,12345,0,Err:003-007,2009.07.06,05:58:58,,\r\n"
              "2009.07.06,06:59:58,12345,0,Invalid,,,,\r\n");
    // Both transmissions are examined and both get a report line, but only the error report counts
    // as processed and neither counts as a fix.
    EXPECT_EQ(
        SummaryTail(run.view.summary, 3),
        (std::vector<std::string>{"2 Transmissions examined.", "1 Transmissions processed.", "0 Fixes converted."}));
}

TEST(FileRun, TableStopsAtCapacityWhileReportsGetEveryLine) {
    RunFixture run;
    run.WriteSettings("[PTTProperties]\nPTT40000=USER,Yes,40000,0000000,1,minutes,0,0\n");
    FixMessage m;
    m.format = 3;
    m.length = 28;
    m.dayOfYear = 187;
    m.hour = 6;
    m.minute = 50;
    // Each message holds a first fix and five later ones, 6 fixes: 4167 messages give 25002, more
    // than the table's 20000 rows.
    m.laterFixes.assign(5, LaterFix{1, 1, 0, false});
    const auto message = msgenc::EncodeFixMessage(m);
    std::vector<std::vector<std::uint8_t>> messages(4167, message);  // 25002 fixes
    run.WriteInput("big.ds", DsFile(40000, messages));
    run.Run();
    EXPECT_EQ(run.view.table.size(), 20000u);
    // The capacity notice is given once, not for each row that is dropped.
    EXPECT_EQ(std::count(run.view.summary.begin(), run.view.summary.end(), "Display at max capacity."), 1);
    const std::string report = run.Report("40000.csv");
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 25002);
    EXPECT_EQ(run.view.summary.back(), "25002 Fixes written to 40000.csv");
}

// Transmissions are decoded beside the reading, in batches: the rows come back in the order
// the transmissions were read, across batches, PTTs and files.
TEST(FileRun, RowsKeepTheOrderOfTheirTransmissions) {
    RunFixture run;
    run.WriteSettings(kManualPtt + std::string("PTT23456=USER,Yes,23456,0000000,30,minutes,0,0\n"));
    std::vector<std::string> lines;
    // Every third message goes to PTT 23456: 500 messages, 2000 fixes. The other 1000, plus the
    // one in b.ds, make 1001 messages and 4004 fixes for 12345.
    constexpr int kMessages = 1500;  // many batches
    for (int i = 0; i < kMessages; ++i) {
        const auto section = DsFile(i % 3 == 0 ? 23456 : 12345, {FourFixMessage()}, kTx + 60 * i);
        lines.insert(lines.end(), section.begin(), section.end());
    }
    run.WriteInput("a.ds", lines);
    run.WriteInput("b.ds", DsFile(12345, {FourFixMessage()}, kTx + 60 * kMessages));
    run.Run();
    for (const char* name : {"12345.csv", "23456.csv"}) {
        std::istringstream report(run.Report(name));
        std::string line;
        std::string lastTx;
        int fix = 0;
        while (std::getline(report, line)) {
            // The first 19 characters hold the transmission date and time; with 5-digit PTT ids
            // the fix number starts at column 26. Numbering restarts at 1 for each new
            // transmission, so "1," through "4," must follow in order.
            const std::string tx = line.substr(0, 19);
            fix = tx == lastTx ? fix + 1 : 1;
            // Date and time are fixed width, so string order is time order.
            EXPECT_GE(tx, lastTx) << name;
            EXPECT_EQ(line.substr(26, 2), std::to_string(fix) + ",") << name << ": " << line;
            lastTx = tx;
        }
    }
    EXPECT_EQ(SummaryTail(run.view.summary, 2),
              (std::vector<std::string>{"4004 Fixes written to 12345.csv", "2000 Fixes written to 23456.csv"}));
    ASSERT_EQ(run.view.table.size(), 6004u);
    // Row 4*i is the first row of message i. i == kMessages is the transmission from b.ds, which
    // belongs to PTT 12345.
    for (std::size_t i = 0; i <= kMessages; ++i) {
        const ConvertedRow& first = run.view.table[4 * i];
        EXPECT_EQ(first.pttId, i % 3 == 0 && i < kMessages ? "23456" : "12345") << i;
        if (i == 0) continue;
        const ConvertedRow& before = run.view.table[4 * i - 4];
        // Each message is 60 seconds after the previous one, so the order must be strictly
        // increasing.
        EXPECT_GT(first.txDate + first.txTime, before.txDate + before.txTime) << i;
    }
}

// With one processor to run on, transmissions are decoded as they are read: the same rows.
TEST(FileRun, OneProcessorGivesTheSameRows) {
    // 600 four-fix messages, so 2400 rows in each run.
    std::vector<std::string> lines;
    for (int i = 0; i < 600; ++i) {
        const auto section = DsFile(12345, {FourFixMessage()}, kTx + 60 * i);
        lines.insert(lines.end(), section.begin(), section.end());
    }
    auto convert = [&](bool oneProcessor) -> std::string {
        // The process's CPU set is saved and restored after the run, so the pinning does not reach
        // the second conversion or later tests.
        cpu_set_t all;
        if (::sched_getaffinity(0, sizeof all, &all) != 0) {
            ADD_FAILURE() << "sched_getaffinity";
            return {};
        }
        if (oneProcessor) {
            cpu_set_t one;
            CPU_ZERO(&one);
            // Pins the process to the first CPU it is allowed to use.
            for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
                if (CPU_ISSET(cpu, &all)) {
                    CPU_SET(cpu, &one);
                    break;
                }
            }
            EXPECT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
        }
        RunFixture run;
        run.WriteSettings(kManualPtt);
        run.WriteInput("a.ds", lines);
        run.Run();
        ::sched_setaffinity(0, sizeof all, &all);
        EXPECT_EQ(run.view.summary.back(), "2400 Fixes written to 12345.csv");
        EXPECT_EQ(run.view.table.size(), 2400u);
        return run.Report("12345.csv");
    };
    const std::string inLine = convert(true);
    const std::string beside = convert(false);
    EXPECT_EQ(inLine, beside);
    EXPECT_EQ(std::count(inLine.begin(), inLine.end(), '\n'), 2400);
}

// What the rows of a file bring about is said before the next file is.
TEST(FileRun, TableFullIsSaidBeforeTheNextFile) {
    RunFixture run;
    run.WriteSettings(kManualPtt);
    // 5001 four-fix messages make 20004 rows, so the table fills inside a.ds; b.ds adds 4 more,
    // giving 20008 written.
    run.WriteInput("a.ds", DsFile(12345, std::vector<std::vector<std::uint8_t>>(5001, FourFixMessage())));
    run.WriteInput("b.ds", DsFile(12345, {FourFixMessage()}));
    run.Run();
    const auto& summary = run.view.summary;
    const auto full = std::find(summary.begin(), summary.end(), "Display at max capacity.");
    const auto next = std::find(summary.begin(), summary.end(), "Processing  " + (run.InputDir() / "b.ds").string());
    ASSERT_NE(full, summary.end());
    EXPECT_LT(full, next);
    EXPECT_EQ(summary.back(), "20008 Fixes written to 12345.csv");
}

TEST(FileRun, WriteErrorAbortsTheRun) {
    RunFixture run;
    run.WriteSettings(kManualPtt);
    run.WriteInput("a.ds", DsFile(12345, {FourFixMessage()}));
    // The report path is a symlink to /dev/full, which the run refuses as not a regular file.
    std::filesystem::create_symlink("/dev/full", run.ReportDir() / "12345.csv");
    run.Run();
    EXPECT_EQ(SummaryTail(run.view.summary, 2),
              (std::vector<std::string>{"Write error 1001: Not a regular file", "Processing aborted."}));
    // An aborted run also leaves the status waiting for Start.
    EXPECT_EQ(run.view.panels[static_cast<int>(Panel::Status)], "Waiting for Start");
}

// Lines already read are converted in turns of up to kLinesPerTurn; Stop ends the run at the
// next turn, with every line of the transmissions converted so far in the report.
TEST(FileRun, StopAbortsAtTheNextTurn) {
    RunFixture run;
    run.WriteSettings(kManualPtt);
    // The test assumes each DsListing transmission gives 4 fixes, as the fixes count below shows.
    constexpr int kSent = 3000;  // several turns
    run.WriteInput("a.ds", DsListing(12345, kSent));
    std::uint32_t examinedAtStop = 0;
    // The callback is called during the run; Stop is called the first time anything has been
    // examined, and only once.
    run.Run([&](RunEngine& c) {
        if (examinedAtStop == 0 && c.Counters().examined > 0) {
            examinedAtStop = c.Counters().examined;
            c.Stop();
            EXPECT_FALSE(c.ButtonEnabled(ToolButton::Stop));
        }
    });
    ASSERT_GT(examinedAtStop, 0u);
    // Fewer than all 3000 were examined, so the run really ended early.
    ASSERT_LT(examinedAtStop, static_cast<std::uint32_t>(kSent));
    const std::string examined = std::to_string(examinedAtStop);
    const std::string fixes = std::to_string(4 * examinedAtStop);
    EXPECT_EQ(SummaryTail(run.view.summary, 5),
              (std::vector<std::string>{"Processing aborted.", examined + " Transmissions examined.",
                                        examined + " Transmissions processed.", fixes + " Fixes converted.",
                                        fixes + " Fixes written to 12345.csv"}));
    const std::string report = run.Report("12345.csv");
    // Every transmission counted before the stop has all four of its lines in the report.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 4 * examinedAtStop);
    EXPECT_TRUE(run.view.buttons[static_cast<int>(ToolButton::Start)]);
}

// With an existing folder, given with a trailing slash, the input is moved and replaces an older
// file of the same name. With a missing folder, it stays in place, a warning carries the system's
// message, and the run still completes.
TEST(FileRun, ProcessedFilesAreMovedOrReported) {
    {
        RunFixture run;
        const auto done = run.Root() / "done";
        std::filesystem::create_directories(done);
        run.WriteSettings("[Options]\nMoveProcFiles=Yes\nProcFileFolder=" + done.string() + "/\n" + kManualPtt);
        run.WriteInput("a.ds", DsFile(12345, {FourFixMessage()}));
        WriteFile(done / "a.ds", "an older a.ds is replaced");
        run.Run();
        EXPECT_FALSE(std::filesystem::exists(run.InputDir() / "a.ds"));
        // The moved file starts with the DS header, so the new listing has replaced the older
        // content.
        EXPECT_TRUE(ReadFile(done / "a.ds").starts_with(msgenc::DsHeaderLine(12345) + "\r\n"));
        EXPECT_TRUE(run.view.warnings.empty());
    }
    {
        RunFixture run;
        run.WriteSettings("[Options]\nMoveProcFiles=Yes\nProcFileFolder=" + (run.Root() / "missing").string() + "\n" +
                          kManualPtt);
        run.WriteInput("a.ds", DsFile(12345, {FourFixMessage()}));
        run.Run();
        EXPECT_TRUE(std::filesystem::exists(run.InputDir() / "a.ds"));
        EXPECT_EQ(run.view.warnings,
                  (std::vector<std::string>{"File " + (run.InputDir() / "a.ds").string() +
                                            " could not be moved after processing.\nNo such file or directory"}));
        EXPECT_EQ(run.view.summary.back(), "4 Fixes written to 12345.csv");
    }
}

// Two files for two PTTs, read one after the other: each report must hold only its own PTT's four
// lines.
TEST(FileRun, LinesOfTheNextFileNeverReachThePreviousReport) {
    RunFixture run;
    run.WriteSettings(std::string(kManualPtt) + "PTT23456=USER,Yes,23456,0000000,30,minutes,0,0\n");
    run.WriteInput("1.ds", DsFile(12345, {FourFixMessage()}));
    run.WriteInput("2.ds", DsFile(23456, {FourFixMessage()}));
    run.Run();
    EXPECT_EQ(run.Report("12345.csv"), kFourFixReport);
    std::string other = kFourFixReport;
    // The expected 23456 report is the 12345 report with every "12345" replaced. The search
    // resumes where the replacement was written, and that spot now holds "23456", so it moves on.
    for (std::size_t at = other.find("12345"); at != std::string::npos; at = other.find("12345", at)) {
        other.replace(at, 5, "23456");
    }
    EXPECT_EQ(run.Report("23456.csv"), other);
}

}  // namespace
}  // namespace tessel::test
