#pragma once
// Watches folders for delivered files and hands them out in batches, each file once it is whole:
// closed by its writer or renamed into the folder (inotify), or, found by a scan, no longer held
// by a writer or unchanged for a while. Files the journal names as converted are passed over; a
// converted file that changed since is said once and left alone. Folders inotify cannot see into
// are scanned every poll period; a folder that goes away is waited for and watched again when it
// is back.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/run/own_report_files.h"
#include "core/watch/arrival_batch.h"
#include "core/watch/conversion_journal.h"
#include "core/watch/file_stamp.h"
#include "core/watch/ignore_globs.h"
#include "core/watch/inotify_instance.h"
#include "core/watch/network_file_system.h"
#include "core/watch/retry_schedule.h"
#include "core/watch/unsettled_files.h"

namespace tessel::watch {

using Clock = std::chrono::steady_clock;

struct WatchSettings {
    std::vector<std::string> folders;     // absolute paths without a trailing slash
    std::vector<std::string> ignore;      // patterns added to the default ones
    std::optional<Clock::duration> poll;  // every folder scanned this often
    std::string reportFolder;             // its report files and the journal are never deliveries

    Clock::duration settle = std::chrono::milliseconds(100);
    Clock::duration longestBatch = std::chrono::seconds(1);
    Clock::duration networkPoll = std::chrono::seconds(10);  // a network folder's period, unless `poll`
    Clock::duration folderLook = std::chrono::seconds(5);    // how often a folder is looked at: gone, back
    Clock::duration quiet = std::chrono::seconds(2);         // unchanged this long, a scanned file is whole
    Clock::duration firstRetry = std::chrono::seconds(30);
    // Which file system a folder is on.
    std::function<FileSystemLook(const std::string&)> lookAtFileSystem = LookAtFileSystem;
};

struct Delivery {
    std::string path;
    FileStamp stamp;  // as it was when handed out
};

class DeliveryWatch {
public:
    // One line for the log.
    using Say = std::function<void(const std::string&)>;

    DeliveryWatch(WatchSettings settings, ConversionJournal& journal, Say say);
    DeliveryWatch(const DeliveryWatch&) = delete;
    DeliveryWatch& operator=(const DeliveryWatch&) = delete;

    // Watches the folders and scans them: the files that came while nothing watched are found.
    void Begin();

    struct Next {
        std::vector<Delivery> files;  // in the order a file run takes a folder's files
        bool woken = false;
    };
    // Waits for the next batch, or until `wakeFd` is readable (it is not read here).
    Next Wait(int wakeFd);

    // After a run on a batch: the files it converted (those moved away leave the journal) and
    // those it did not, which are tried again later.
    void Converted(const std::vector<std::string>& paths);
    void NotConverted(const std::vector<std::string>& paths);

private:
    struct Folder {
        enum class State { Gone, Watched, Polled };
        std::string path;
        State state = State::Gone;
        int watch = -1;
        bool network = false;
        bool mountPoint = false;
        dev_t device = 0;
        ino_t inode = 0;
        Clock::duration pollEvery{};  // zero: never scanned but after lost events
        Clock::time_point nextScan{};
        Clock::time_point nextLook{};
        std::string goneReason;
    };

    void SetUp(Folder& folder, bool back);
    void Vanished(Folder& folder, const std::string& reason);
    void LookAt(Folder& folder);
    void Scan(Folder& folder);
    void HandleEvents(const std::vector<InotifyEvent>& events);
    void RunTimers(Clock::time_point now);

    // A file that arrived (an event) or was found (a scan): waits in the batch once it is whole.
    void Consider(const Folder& folder, const std::string& name, bool found);
    void Left(const std::string& path);
    void SayChanged(const std::string& path, const FileStamp& stamp);
    // The taken files that are still to be converted, in folder order.
    std::vector<Delivery> StillToConvert(std::vector<std::string> paths);
    bool NeverDelivery(const std::string& path, const std::string& name) const;
    Folder* FolderOf(const std::string& path);
    StampRead StampOf(const Folder& folder, const std::string& path) const;
    std::optional<Clock::time_point> NextDue() const;

    WatchSettings settings_;
    ConversionJournal& journal_;
    Say say_;
    IgnoreGlobs ignore_;
    OwnReportFiles ownReports_;
    InotifyInstance inotify_;
    std::vector<Folder> folders_;
    std::map<int, std::size_t> byWatch_;  // inotify watch -> folder
    ArrivalBatch arrivals_;
    UnsettledFiles unsettled_;
    std::optional<Clock::time_point> nextRecheck_;
    RetrySchedule retries_;
    std::map<std::string, FileStamp> saidChanged_;
};

}  // namespace tessel::watch
