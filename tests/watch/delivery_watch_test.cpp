// The watch of delivery folders with real inotify on real files: a file is handed out once it is
// whole, once only; temporary names never; what came while nothing watched is found; lost events
// are made up for by a scan; a folder that goes away is waited for without spinning; a network
// folder is polled.

#include "core/watch/delivery_watch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/posix/unique_fd.h"
#include "support/child_check.h"
#include "support/temp_dir.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using watch::ConversionJournal;
using watch::Delivery;
using watch::DeliveryWatch;

// A file held open by its writer, written in parts.
class OpenWriter {
public:
    // O_TRUNC starts the file empty; the descriptor stays open until Close or destruction, so the
    // file counts as still being written.
    explicit OpenWriter(const fs::path& path) : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) {}
    bool Write(std::string_view bytes) {
        // True only when the whole buffer went out in a single write.
        return ::write(fd_.Get(), bytes.data(), bytes.size()) == ssize_t(bytes.size());
    }
    // Closing the descriptor is the event that makes a file whole for the watch.
    void Close() { fd_.Reset(); }

private:
    UniqueFd fd_;
};

// Builds an input and a report folder under a temporary directory and shortens every timing so
// that each test finishes in seconds.
class DeliveryFolder : public ::testing::Test {
protected:
    DeliveryFolder() {
        fs::create_directories(In());
        fs::create_directories(dir_ / "reports");
        settings_.folders = {In()};
        settings_.reportFolder = (dir_ / "reports").string();
        settings_.settle = 20ms;
        settings_.longestBatch = 500ms;
        // With a 50 ms look, a one-second wait for a missing folder means about 1000 / 50 = 20
        // looks, which the vanished-folder test relies on.
        settings_.folderLook = 50ms;
        settings_.quiet = 300ms;
        // Shows up as "polled every 0.1 s" in the network-folder test.
        settings_.networkPoll = 100ms;
    }

    std::string In() const { return (dir_ / "in").string(); }
    std::string At(const std::string& name) const { return In() + "/" + name; }

    // The journal is opened first because the watch keeps a reference to it; every line the watch
    // says goes into said_, and Begin comes last.
    void Start() {
        auto opened = ConversionJournal::Open(settings_.reportFolder);
        ASSERT_TRUE(opened.journal) << opened.problem;
        journal_ = std::move(opened.journal);
        watch_ = std::make_unique<DeliveryWatch>(settings_, *journal_,
                                                 [this](const std::string& line) { said_.push_back(line); });
        watch_->Begin();
    }

    // The next batch's paths; empty when none came by the deadline.
    std::vector<std::string> NextBatch(std::chrono::milliseconds deadline = 10s) {
        // A one-shot timer descriptor that becomes readable at the deadline gives Wait a way to
        // stop with an empty batch.
        const UniqueFd timer(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC));
        const auto s = std::chrono::duration_cast<std::chrono::seconds>(deadline);
        // The deadline is split into whole seconds and nanoseconds: 500 ms gives 0 s and 500 *
        // 1000000 ns, and 10 s gives 10 s and 0 ns; a zero interval means the timer fires once.
        const itimerspec due{{0, 0}, {s.count(), static_cast<long>((deadline - s).count()) * 1000000}};
        ::timerfd_settime(timer.Get(), 0, &due, nullptr);
        const auto next = watch_->Wait(timer.Get());
        std::vector<std::string> paths;
        for (const auto& file : next.files) paths.push_back(file.path);
        // The whole batch is kept, not only its paths, so that ConvertLastBatch can record each
        // file's stamp.
        batches_.push_back(next.files);
        return paths;
    }

    // What a run would do with the last batch: every file converted.
    void ConvertLastBatch() {
        std::vector<std::string> paths;
        for (const auto& file : batches_.back()) {
            // Records each file with the stamp it had when handed out; a false result means the
            // record was written.
            ASSERT_FALSE(journal_->RecordConverted(file.path, file.stamp));
            paths.push_back(file.path);
        }
        // Telling the watch comes after the journal has the records, as a run does once it has
        // converted.
        watch_->Converted(paths);
    }

    bool Said(const std::string& line) const { return std::find(said_.begin(), said_.end(), line) != said_.end(); }

    TempDir dir_;
    watch::WatchSettings settings_;
    std::unique_ptr<ConversionJournal> journal_;
    std::unique_ptr<DeliveryWatch> watch_;
    std::vector<std::string> said_;
    std::vector<std::vector<Delivery>> batches_;
};

TEST_F(DeliveryFolder, AFileWrittenInTwoPartsIsHandedOutOnceClosed) {
    Start();
    EXPECT_TRUE(Said("watching " + In()));
    OpenWriter writer(At("a.ds"));
    // The writer keeps the file open after the first half, so a.ds must not be handed out yet.
    ASSERT_TRUE(writer.Write("first half\n"));
    // A file closed after the first half was written: had the half been taken, it would be here.
    WriteFile(At("marker.ds"), "x");
    EXPECT_EQ(NextBatch(), std::vector<std::string>{At("marker.ds")});
    ConvertLastBatch();
    ASSERT_TRUE(writer.Write("second half\n"));
    writer.Close();
    EXPECT_EQ(NextBatch(), std::vector<std::string>{At("a.ds")});
    // 23 bytes is "first half\n" (11) plus "second half\n" (12), so the whole file was taken and
    // not its first half.
    EXPECT_EQ(batches_.back().front().stamp.size, 23);
}

// Names with a leading dot, a .part suffix, or the journal's own name are skipped; a .csv file
// renamed in from elsewhere is handed out.
TEST_F(DeliveryFolder, RenamedInIsHandedOutOnceAndTemporaryNamesNever) {
    Start();
    WriteFile(At(".a.ds.Xa3k9Q"), "rsync writes here");
    WriteFile(At("b.ds.part"), "a download on its way");
    WriteFile(At(ConversionJournal::kFileName), "not a delivery either");
    WriteFile(dir_ / "reports" / "12345.csv", "a report");
    fs::rename(dir_ / "reports" / "12345.csv", At("12345.csv"));  // named like a report, not ours
    EXPECT_EQ(NextBatch(), std::vector<std::string>{At("12345.csv")});
    ConvertLastBatch();
    // Renaming the dot-name to a.ds is what turns it into a delivery.
    fs::rename(At(".a.ds.Xa3k9Q"), At("a.ds"));
    EXPECT_EQ(NextBatch(), std::vector<std::string>{At("a.ds")});
    ConvertLastBatch();
    // Converted once: a later delivery comes alone.
    WriteFile(At("c.ds"), "x");
    // Only c.ds comes, so a.ds and 12345.csv, once converted, are not handed out again.
    EXPECT_EQ(NextBatch(), std::vector<std::string>{At("c.ds")});
}

TEST_F(DeliveryFolder, OwnReportsAreNeverDeliveriesWhenTheyAreWrittenIntoTheWatchedFolder) {
    // The report folder is the watched folder itself, so both report names written below must be
    // passed over and only a.ds handed out.
    settings_.reportFolder = In();
    Start();
    WriteFile(At("12345.csv"), "a report line\r\n");
    WriteFile(At("12345_231205134501.tsv"), "a report line\r\n");
    WriteFile(At("a.ds"), "x");
    EXPECT_EQ(NextBatch(), std::vector<std::string>{At("a.ds")});
}

TEST_F(DeliveryFolder, WhatCameWhileNothingWatchedIsFoundAtStart) {
    // Converted before, unchanged; converted before and grown since; new; new and still written.
    WriteFile(At("old.ds"), "old");
    WriteFile(At("grown.ds"), "grown");
    {
        // The journal is opened in its own block so that it is closed before Start opens it again;
        // a second open while this one lives would be refused.
        auto opened = ConversionJournal::Open(settings_.reportFolder);
        ASSERT_TRUE(opened.journal);
        for (const char* name : {"old.ds", "grown.ds"}) {
            // The stamps are read now, so old.ds still matches its record later and grown.ds will
            // not once it is appended to.
            ASSERT_FALSE(opened.journal->RecordConverted(At(name), watch::ReadStamp(At(name)).stamp));
        }
    }
    // Appending changes the file's stamp, so it no longer matches the journal and is only
    // reported, not converted again.
    std::ofstream(At("grown.ds"), std::ios::app) << " more";
    WriteFile(At("new.ds"), "new");
    WriteFile(At("New2.ds"), "new");
    // writing.ds stays open through Start, so the first batch leaves it out until Close.
    OpenWriter writer(At("writing.ds"));
    ASSERT_TRUE(writer.Write("half"));

    Start();
    EXPECT_EQ(NextBatch(), (std::vector<std::string>{At("new.ds"), At("New2.ds")}));  // the file run's order
    EXPECT_TRUE(Said(At("grown.ds") + " changed after conversion, not converted again"));
    ConvertLastBatch();
    writer.Close();
    EXPECT_EQ(NextBatch(), std::vector<std::string>{At("writing.ds")});
    // Said once, however often it is looked at.
    std::ofstream(At("grown.ds"), std::ios::app);
    WriteFile(At("last.ds"), "x");
    EXPECT_EQ(NextBatch(), std::vector<std::string>{At("last.ds")});
    EXPECT_EQ(std::count(said_.begin(), said_.end(), At("grown.ds") + " changed after conversion, not converted again"),
              1);
}

TEST_F(DeliveryFolder, AConvertedFileThatLeftItsFolderFreesItsName) {
    Start();
    WriteFile(At("a.ds"), "first delivery");
    EXPECT_EQ(NextBatch(), std::vector<std::string>{At("a.ds")});
    ConvertLastBatch();
    // Removing the converted file frees its name, so a new file under the same name is a fresh
    // delivery and not a changed one.
    fs::remove(At("a.ds"));
    WriteFile(At("a.ds"), "second delivery, same name");
    EXPECT_EQ(NextBatch(), std::vector<std::string>{At("a.ds")});
    EXPECT_FALSE(Said(At("a.ds") + " changed after conversion, not converted again"));
}

TEST_F(DeliveryFolder, AFileARunCouldNotConvertIsTriedAgainLater) {
    // A short first retry lets the retried file come back within the test's deadline.
    settings_.firstRetry = 200ms;
    Start();
    WriteFile(At("a.ds"), "x");
    WriteFile(At("gone.ds"), "x");
    EXPECT_EQ(NextBatch(), (std::vector<std::string>{At("a.ds"), At("gone.ds")}));
    fs::remove(At("gone.ds"));
    // gone.ds was removed first, so only a.ds is handed out again.
    watch_->NotConverted({At("a.ds"), At("gone.ds")});
    EXPECT_EQ(NextBatch(), std::vector<std::string>{At("a.ds")});
    ConvertLastBatch();
    WriteFile(At("b.ds"), "x");
    // b.ds comes alone: the converted a.ds and the vanished gone.ds are not handed out again.
    EXPECT_EQ(NextBatch(), std::vector<std::string>{At("b.ds")});
}

TEST_F(DeliveryFolder, LostEventsAreMadeUpForByAScan) {
    // The kernel's queue limit decides how many files it takes to overflow; the test skips when
    // the limit is unreadable or above 100000, to keep the file count bounded.
    std::ifstream limitFile("/proc/sys/fs/inotify/max_queued_events");
    std::size_t limit = 0;
    if (!(limitFile >> limit) || limit > 100000) GTEST_SKIP() << "inotify queue of " << limit << " events";
    Start();
    // More files than the queue holds events, while nothing reads them.
    const std::size_t files = limit + 100;
    for (std::size_t i = 0; i < files; ++i) WriteFile(At(std::to_string(i) + ".ds"), "");
    const auto batch = NextBatch(60s);
    EXPECT_TRUE(Said("events were lost; the watched folders are read again"));
    // The rescan finds every file, so the single batch holds all limit + 100 of them.
    EXPECT_EQ(batch.size(), files);
}

// This thread's processor time.
std::chrono::microseconds ThreadTime() {
    // RUSAGE_THREAD counts only the calling thread, which is where Wait runs, so the sum is the
    // watch's own processor time.
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    // The microsecond parts may add up past a million; chrono's addition carries the excess
    // correctly.
    return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

TEST_F(DeliveryFolder, AFolderThatGoesAwayIsWaitedForWithoutSpinningAndWatchedWhenBack) {
    Start();
    // The folder is empty, so remove deletes it.
    fs::remove(In());
    const auto before = ThreadTime();
    EXPECT_TRUE(NextBatch(1s).empty());
    // Twenty looks at the folder in that second, not a busy loop.
    EXPECT_LT(ThreadTime() - before, 200ms);
    EXPECT_TRUE(Said("error: the watched folder " + In() + " is gone (removed); waiting for it to come back"));
    fs::create_directories(In());
    WriteFile(At("a.ds"), "x");
    EXPECT_EQ(NextBatch(), std::vector<std::string>{At("a.ds")});
    EXPECT_TRUE(Said("the watched folder " + In() + " is back; watching it"));
    ConvertLastBatch();
    WriteFile(At("b.ds"), "x");
    EXPECT_EQ(NextBatch(), std::vector<std::string>{At("b.ds")});  // by inotify again
}

TEST_F(DeliveryFolder, AnUnmountedFolderIsWaitedForUntilItIsMountedAgain) {
    // Mounts are made in a child of its own mount namespace.
    const ChildResult result = RunInChild([this]() -> std::string {
        // A new mount namespace with every mount made private keeps the tmpfs and the unmount from
        // reaching the parent; if any of these steps fails, for example without privilege, the
        // child exits with the skip status.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tessel-test", In().c_str(), "tmpfs", 0, nullptr) != 0) {
            ::_exit(kChildSkip);
        }
        // The child reports back only through text, so batch sizes and the watch's lines are
        // gathered into log.
        std::string log;
        Start();
        WriteFile(At("a.ds"), "x");
        log += "batch " + std::to_string(NextBatch().size()) + "\n";
        ConvertLastBatch();
        // MNT_DETACH unmounts lazily, even if something still uses the mount.
        if (::umount2(In().c_str(), MNT_DETACH) != 0) return "umount failed";
        log += "batch " + std::to_string(NextBatch(500ms).size()) + "\n";
        // The empty mount point left behind is not the folder.
        WriteFile(At("under.ds"), "x");
        log += "batch " + std::to_string(NextBatch(500ms).size()) + "\n";
        // A fresh tmpfs is mounted over the folder, so under.ds is hidden again and only b.ds is
        // inside.
        if (::mount("tessel-test", In().c_str(), "tmpfs", 0, nullptr) != 0) return "mount failed";
        WriteFile(At("b.ds"), "x");
        const auto back = NextBatch();
        log += "batch " + (back.empty() ? std::string("none") : fs::path(back.front()).filename().string()) + "\n";
        // The watch's lines are appended so the expected text checks their order and the
        // "unmounted" reason.
        for (const auto& line : said_) log += line + "\n";
        return log;
    });
    if (result.exitStatus == kChildSkip) GTEST_SKIP() << "no mounts here";
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.text, "batch 1\nbatch 0\nbatch 0\nbatch b.ds\nwatching " + In() + "\nerror: the watched folder " +
                               In() + " is gone (unmounted); waiting for it to come back\nthe watched folder " + In() +
                               " is back; watching it\n");
}

TEST_F(DeliveryFolder, ANetworkFolderIsPolledAndAFileIsTakenOnceItStopsChanging) {
    settings_.quiet = 1s;  // far longer than the writer pauses
    // The file system look is stubbed to report nfs, so the watch polls the folder at networkPoll
    // instead of relying on events.
    settings_.lookAtFileSystem = [](const std::string&) { return watch::FileSystemLook{0, std::string_view("nfs")}; };
    Start();
    EXPECT_TRUE(Said("watching " + In() + ": on a network file system (nfs), polled every 0.1 s"));
    std::atomic<bool> writing{true};
    OpenWriter writer(At("growing.ds"));
    // The writer appends every 10 ms, far inside the one-second quiet time, so growing.ds never
    // looks settled while it runs.
    std::thread grow([&] {
        while (writing) {
            writer.Write("line\n");
            std::this_thread::sleep_for(10ms);
        }
    });
    WriteFile(At("whole.ds"), "x");
    const auto first = NextBatch();
    // Writing is stopped and the thread joined before Close, so the thread never writes to a
    // closed descriptor.
    writing = false;
    grow.join();
    writer.Close();
    EXPECT_EQ(first, std::vector<std::string>{At("whole.ds")});
    ConvertLastBatch();
    // Once it stops changing for the quiet time, growing.ds is handed out.
    EXPECT_EQ(NextBatch(), std::vector<std::string>{At("growing.ds")});
}

}  // namespace
}  // namespace tessel::test
