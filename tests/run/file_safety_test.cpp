#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/run/file_status.h"
#include "core/run/run_files.h"
#include "support/event_inbox.h"
#include "support/temp_dir.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::unique_ptr<ReportFile> OpenReport(const fs::path& path, FileWorker& worker, Inbox& inbox) {
    return std::make_unique<ReportFile>(path.string(), worker, inbox);
}

std::unique_ptr<InputFile> OpenInput(const fs::path& path, FileWorker& worker, Inbox& inbox) {
    return std::make_unique<InputFile>(path.string(), worker, inbox);
}

std::uint16_t WriteStatus(const fs::path& path) {
    Inbox inbox;
    FileWorker worker;
    auto report = OpenReport(path, worker, inbox);
    EXPECT_TRUE(report->WriteBytes("2009.07.06,06:58:58,12345,1,Good\r\n"));
    return inbox.Next().status;
}

// The lines read from a file until it ends, asking as the run does; the status that ended it.
std::vector<std::string> ReadOn(InputFile& file, Inbox& inbox, MoveMethod first, std::size_t most, std::uint16_t* end) {
    std::vector<std::string> lines;
    EXPECT_TRUE(file.RequestLine(first));
    while (lines.size() < most) {
        const FileEvent n = inbox.Next();
        if (n.status != kStatusSuccess) {
            *end = n.status;
            return lines;
        }
        lines.push_back(file.TakeLine());
        if (lines.size() < most) {
            EXPECT_TRUE(file.RequestLine(MoveMethod::Current));
        }
    }
    return lines;
}

// A report name that is not a plain file of the user's is refused at once, and nothing is created
// or written anywhere else.
TEST(FileSafety, ReportNamesThatAreNoPlainFileOfTheUsers) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.csv").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "read-fifo.csv").c_str(), 0600), 0);
    const int reader = ::open((dir / "read-fifo.csv").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    fs::create_directories(dir / "folder.csv");
    fs::create_symlink("/dev/null", dir / "null.csv");
    fs::create_symlink(dir / "nowhere" / "x.csv", dir / "dangling.csv");
    fs::create_directories(dir / "nowhere");
    WriteFile(dir / "private.txt", "root only\n");
    fs::create_symlink(dir / "private.txt", dir / "planted.csv");
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::lchown((dir / "planted.csv").c_str(), 65534, 65534), 0);
    }

    struct Case {
        const char* legend;
        const char* name;
        std::uint16_t status;
    };
    const Case cases[] = {
        {"a FIFO without a reader", "fifo.csv", kStatusNotRegularFile},
        {"a FIFO with a reader", "read-fifo.csv", kStatusNotRegularFile},
        {"a folder", "folder.csv", EISDIR},
        {"the user's link to a device", "null.csv", kStatusNotRegularFile},
        {"the user's link to nothing", "dangling.csv", kStatusDanglingLink},
        {"another user's link", "planted.csv", kStatusForeignLink},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        if (c.status == kStatusForeignLink && !root) continue;  // only root can plant another user's link
        EXPECT_EQ(WriteStatus(dir / c.name), c.status);
    }
    ::close(reader);
    EXPECT_TRUE(fs::is_empty(dir / "nowhere"));
    EXPECT_EQ(ReadFile(dir / "private.txt"), "root only\n");
    EXPECT_EQ(SystemErrorText(kStatusForeignLink), "1002: Symbolic link owned by another user");

    // The user's own link to a report is followed.
    WriteFile(dir / "real.csv", "");
    fs::create_symlink(dir / "real.csv", dir / "mine.csv");
    EXPECT_EQ(WriteStatus(dir / "mine.csv"), kStatusSuccess);
    EXPECT_EQ(ReadFile(dir / "real.csv"), "2009.07.06,06:58:58,12345,1,Good\r\n");
}

// New lines never glue onto a last line that someone cut off.
TEST(FileSafety, AppendingStartsOnANewLine) {
    struct Case {
        const char* legend;
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"whole lines", "a\r\n", "a\r\nnew\r\n"},
        {"a line cut off", "2026.07.03,23:00,147.52", "2026.07.03,23:00,147.52\r\nnew\r\n"},
        {"cut between CR and LF", "a\r", "a\r\nnew\r\n"},
        {"a line ended by LF alone", "a\n", "a\nnew\r\n"},
        {"an empty file", "", "new\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        TempDir dir;
        WriteFile(dir / "12345.csv", c.before);
        Inbox inbox;
        FileWorker worker;
        auto report = OpenReport(dir / "12345.csv", worker, inbox);
        ASSERT_TRUE(report->WriteBytes("new\r\n"));
        const FileEvent n = inbox.Next();
        EXPECT_EQ(n.status, kStatusSuccess);
        EXPECT_EQ(n.count, 5u);  // the bytes of the request, not the line end put before them
        report.reset();
        EXPECT_EQ(ReadFile(dir / "12345.csv"), c.after);
    }
}

// A pipe cannot go back: what format detection read is given again from memory.
TEST(FileSafety, APipeIsReadThroughAndItsFirstLinesGivenAgain) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string text = "first\nsecond\nthird\n";
    ASSERT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fds[1]);
    Inbox inbox;
    FileWorker worker(FileWorker::Mode::CallerThread);
    auto file = OpenInput("/proc/self/fd/" + std::to_string(fds[0]), worker, inbox);
    std::uint16_t end = 0;
    EXPECT_EQ(ReadOn(*file, inbox, MoveMethod::Begin, 2, &end), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ReadOn(*file, inbox, MoveMethod::Begin, 10, &end),
              (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(end, kStatusEndOfFile);
    file.reset();
    ::close(fds[0]);
}

// A pipe that gives nothing keeps the run waiting only until it is stopped.
TEST(FileSafety, AWaitForAPipeEndsWhenTheRunIsStopped) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    for (const auto mode : {FileWorker::Mode::OwnThread, FileWorker::Mode::CallerThreadUnlessWaiting}) {
        Inbox inbox;
        FileWorker worker(mode);
        auto file = OpenInput("/proc/self/fd/" + std::to_string(fds[0]), worker, inbox);
        ASSERT_TRUE(file->RequestLine(MoveMethod::Begin));
        EXPECT_FALSE(inbox.NextWithin(200ms).has_value());
        worker.Interrupt();
        EXPECT_EQ(inbox.Next().status, kStatusInterrupted);
    }
    ::close(fds[0]);
    ::close(fds[1]);
}

// A window's thread hands a write that must wait for another program's lock to the worker: the
// request returns while the lock is held, and the lines arrive once it is released.
TEST(FileSafety, AWriteWaitingForALockLeavesTheCallersThread) {
    TempDir dir;
    WriteFile(dir / "12345.csv", "");
    const int holder = ::open((dir / "12345.csv").c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    Inbox inbox;
    FileWorker worker(FileWorker::Mode::CallerThreadUnlessWaiting);
    auto report = OpenReport(dir / "12345.csv", worker, inbox);
    ASSERT_TRUE(report->WriteBytes("a\r\nb\r\n"));
    EXPECT_FALSE(inbox.NextWithin(100ms).has_value());
    ::close(holder);  // the other program lets go
    EXPECT_EQ(inbox.Next().status, kStatusSuccess);
    report.reset();
    EXPECT_EQ(ReadFile(dir / "12345.csv"), "a\r\nb\r\n");
}

}  // namespace
}  // namespace tessel::test
