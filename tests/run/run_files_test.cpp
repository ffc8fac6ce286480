/*
 * Tests InputFile and ReportFile, which read lines and append bytes through a FileWorker and post
 * one FileEvent per request to an Inbox. RequestLine or WriteBytes starts a request, and its
 * outcome arrives as an event carrying a role, a status and a byte count. An input line is then
 * collected with TakeLine. Only one request may be outstanding at a time. The tests cover the line
 * rules, reading across refills and again from the start, open failures with their status codes,
 * and appends made while the worker is held busy.
 */
#include "core/run/run_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "core/run/file_status.h"
#include "support/event_inbox.h"
#include "support/temp_dir.h"

namespace tessel {
namespace {

using test::Inbox;
using test::TempDir;
using test::WriteFile;

std::unique_ptr<InputFile> OpenInput(const std::filesystem::path& path, FileWorker& worker, Inbox& inbox) {
    return std::make_unique<InputFile>(path.string(), worker, inbox);
}

// Every line of the file as delivered, then the status that ended it.
std::vector<std::string> ReadAll(InputFile& file, Inbox& inbox, std::uint16_t* endStatus) {
    // Each success is followed by TakeLine before the next request, because a request is refused
    // while a line waits to be taken. The first status other than success ends the loop.
    std::vector<std::string> lines;
    EXPECT_TRUE(file.RequestLine(MoveMethod::Begin));
    for (;;) {
        const FileEvent n = inbox.Next();
        EXPECT_EQ(n.role, FileRole::Input);
        if (n.status != kStatusSuccess) {
            *endStatus = n.status;
            return lines;
        }
        lines.push_back(file.TakeLine());
        EXPECT_GE(n.count, lines.back().size());  // the count includes what follows a NUL
        EXPECT_TRUE(file.RequestLine(MoveMethod::Current));
    }
}

TEST(RunFiles, LineRules) {
    struct Case {
        const char* legend;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A line longer than 512 characters is delivered in pieces of at most 512: 1300 gives 512, 512
    // and 1300 − 1024 = 276.
    const Case cases[] = {
        {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"LF", "ab\ncd\n", {"ab", "cd"}},
        {"LF CR", "ab\n\rcd\n\r", {"ab", "cd"}},
        {"carriage returns inside a line vanish", "a\rb\n", {"ab"}},
        {"blank lines are never delivered", "\n\n\r\nab\n\n\ncd\n\n", {"ab", "cd"}},
        {"a last line without a line feed", "ab\ncd", {"ab", "cd"}},
        {"an empty file", "", {}},
        {"1300 characters arrive as 512, 512 and 276",
         std::string(1300, 'x') + "\n",
         {std::string(512, 'x'), std::string(512, 'x'), std::string(276, 'x')}},
        {"a NUL ends the line's text", std::string("ab\0cd\nef\n", 9), {"ab", "ef"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        TempDir dir;
        WriteFile(dir / "in.txt", c.bytes);
        Inbox inbox;
        FileWorker worker;
        auto file = OpenInput(dir / "in.txt", worker, inbox);
        std::uint16_t end = 0;
        EXPECT_EQ(ReadAll(*file, inbox, &end), c.lines);
        // Every case, the empty file included, ends with kStatusEndOfFile rather than an error.
        EXPECT_EQ(end, kStatusEndOfFile);
    }
}

TEST(RunFiles, LongFileAcrossBufferRefillsAndRereadFromTheStart) {
    TempDir dir;
    std::string bytes;
    std::vector<std::string> expected;
    // Twenty thousand lines whose lengths vary with i % 37, with every third line ending in CR LF,
    // so line ends fall at many different offsets across the refills.
    for (int i = 0; i < 20000; ++i) {
        expected.push_back("line " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 37), '.'));
        bytes += expected.back() + (i % 3 == 0 ? "\r\n" : "\n");
    }
    WriteFile(dir / "in.txt", bytes);
    Inbox inbox;
    FileWorker worker;
    auto file = OpenInput(dir / "in.txt", worker, inbox);
    std::uint16_t end = 0;
    EXPECT_EQ(ReadAll(*file, inbox, &end), expected);
    // FILE_BEGIN after the end starts again at the first line.
    EXPECT_EQ(ReadAll(*file, inbox, &end).front(), "line 0");
}

TEST(RunFiles, OneRequestAtATime) {
    TempDir dir;
    WriteFile(dir / "in.txt", "first\nsecond\n");
    Inbox inbox;
    FileWorker worker;
    auto file = OpenInput(dir / "in.txt", worker, inbox);
    ASSERT_TRUE(file->RequestLine(MoveMethod::Begin));
    EXPECT_FALSE(file->RequestLine(MoveMethod::Current));  // busy
    // This event announces the first line.
    inbox.Next();
    EXPECT_FALSE(file->RequestLine(MoveMethod::Current));  // a line waits to be taken
    EXPECT_EQ(file->TakeLine(), "first");
    EXPECT_EQ(file->TakeLine(), "");  // nothing announced
    ASSERT_TRUE(file->RequestLine(MoveMethod::Current));
    inbox.Next();
    EXPECT_EQ(file->TakeLine(), "second");
}

TEST(RunFiles, OpenFailures) {
    TempDir dir;
    WriteFile(dir / "locked.txt", "x\n");
    // An exclusive flock held through another descriptor is what makes the open report
    // kStatusInUse.
    const int holder = ::open((dir / "locked.txt").c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    std::filesystem::create_directories(dir / "folder");
    struct Case {
        const char* legend;
        std::filesystem::path path;
        std::uint16_t status;
    };
    const Case cases[] = {
        {"missing file", dir / "missing.txt", kStatusNotFound},
        {"missing folder", dir / "nope" / "in.txt", kStatusNotFound},
        {"a file below a file", dir / "locked.txt" / "in.txt", ENOTDIR},
        {"in use by another program", dir / "locked.txt", kStatusInUse},
        {"a folder", dir / "folder", EISDIR},
        {"a device", "/dev/zero", kStatusNotRegularFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        Inbox inbox;
        FileWorker worker;
        auto file = OpenInput(c.path, worker, inbox);
        ASSERT_TRUE(file->RequestLine(MoveMethod::Begin));
        const FileEvent n = inbox.Next();
        EXPECT_EQ(n.status, c.status);
        // A failed open reports no bytes.
        EXPECT_EQ(n.count, 0u);
        EXPECT_TRUE(file->RequestLine(MoveMethod::Begin));  // the next request tries again
        EXPECT_EQ(inbox.Next().status, c.status);
    }
    ::close(holder);
}

// Keeps the worker's thread on a job of its own until released, so that a request handed to the
// worker meanwhile is certainly still in hand.
class WorkerHold {
public:
    // Submits a job that sets held_ and then blocks until released_. The constructor waits for
    // held_, so when it returns the worker's thread is surely inside that job.
    explicit WorkerHold(FileWorker& worker) {
        worker.Submit([this](bool) {
            std::unique_lock lock(mutex_);
            held_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
        });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    // Releasing again in the destructor keeps the worker's thread from being left blocked if the
    // test ends early. Calling Release twice does no harm.
    ~WorkerHold() { Release(); }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool released_ = false;
};

TEST(RunFiles, WritesAppendWholeLines) {
    TempDir dir;
    const auto path = dir / "12345.csv";
    WriteFile(path, "old\r\n");
    Inbox inbox;
    FileWorker worker;
    {
        ReportFile report(path.string(), worker, inbox);
        WorkerHold hold(worker);
        // The worker is held, so this write is accepted and stays queued. The next write is
        // refused because a request is already in hand.
        ASSERT_TRUE(report.WriteBytes("a,b\r\nc\r\n"));
        EXPECT_FALSE(report.WriteBytes("refused while busy\r\n"));
        hold.Release();
        const FileEvent n = inbox.Next();
        EXPECT_EQ(n.status, kStatusSuccess);
        EXPECT_EQ(n.role, FileRole::Report);
        // 8 is the byte count of "a,b\r\nc\r\n": 5 + 3.
        EXPECT_EQ(n.count, 8u);
        // WriteBytesNow returns its result directly instead of posting it to the inbox.
        EXPECT_EQ(report.WriteBytesNow("d,e\r\n").status, kStatusSuccess);
    }
    // The report is destroyed at the end of its scope before the file is read. The three appends
    // follow the old line in the order they were requested.
    EXPECT_EQ(test::ReadFile(path), "old\r\na,b\r\nc\r\nd,e\r\n");

    // SystemErrorText gives the status number, a colon and its text, for system errors and for the
    // file status codes alike.
    EXPECT_EQ(SystemErrorText(ENOSPC), "28: No space left on device");
    EXPECT_EQ(SystemErrorText(kStatusInUse),
              "32: The process cannot access the file because it is being used by another process.");
}

}  // namespace
}  // namespace tessel
