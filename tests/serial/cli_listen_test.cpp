// tessel listen on the serial side: a port that cannot be opened is named with the reason, and a
// line too long for the receive buffer is dropped with one summary line while the run goes on.

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "msgenc/format_writer.h"
#include "msgenc/message_encoder.h"
#include "support/file_snapshot.h"
#include "support/pty_pair.h"
#include "support/sample_messages.h"
#include "support/temp_dir.h"
#include "support/tessel_process.h"
#include "support/unprivileged.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

// Settings text that WriteSettings puts ahead of the report section; its entry carries the
// identifier 123456, which the second test encodes into its line and then finds again as the
// report file name 123456.csv.
constexpr const char* kPtt = "[PTTProperties]\nPTT123456=USER,Yes,123456,0000000,30,minutes,0,0\n";

// The PTT and a report folder in `dir`.
void WriteSettings(const TempDir& dir) {
    // The report folder lies inside the temporary directory, so the test can read the report back.
    // Only the second test creates the folder; in the first test the snapshot check shows that
    // nothing is written.
    const std::string reports = (dir / "reports").string();
    WriteFile(dir / "Tessel.ini", std::string(kPtt) + "[ReportProperties]\nFolder=" + reports + "\n");
}

// Folds a run into one string, so a single EXPECT_EQ compares status, stdout and stderr together
// and a failure shows all three. A run that timed out reads "hung", so it can never match an
// expected "status N".
std::string Described(const CliRun& r) {
    return (r.timedOut ? "hung" : "status " + std::to_string(r.status)) + "\nout: " + r.out + "\nerr: " + r.err;
}

TEST(CliListen, APortThatCannotBeOpenedIsNamedWithTheReason) {
    TempDir dir;
    ::chmod(dir.Path().c_str(), 0755);
    WriteSettings(dir);
    PtyPair locked;
    ASSERT_TRUE(locked.Valid());
    // Only root may change the group; otherwise the device keeps its own group. Either way
    // groupName is read back from the file below, so the expected message names whichever group
    // the device ends up with.
    if (::geteuid() == 0) {
        ASSERT_EQ(::lchown(locked.SlavePath().c_str(), static_cast<uid_t>(-1), 20), 0);
    }
    ::chmod(locked.SlavePath().c_str(), 0060);
    struct stat st {};
    ASSERT_EQ(::stat(locked.SlavePath().c_str(), &st), 0);
    // A group missing from the group database falls back to its number, matching the text the
    // expected message is built from.
    const group* owner = ::getgrgid(st.st_gid);
    const std::string groupName = owner != nullptr ? owner->gr_name : std::to_string(st.st_gid);

    struct Case {
        const char* legend;
        std::function<std::string()> port;
        std::string reason;
    };
    // Each port is made by a lambda called inside the loop. The file or FIFO therefore exists
    // before the snapshot is taken, and the later comparison checks only what tessel itself did.
    const Case cases[] = {
        {"missing", [&] { return (dir / "ttyNONE").string(); }, "No such file or directory"},
        {"a regular file",
         [&] {
             WriteFile(dir / "capture.txt", "recorded\r");
             return (dir / "capture.txt").string();
         },
         "not a terminal device (a regular file)"},
        {"a FIFO",
         [&] {
             ::mkfifo((dir / "fifo").c_str(), 0666);
             return (dir / "fifo").string();
         },
         "not a terminal device (a FIFO)"},
        {"not permitted", [&] { return locked.SlavePath(); },
         "Permission denied (the device belongs to group " + groupName + ": sudo usermod -aG " + groupName + " " +
             UnprivilegedUserName() + ", then log in again)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        const std::string port = c.port();
        const std::string before = Snapshot(dir.Path());
        // Runs tessel as the unprivileged user, so the mode-0060 device is refused by its
        // permissions even when the test runs as root. The result is asserted present before it is
        // read.
        const auto result = RunUnprivileged([&] {
            return Described(
                RunTessel({"listen", "--settings", (dir / "Tessel.ini").string(), "--device", "korub", "--port", port},
                          {}, std::chrono::seconds(20)));
        });
        ASSERT_TRUE(result.has_value());
        // Stdout stays empty and the status is 1. Stderr has two lines: a general message, then
        // the port path followed by the case's reason.
        EXPECT_EQ(*result, "status 1\nout: \nerr: tessel: The specified COM port could not be opened\ntessel: " + port +
                               ": " + c.reason + "\n");
        EXPECT_EQ(Snapshot(dir.Path()), before);  // nothing read from or written to
    }
}

TEST(CliListen, AnOverlongLineIsDroppedWithOneSummaryLine) {
    TempDir dir;
    fs::create_directory(dir / "reports");
    WriteSettings(dir);
    PtyPair pty;
    ASSERT_TRUE(pty.Valid());
    TesselProcess child({"listen", "--settings", (dir / "Tessel.ini").string(), "--device", "koru400", "--port",
                         pty.SlavePath(), "--rows"});
    // Waiting for this line makes the test send only after the port is open.
    ASSERT_TRUE(child.WaitForOutput("COM Port opened.\n"));

    const std::string line = msgenc::Koru400Line(kSampleTx, 123456, TwoFixMessage());
    bool sent = false;
    // 1 << 20 is 1048576 '7' characters, far beyond the 4096-character bound named in the expected
    // output, so that line is dropped. The good line after it must still be decoded. The sender
    // thread is joined at once.
    std::thread receiver([&] { sent = pty.Send(std::string(1 << 20, '7') + "\r\n" + line + "\r\n"); });
    receiver.join();
    ASSERT_TRUE(sent);
    // Seeing the second fix row means the whole good line was handled before SIGINT stops the run.
    ASSERT_TRUE(child.WaitForOutput(",,,2,Good"));
    child.Signal(SIGINT);
    CliRun r;
    r.status = child.Wait();
    r.out = child.Out();
    r.err = child.Err();
    EXPECT_EQ(r.status, 0) << Described(r);
    // One drop notice covers the entire 1 MiB line. The second stdout row leaves its first three
    // fields empty, while the report file below repeats them.
    EXPECT_EQ(r.out,
              "COM Port opened.\n"
              "COM port error: Line of more than 4096 characters dropped.\n"
              "2009.07.06,06:58:58,123456,1,Good,2009.07.06,06:31,0.0000,0.0000\n"
              ",,,2,Good,2009.07.06,06:02,0.0005W,0.0005N\n"
              "COM port closed.\n"
              "1 Transmissions examined.\n"
              "1 Transmissions processed.\n"
              "2 Fixes converted.\n"
              "2 Fixes written to 123456.csv\n");
    EXPECT_EQ(r.err, "");
    // The report file ends its lines with CRLF, unlike stdout.
    EXPECT_EQ(ReadFile(dir / "reports" / "123456.csv"),
              "2009.07.06,06:58:58,123456,1,Good,2009.07.06,06:31,0.0000,0.0000\r\n"
              "2009.07.06,06:58:58,123456,2,Good,2009.07.06,06:02,0.0005W,0.0005N\r\n");
}

}  // namespace
}  // namespace tessel::test
