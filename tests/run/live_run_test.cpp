/*
 * Exercises a live run that reads receiver lines from a port. LiveRunFixture starts the run with a
 * settings text, Send feeds it lines, and ServeUntil serves the run's events until a condition
 * holds. The tests then check the status text, colour, counters, summary lines and written
 * reports. KoruB transmissions are a header followed by rows and are held until the receiver falls
 * silent or the next header arrives, while KORU-400 lines are handled as each one arrives. Runs
 * end by Stop, by the port closing, or because the port could not be opened.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/serial/serial_codes.h"
#include "msgenc/format_writer.h"
#include "msgenc/message_encoder.h"
#include "support/live_run_fixture.h"
#include "support/run_fixture.h"

namespace tessel::test {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kTx = 1246863538;  // 2009-07-06 06:58:58

// Three later fixes plus the main one make four fixes per message. That is why each transmission
// adds four to fixesConverted and four lines to the report. With leadingByte one extra byte goes
// before the encoded bytes: the KoruB rows are built from that form, the KORU-400 lines from the
// plain one.
std::vector<std::uint8_t> Message(std::uint8_t minute, bool leadingByte) {
    msgenc::FixMessage m;
    m.format = 3;
    m.length = 23;
    m.longitude = 1234567;
    m.latitude = -456789;
    m.dayOfYear = 187;
    m.hour = 6;
    m.minute = minute;
    m.laterFixes = {msgenc::LaterFix{10, 20, 1, false}, msgenc::LaterFix{30, 40, 2, false},
                    msgenc::LaterFix{50, 60, 3, false}};
    auto bytes = msgenc::EncodeFixMessage(m);
    if (leadingByte) bytes.insert(bytes.begin(), 0x42);
    return bytes;
}

// One transmission as the receiver sends it: a header line for tx and PTT 12345, then the rows
// carrying the message.
std::vector<std::string> KoruBTransmission(std::uint32_t tx, std::uint8_t minute) {
    std::vector<std::string> lines{msgenc::KoruBHeaderLine(tx, 12345)};
    for (auto& row : msgenc::KoruBRows(Message(minute, true))) lines.push_back(std::move(row));
    return lines;
}

// Both PTT ids are configured, so the KoruB runs (12345) and the KORU-400 runs (123456) each find
// their own entry.
constexpr const char* kPtts =
    "[PTTProperties]\nPTT12345=USER,Yes,12345,0000000,30,minutes,0,0\n"
    "PTT123456=USER,Yes,123456,0000000,30,minutes,0,0\n";

TEST(LiveRun, KoruBTransmissionIsClosedByTheSilenceOrTheNextHeader) {
    LiveRunFixture live("KORUB", kPtts);
    ASSERT_TRUE(live.pty.Valid());
    EXPECT_EQ(live.Status(), "Listening for Uplink data...");
    EXPECT_EQ(live.fixture.view.summary, (std::vector<std::string>{"COM Port opened."}));

    live.Send(KoruBTransmission(kTx, 40));
    // Lime marks that a transmission is being taken in.
    ASSERT_TRUE(live.ServeUntil([&] { return live.fixture.view.colour == StatusColour::Lime; }));
    EXPECT_EQ(live.Status(), "Acquiring Uplink data...");
    EXPECT_EQ(live.controller.Counters().examined, 0u);  // held until the receiver falls silent
    ASSERT_TRUE(live.ServeUntil([&] { return live.controller.Counters().examined == 1; }));
    ASSERT_TRUE(live.ServeUntil([&] { return live.Status() == "Listening for Uplink data..."; }));
    EXPECT_EQ(live.fixture.view.colour, StatusColour::ButtonFace);

    // A second header closes the transmission before it at once.
    live.Send(KoruBTransmission(kTx + 60, 41));
    // A header with no rows: it closes the second transmission at once. The third transmission it
    // opens is never counted, since the summary below reports only two examined.
    live.Send({msgenc::KoruBHeaderLine(kTx + 120, 12345)});
    ASSERT_TRUE(live.ServeUntil([&] { return live.controller.Counters().examined == 2; }));
    EXPECT_EQ(live.Status(), "Acquiring Uplink data...");
    // Two transmissions of four fixes each give eight table rows.
    EXPECT_EQ(live.fixture.view.table.size(), 8u);
    EXPECT_GT(live.fixture.view.scrolls, 0);

    live.controller.Stop();
    EXPECT_FALSE(live.controller.IsRunActive());
    EXPECT_EQ(
        live.fixture.view.summary,
        (std::vector<std::string>{"COM Port opened.", "COM port closed.", "2 Transmissions examined.",
                                  "2 Transmissions processed.", "8 Fixes converted.", "8 Fixes written to 12345.csv"}));
    EXPECT_EQ(live.controller.LastOutcome(), RunEngine::Outcome::Stopped);

    // The same lines from a file give the same report.
    RunFixture file;
    // The file run needs only PTT 12345, the only id in these KoruB lines. Its report must match
    // the live run's report exactly.
    file.WriteSettings("[PTTProperties]\nPTT12345=USER,Yes,12345,0000000,30,minutes,0,0\n");
    auto lines = KoruBTransmission(kTx, 40);
    for (auto& line : KoruBTransmission(kTx + 60, 41)) lines.push_back(line);
    file.WriteInput("koru.upl", lines);
    file.Run();
    EXPECT_EQ(file.Report("12345.csv"), live.fixture.Report("12345.csv"));
}

TEST(LiveRun, Koru400LinesAreProcessedAsTheyArrive) {
    LiveRunFixture live("KORU-400", kPtts);
    live.Send({msgenc::Koru400Line(kTx, 123456, Message(40, false), true)});
    // Each KORU-400 line carries one message of four fixes, so reaching four conversions means the
    // first line is done without waiting for silence.
    ASSERT_TRUE(live.ServeUntil([&] { return live.controller.Counters().fixesConverted == 4; }));
    live.Send({msgenc::Koru400Line(kTx + 60, 123456, Message(41, false))});
    ASSERT_TRUE(live.ServeUntil([&] { return live.controller.Counters().fixesConverted == 8; }));
    ASSERT_TRUE(live.ServeUntil([&] { return live.Status() == "Listening for Uplink data..."; }));
    EXPECT_EQ(live.controller.Counters().examined, 2u);  // the silence found nothing held
    live.controller.Stop();
    const std::string report = live.fixture.Report("123456.csv");
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 8);
    // The longitude 1234567 appears as 123.4567E, the latitude -456789 as 45.6789S, and minute 40
    // as 06:40.
    EXPECT_TRUE(report.starts_with("2009.07.06,06:58:58,123456,1,Good,2009.07.06,06:40,123.4567E,45.6789S\r\n"));
}

TEST(LiveRun, ReceiverUnpluggedKeepsWhatItSentAndEndsTheRun) {
    LiveRunFixture live("KORUB", kPtts);
    const auto lines = KoruBTransmission(kTx, 40);
    live.Send(lines);
    // Every row taken in and parsed (the transmission stays held: no silence yet).
    ASSERT_TRUE(live.ServeUntil([&] { return live.LinesTaken() == lines.size(); }));
    EXPECT_EQ(live.controller.Counters().examined, 0u);
    // Closing the sending side stands for the receiver being unplugged.
    live.pty.CloseMaster();
    // The condition never holds, so this serves until the run ends by itself. The assertion shows
    // ServeUntil still succeeds once the run is over.
    ASSERT_TRUE(live.ServeUntil([] { return false; }));
    EXPECT_FALSE(live.controller.IsRunActive());
    EXPECT_EQ(live.controller.LastOutcome(), RunEngine::Outcome::DeviceLost);
    // The transmission that was held is still examined and written when the device is lost.
    EXPECT_EQ(live.fixture.view.summary,
              (std::vector<std::string>{"COM Port opened.", "COM port error: Receiver disconnected.",
                                        "COM port closed.", "1 Transmissions examined.", "1 Transmissions processed.",
                                        "4 Fixes converted.", "4 Fixes written to 12345.csv"}));
    EXPECT_EQ(live.Status(), "Waiting for Start");
}

// As the command line and the window serve their files.
TEST(LiveRun, StopWhileLinesArrive) {
    for (const auto mode : {FileWorker::Mode::CallerThread, FileWorker::Mode::CallerThreadUnlessWaiting}) {
        SCOPED_TRACE(static_cast<int>(mode));
        LiveRunFixture live("KORU-400", kPtts, "", mode);
        std::atomic<bool> sending{true};
        // A second thread sends a KORU-400 line every millisecond, so lines are still arriving
        // while Stop runs.
        std::thread receiver([&] {
            for (std::uint32_t i = 0; sending; ++i) {
                live.pty.Send(msgenc::Koru400Line(kTx + 60 * i, 123456, Message(40, false)) + "\r\n");
                std::this_thread::sleep_for(1ms);
            }
        });
        ASSERT_TRUE(live.ServeUntil([&] { return live.controller.Counters().examined >= 5; }));
        live.controller.Stop();
        // Events posted before Stop still arrive; they find no port and change nothing.
        const auto examined = live.controller.Counters().examined;
        // Stands for a serial event that was already queued when Stop ran.
        live.loop.Post(SerialEvent{kSerialLineBuffered, 0});
        // Serves one round, which delivers the queued events.
        live.ServeUntil([] { return true; });
        sending = false;
        receiver.join();
        EXPECT_FALSE(live.controller.IsRunActive());
        EXPECT_EQ(live.controller.Counters().examined, examined);
        // After Stop, the port-closed line is followed by exactly four count lines.
        EXPECT_EQ(live.fixture.view.summary[live.fixture.view.summary.size() - 5], "COM port closed.");
        const std::string report = live.fixture.Report("123456.csv");
        // Each examined line gave four report lines, and nothing was written after Stop.
        EXPECT_EQ(static_cast<std::uint32_t>(std::count(report.begin(), report.end(), '\n')), 4 * examined);
    }
}

TEST(LiveRun, PortThatDoesNotExist) {
    // No device exists at this path, so the run never starts.
    LiveRunFixture live("KORUB", kPtts, "/dev/tessel-no-such-port");
    EXPECT_FALSE(live.controller.IsRunActive());
    EXPECT_EQ(live.fixture.view.warnings, (std::vector<std::string>{"The specified COM port could not be opened"}));
    // Not even an opened line reaches the summary.
    EXPECT_TRUE(live.fixture.view.summary.empty());
    EXPECT_EQ(live.Status(), "Waiting for Start");
    EXPECT_EQ(live.controller.LastOutcome(), RunEngine::Outcome::PortFailed);
}

}  // namespace
}  // namespace tessel::test
