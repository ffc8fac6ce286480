// `tessel listen --capture FILE`: the receiver's bytes appended to FILE as they came, a line at a
// time; the capture is a receiver file that `tessel convert` turns into the same report lines as
// the live run did, over two sessions of a receiver on a pseudo-terminal.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/time/calendar_time.h"
#include "msgenc/format_writer.h"
#include "support/pty_pair.h"
#include "support/sample_messages.h"
#include "support/temp_dir.h"
#include "support/tessel_process.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

std::string Described(const CliRun& r) {
    return (r.timedOut ? "hung" : "status " + std::to_string(r.status)) + "\nout: " + r.out + "\nerr: " + r.err;
}

// The receiver's lines, each ended by its carriage return and line feed.
std::string ReceiverBytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    return bytes;
}

std::vector<std::string> KoruBTransmission(std::uint32_t tx) {
    std::vector<std::string> lines{msgenc::KoruBHeaderLine(tx, 12345)};
    for (auto& row : msgenc::KoruBRows(FourFixMessage(12345))) lines.push_back(std::move(row));
    return lines;
}

struct Receiver {
    const char* device;  // --device
    const char* reportName;
    // The bytes of a session, and the start of the first row its last transmission gives.
    std::function<std::string(std::uint32_t tx)> session;
};

TEST(ListenCapture, TheCaptureConvertsToTheLiveRunsReportLines) {
    const Receiver receivers[] = {
        {"korub", "12345.csv",
         [](std::uint32_t tx) {
             auto lines = KoruBTransmission(tx);
             for (auto& line : KoruBTransmission(tx + 60)) lines.push_back(line);
             return ReceiverBytes(lines);
         }},
        {"koru400", "123456.csv",
         [](std::uint32_t tx) {
             return ReceiverBytes({msgenc::Koru400Line(tx, 123456, TwoFixMessage()), "",
                                   msgenc::Koru400Line(tx + 60, 123456, TwoFixMessage())});
         }},
    };
    for (const Receiver& receiver : receivers) {
        SCOPED_TRACE(receiver.device);
        TempDir dir;
        const fs::path ini = dir / "Tessel.ini";
        WriteFile(ini,
                  "[PTTProperties]\nPTT12345=USER,Yes,12345,0000000,30,minutes,0,0\n"
                  "PTT123456=USER,Yes,123456,0000000,30,minutes,0,0\n[ReportProperties]\nFileGen=Append\n");
        fs::create_directory(dir / "live");
        fs::create_directory(dir / "file");
        const fs::path capture = dir / "capture.txt";
        std::string sent;
        // Two sessions: the second appends to the capture and to the reports.
        for (const std::uint32_t tx : {kSampleTx, kSampleTx + 3600}) {
            PtyPair pty;
            ASSERT_TRUE(pty.Valid());
            TesselProcess child({"listen", "--settings", ini.string(), "--report-dir", (dir / "live").string(),
                                 "--device", receiver.device, "--port", pty.SlavePath(), "--capture", capture.string(),
                                 "--rows"});
            ASSERT_TRUE(child.WaitForOutput("COM Port opened.\n"));
            const std::string bytes = receiver.session(tx);
            ASSERT_TRUE(pty.Send(bytes));
            sent += bytes;
            // The row of the session's last transmission: the live run has taken everything in.
            const CalendarTime last = SecondsToCalendar(tx + 60);
            char time[16];
            std::snprintf(time, sizeof time, ",%02u:%02u:%02u,", unsigned{last.hour}, unsigned{last.minute},
                          unsigned{last.second});
            ASSERT_TRUE(child.WaitForOutput(time)) << child.Out() << child.Err();
            child.Signal(SIGINT);
            EXPECT_EQ(child.Wait(), 0) << child.Out() << child.Err();
            EXPECT_EQ(child.Err(), "");
        }
        EXPECT_EQ(ReadFile(capture), sent);

        const CliRun converted = RunTessel(
            {"convert", "--settings", ini.string(), "--report-dir", (dir / "file").string(), capture.string()});
        EXPECT_EQ(converted.status, 0) << Described(converted);
        const std::string live = ReadFile(dir / "live" / receiver.reportName);
        EXPECT_EQ(std::count(live.begin(), live.end(), '\n'), receiver.device == std::string("korub") ? 16 : 8);
        EXPECT_EQ(ReadFile(dir / "file" / receiver.reportName), live);
    }
}

TEST(ListenCapture, ACaptureFileThatCannotBeAppendedToIsRefusedBeforeTheRun) {
    TempDir dir;
    WriteFile(dir / "Tessel.ini", "[PTTProperties]\n");
    fs::create_directory(dir / "folder");
    ::mkfifo((dir / "fifo").c_str(), 0666);
    const struct {
        const char* name;
        std::string reason;
    } cases[] = {
        {"folder", "Is a directory"},
        {"fifo", "not a regular file (a FIFO)"},
        {"none/capture.txt", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PtyPair pty;
        ASSERT_TRUE(pty.Valid());
        const std::string path = (dir / c.name).string();
        const CliRun r = RunTessel({"listen", "--settings", (dir / "Tessel.ini").string(), "--device", "korub",
                                    "--port", pty.SlavePath(), "--capture", path});
        EXPECT_EQ(r.status, 2) << Described(r);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "tessel: cannot append to capture file " + path + ": " + c.reason + "\n");
    }
}

}  // namespace
}  // namespace tessel::test
