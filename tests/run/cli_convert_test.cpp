/*
 * Runs the Tessel program as a child process and checks its command-line behaviour against the
 * in-process engine driven by RunFixture. ExampleInput builds a one-transmission DS listing from a
 * msgenc fix message. The convert test feeds the same listing to the engine and to the program,
 * then compares stdout, the report and the settings file. The listen test plays a receiver over a
 * pseudo-terminal, waits for report lines to arrive, and ends the program with SIGINT.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "msgenc/format_writer.h"
#include "msgenc/message_encoder.h"
#include "support/pty_pair.h"
#include "support/run_fixture.h"
#include "support/sample_messages.h"
#include "support/tessel_process.h"

namespace tessel::test {
namespace {

// Joins the lines, each followed by a newline, so a summary vector can be compared with captured
// stdout as one string; an empty vector gives an empty string.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// One format-2 message with a first fix and two later fixes, the last flagged unavailable. The
// report below shows how the values come through: longitude 1799000 prints as 179.9000, latitude
// -10 as -0.0010, and the third fix has no coordinates.
std::vector<std::string> ExampleInput() {
    msgenc::FixMessage m;
    m.format = 2;
    m.length = 19;
    m.longitude = 1799000;
    m.latitude = -10;
    m.dayOfYear = 360;
    m.hour = 23;
    m.minute = 59;
    m.laterFixes = {msgenc::LaterFix{2000, 5, 4, false}, msgenc::LaterFix{0, 0, 0, true}};
    auto bytes = msgenc::EncodeFixMessage(m);
    bytes.insert(bytes.begin(), 7);
    std::vector<std::string> lines{msgenc::DsHeaderLine(12345)};
    // Day 360 at 23:59 is read against this transmission time, so the first fix is dated
    // 2009.12.26 while the transmission shows 2010.01.03,00:00:00.
    for (auto& line : msgenc::DsTransmissionLines(1262476800 /* 2010-01-03 */, bytes, true)) lines.push_back(line);
    return lines;
}

// PTT 12345 declared by hand with a 2-hour interval.
const char* const kPtt = "[PTTProperties]\nPTT12345=USER,Yes,12345,0000000,2,hours,0,0\n";

TEST(CliConvert, GivesTheEngineRunsReportsAndSummary) {
    RunFixture engine;
    engine.WriteSettings("[Options]\nCoordinates=Signed\n" + std::string(kPtt));
    engine.WriteInput("x.ds", ExampleInput());
    engine.Run();

    // The engine gets signed coordinates from its settings file and the program gets them from
    // --coordinates, so equal output shows the option does the same as the setting.
    RunFixture cli;
    cli.WriteSettings(kPtt);
    cli.WriteInput("x.ds", ExampleInput());
    // Snapshot taken before the run, so the last check can show the option was not saved back.
    const std::string settingsBefore = ReadFile(cli.SettingsPath());
    const auto r = RunTessel(
        {"convert", "--settings", cli.SettingsPath().string(), "--coordinates", "signed", cli.InputDir().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> summary = engine.view.summary;
    // Each fixture has its own folder, so the engine's "Processing" line is rewritten to name the
    // CLI fixture's input before the comparison.
    for (auto& line : summary) {
        if (line.starts_with("Processing  ")) line = "Processing  " + (cli.InputDir() / "x.ds").string();
    }
    EXPECT_EQ(r.out, Lines(summary));
    EXPECT_EQ(cli.Report("12345.csv"), engine.Report("12345.csv"));
    EXPECT_EQ(cli.Report("12345.csv"),
              "2010.01.03,00:00:00,12345,1,Good,2009.12.26,23:59,179.9000,-0.0010\r\n"
              "2010.01.03,00:00:00,12345,2,Good,2009.12.26,21:04,-179.9000,-0.0005\r\n"
              "2010.01.03,00:00:00,12345,3,Unavailable,2009.12.26,19:00,,\r\n");
    EXPECT_EQ(ReadFile(cli.SettingsPath()), settingsBefore);  // options are for this run only
}

// Usage and configuration problems exit with 2, a failed report write with 1, and success with 0.
// Every case reuses one fixture and rewrites its settings file before each run.
TEST(CliConvert, ExitStatus) {
    RunFixture run;
    run.WriteInput("x.ds", ExampleInput());
    struct Case {
        const char* legend;
        std::string settings;
        std::vector<std::string> args;
        int status;
        std::string errContains;
    };
    const Case cases[] = {
        {"no report folder", "[DataSource]\nDevice=FOLDER\nFolder=/tmp\n", {}, 2, "Waiting for Report Destination"},
        {"nothing at all", "", {}, 2, "Waiting for Data Source and Report Destination"},
        {"unknown option", "", {"--bogus"}, 2, ""},
        {"report folder missing: the write fails",
         kPtt,
         {"--report-dir", (run.Root() / "none").string(), run.InputDir().string()},
         1,
         ""},
        {"files given one by one",
         kPtt,
         {"--report-dir", run.ReportDir().string(), "--tsv", (run.InputDir() / "x.ds").string()},
         0,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        WriteFile(run.SettingsPath(), c.settings);
        std::vector<std::string> args{"convert", "--settings", run.SettingsPath().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = RunTessel(args);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        // find of an empty string returns 0, so cases with no expected text check only the status.
        EXPECT_NE(r.err.find(c.errContains), std::string::npos) << r.err;
    }
    // Only the "files given one by one" case writes a TSV: 3 rows of 9 fields each have 8 tabs, 24
    // in all.
    const std::string tsv = run.Report("12345.tsv");
    EXPECT_EQ(std::count(tsv.begin(), tsv.end(), '\t'), 24);
}

TEST(Cli, VersionHelpAndPorts) {
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(RunTessel({"--version"}).out.rfind("Tessel 1.", 0), 0u);
    const auto help = RunTessel({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("convert"), std::string::npos);
    EXPECT_NE(help.out.find("listen"), std::string::npos);
    EXPECT_EQ(RunTessel({"ports"}).status, 0);
}

}  // namespace
}  // namespace tessel::test

namespace tessel::test {
namespace {

TEST(CliListen, ConvertsReceiverLinesUntilInterrupted) {
    RunFixture run;
    run.WriteSettings("[PTTProperties]\nPTT123456=USER,Yes,123456,0000000,30,minutes,0,0\n");
    PtyPair pty;
    ASSERT_TRUE(pty.Valid());
    TesselProcess tessel({"listen", "--settings", run.SettingsPath().string(), "--device", "koru400", "--port",
                          pty.SlavePath(), "--rows"});
    ASSERT_TRUE(tessel.WaitForOutput("COM Port opened."));  // before the receiver talks
    ASSERT_TRUE(pty.Send(msgenc::Koru400Line(kSampleTx, 123456, TwoFixMessage()) + "\r\n"));
    ASSERT_TRUE(tessel.WaitForOutput("0.0005W,0.0005N\n"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // stdout can show the row before the report holds both lines, so the report is polled for up
    // to 20 seconds.
    while (std::ranges::count(run.Report("123456.csv"), '\n') < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(std::ranges::count(run.Report("123456.csv"), '\n'), 2);
    // Only an interrupt ends listen. The expected output shows the port closed and the summary
    // printed after it.
    tessel.Signal(SIGINT);
    EXPECT_EQ(tessel.Wait(), 0);  // it ended on Ctrl-C
    EXPECT_EQ(tessel.Err(), "");
    EXPECT_EQ(tessel.Out(),
              "COM Port opened.\n"
              "2009.07.06,06:58:58,123456,1,Good,2009.07.06,06:31,0.0000,0.0000\n"
              ",,,2,Good,2009.07.06,06:02,0.0005W,0.0005N\n"
              "COM port closed.\n"
              "1 Transmissions examined.\n"
              "1 Transmissions processed.\n"
              "2 Fixes converted.\n"
              "2 Fixes written to 123456.csv\n");
}

}  // namespace
}  // namespace tessel::test
