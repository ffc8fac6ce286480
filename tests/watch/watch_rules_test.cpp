// The rules of the watch, each a table: which files are converted, which names are never
// deliveries, which file systems are polled, when a batch is due, when a found file counts as
// whole, when a failed file is tried again.

#include <gtest/gtest.h>

#include "core/watch/arrival_batch.h"
#include "core/watch/conversion_verdict.h"
#include "core/watch/folder_listing.h"
#include "core/watch/ignore_globs.h"
#include "core/watch/network_file_system.h"
#include "core/watch/retry_schedule.h"
#include "core/watch/unsettled_files.h"
#include "support/temp_dir.h"

namespace tessel::test {
namespace {

using namespace std::chrono_literals;
using watch::FileStamp;
using watch::Verdict;
using Clock = std::chrono::steady_clock;

// The first number of a FileStamp tells files apart: a different one means another file under the
// old name, converted afresh, while a change in only the other two numbers, grown or not, is
// ChangedAfterConversion.
TEST(WatchRules, VerdictByTheJournal) {
    const FileStamp converted{42, 1000, 5};
    struct Case {
        const char* legend;
        std::optional<FileStamp> journal;
        FileStamp now;
        Verdict verdict;
    };
    const Case cases[] = {
        {"never converted", std::nullopt, converted, Verdict::Convert},
        {"as converted", converted, converted, Verdict::Converted},
        {"grown", converted, {42, 1200, 9}, Verdict::ChangedAfterConversion},
        {"written again, same size", converted, {42, 1000, 9}, Verdict::ChangedAfterConversion},
        {"another file under the name", converted, {43, 1000, 5}, Verdict::Convert},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(watch::Judge(c.journal, c.now), c.verdict);
    }
}

TEST(WatchRules, NamesThatAreNeverDeliveries) {
    const watch::IgnoreGlobs globs({"*.lock", "incoming-*"});
    struct Case {
        const char* name;
        bool ignored;
    };
    const Case cases[] = {
        {"argos.ds", false},     {".argos.ds.Xa3k9Q", true},  // rsync while it writes
        {".argos.ds", false},    {"argos.ds.part", true},    {"argos.ds.filepart", true}, {"argos.tmp", true},
        {"argos.tmp.ds", false}, {"argos.ds.lock", true},    {"incoming-1.ds", true},     {"my-incoming-1.ds", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(globs.Ignores(c.name), c.ignored);
    }
    // With no globs given, *.lock is no longer ignored: it comes only from the configured list.
    EXPECT_FALSE(watch::IgnoreGlobs().Ignores("argos.ds.lock"));
}

// Type numbers map to the network file system's name, local ones to none; LookAtFileSystem reports
// failure as an errno value in its error field.
TEST(WatchRules, NetworkFileSystemsByMagicNumber) {
    struct Case {
        std::uint64_t magic;
        std::optional<std::string_view> name;
    };
    const Case cases[] = {
        {0x6969, "nfs"},
        {0xFF534D42, "cifs"},
        {0xFE534D42, "smb2"},
        {0x517B, "smb"},
        {0x65735546, "fuse"},
        {0x01021997, "9p"},
        {0x00C36400, "ceph"},
        {0xEF53, std::nullopt},      // ext4
        {0x01021994, std::nullopt},  // tmpfs
        {0x58465342, std::nullopt},  // xfs
        {0x9123683E, std::nullopt},  // btrfs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.magic);
        EXPECT_EQ(watch::NetworkFileSystemName(c.magic), c.name);
    }
    TempDir dir;
    const auto local = watch::LookAtFileSystem(dir.Path().string());
    EXPECT_EQ(local.error, 0);
    EXPECT_FALSE(local.network);
    EXPECT_EQ(watch::LookAtFileSystem((dir / "none").string()).error, ENOENT);
}

// With a quiet time of 100 ms and a longest wait of 1 s, the batch is due 100 ms after its latest
// arrival: b at 0, a at 60, b again at 90 gives 190 ms; paths come out in first-arrival order.
TEST(WatchRules, ABatchIsDueWhenArrivalsPauseOrHaveGoneOnLongEnough) {
    const auto t0 = Clock::now();
    watch::ArrivalBatch batch(100ms, 1s);
    EXPECT_FALSE(batch.DueAt());
    batch.Add("/in/b.ds", t0);
    batch.Add("/in/a.ds", t0 + 60ms);
    batch.Add("/in/b.ds", t0 + 90ms);  // again: keeps its place
    EXPECT_EQ(batch.DueAt(), t0 + 190ms);
    EXPECT_TRUE(batch.TakeIfDue(t0 + 189ms).empty());
    EXPECT_EQ(batch.TakeIfDue(t0 + 190ms), (std::vector<std::string>{"/in/b.ds", "/in/a.ds"}));
    EXPECT_TRUE(batch.Empty());

    // A steady stream is cut after the longest wait.
    for (int i = 0; i < 20; ++i) batch.Add("/in/" + std::to_string(i), t0 + i * 90ms);
    // Arrivals 90 ms apart never pause for 100 ms, so the 1 s cap, counted from the first arrival
    // at t0, decides.
    EXPECT_EQ(batch.DueAt(), t0 + 1s);
    // Removing the first arrival leaves the due time alone: all 19 other paths, even those added
    // after 1 s, are taken at t0 + 1 s.
    batch.Remove("/in/0");
    EXPECT_EQ(batch.TakeIfDue(t0 + 1s).size(), 19u);
}

// Settled turns true once one stamp has been seen for the full 2 s, inclusive; the change at 2 s
// restarts the count, so settling comes at 4 s, after which the path is forgotten and the sighting
// at 5 s starts over.
TEST(WatchRules, AFoundFileIsWholeOnceUnchangedForTheQuietTime) {
    const auto t0 = Clock::now();
    watch::UnsettledFiles files;
    const FileStamp first{1, 10, 1}, grown{1, 20, 2};
    struct Step {
        Clock::duration at;
        FileStamp stamp;
        bool settled;
    };
    const Step steps[] = {
        {0s, first, false}, {1s, first, false}, {2s, grown, false},  // still growing
        {3s, grown, false}, {4s, grown, true},                       // 2 s unchanged
        {5s, grown, false},                                          // forgotten: seen afresh
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at.count());
        EXPECT_EQ(files.Settled("/in/a.ds", s.stamp, t0 + s.at, 2s), s.settled);
    }
}

// The first retry waits the base 30 s; the failure at 31 s after Due handed the path out waits 60
// s, so handing out keeps the failure count. Waits double up to one hour: 30 s doubled seven times
// would already be 3840 s.
TEST(WatchRules, AFailedFileIsTriedAgainTwiceAsLateEachTime) {
    const auto t0 = Clock::now();
    watch::RetrySchedule retries(30s);
    retries.Failed("/in/a.ds", t0);
    EXPECT_EQ(retries.DueAt(), t0 + 30s);
    EXPECT_TRUE(retries.Due(t0 + 29s).empty());
    EXPECT_EQ(retries.Due(t0 + 30s), std::vector<std::string>{"/in/a.ds"});
    EXPECT_FALSE(retries.DueAt());  // handed out
    retries.Failed("/in/a.ds", t0 + 31s);
    EXPECT_EQ(retries.DueAt(), t0 + 91s);
    for (int i = 0; i < 20; ++i) retries.Failed("/in/a.ds", t0);
    EXPECT_EQ(retries.DueAt(), t0 + 1h);
    retries.Forget("/in/a.ds");
    EXPECT_FALSE(retries.DueAt());
}

// Hidden files and a link to a regular file are listed, the subfolder is not, and names sort
// without regard to case, upper case first on a tie; a missing folder gives ENOENT.
TEST(WatchRules, FolderOrderIsTheFileRunsOrder) {
    TempDir dir;
    for (const char* name : {"b.ds", "A.ds", "a.ds", "C.ds", ".hidden"}) WriteFile(dir / name, "x");
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_symlink(dir / "b.ds", dir / "link.ds");
    const auto listing = watch::ListRegularFiles(dir.Path().string());
    EXPECT_EQ(listing.error, 0);
    EXPECT_EQ(listing.names, (std::vector<std::string>{".hidden", "A.ds", "a.ds", "b.ds", "C.ds", "link.ds"}));
    EXPECT_EQ(watch::ListRegularFiles((dir / "none").string()).error, ENOENT);
}

}  // namespace
}  // namespace tessel::test
