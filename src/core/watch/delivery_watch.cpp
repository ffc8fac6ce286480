/*
 * Watches delivery folders and hands out batches of files the journal has not converted. Each
 * folder is Watched through inotify, Polled on a timer, or Gone; a periodic look notices when it
 * vanishes, returns or is replaced. Events and scans feed Consider, which checks the journal and
 * whether a scanned file may still be written, then queues ready paths in the arrival batch. Wait
 * runs the timers and polls inotify and a wake descriptor. It returns a due batch once
 * StillToConvert has checked each file again. The caller answers through Converted or
 * NotConverted, and the latter schedules retries.
 */
#include "core/watch/delivery_watch.h"

#include <poll.h>
#include <sys/inotify.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "core/watch/conversion_verdict.h"
#include "core/watch/folder_listing.h"
#include "core/watch/folder_look.h"
#include "core/watch/open_writers.h"

namespace tessel::watch {
namespace {

// Beyond files closed after writing, moved in, moved out or deleted, these events report the
// folder itself being deleted or moved. IN_ONLYDIR refuses a path that is not a directory, and
// IN_EXCL_UNLINK drops events for children already unlinked.
constexpr std::uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_DELETE_SELF |
                                        IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

// Milliseconds are written as seconds without trailing zeros: 3000 gives "3", 1500 gives "1.5",
// and 2050 gives "2.05" (50 is padded to "050" and trimmed to "05").
std::string Seconds(Clock::duration d) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 == 0) return text;
    std::string fraction = std::to_string(ms % 1000);
    fraction.insert(0, 3 - fraction.size(), '0');
    while (fraction.back() == '0') fraction.pop_back();
    return text + "." + fraction;
}

std::string NameOf(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

std::string ParentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // A path whose only slash is the first character has the root as its parent.
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

DeliveryWatch::DeliveryWatch(WatchSettings settings, ConversionJournal& journal, Say say)
    : settings_(std::move(settings)),
      journal_(journal),
      say_(std::move(say)),
      ignore_(settings_.ignore),
      ownReports_(settings_.reportFolder),
      arrivals_(settings_.settle, settings_.longestBatch),
      retries_(settings_.firstRetry) {
    // folders_ is filled only here, in the given order; byWatch_ and StillToConvert's sort use
    // positions in it.
    for (const auto& path : settings_.folders) {
        Folder folder;
        folder.path = path;
        folders_.push_back(std::move(folder));
    }
}

void DeliveryWatch::Begin() {
    // Without inotify, SetUp passes -EBADF in place of a watch, so every folder that is not on a
    // network file system falls to polling.
    if (!inotify_.Valid()) {
        say_("inotify is not available (" + std::string(std::strerror(inotify_.OpenError())) +
             "): the folders are polled");
    }
    for (auto& folder : folders_) SetUp(folder, false);
}

void DeliveryWatch::SetUp(Folder& folder, bool back) {
    const auto now = Clock::now();
    // The next look is scheduled first, so a missing folder is still looked at again.
    folder.nextLook = now + settings_.folderLook;
    const FolderLook look = LookAtFolder(folder.path, folder.mountPoint);
    if (!look.present) {
        // A folder already Gone with a reason is not reported again on each failed look.
        if (folder.state != Folder::State::Gone || folder.goneReason.empty()) Vanished(folder, look.reason);
        return;
    }
    folder.mountPoint = look.mountPoint;
    folder.device = look.device;
    folder.inode = look.inode;
    folder.goneReason.clear();
    const FileSystemLook fs = settings_.lookAtFileSystem(folder.path);
    folder.network = fs.network.has_value();
    std::string how;
    if (folder.network) {
        folder.state = Folder::State::Polled;
        // Network folders use networkPoll unless a poll interval was given.
        folder.pollEvery = settings_.poll.value_or(settings_.networkPoll);
        how = ": on a network file system (" + std::string(*fs.network) + "), polled every " +
              Seconds(folder.pollEvery) + " s";
    } else if (const int watch = inotify_.Valid() ? inotify_.AddWatch(folder.path, kFolderEvents) : -EBADF; watch < 0) {
        folder.state = Folder::State::Polled;
        folder.pollEvery = settings_.poll.value_or(settings_.networkPoll);
        how = ": cannot be watched (" + std::string(std::strerror(-watch)) + "), polled every " +
              Seconds(folder.pollEvery) + " s";
    } else {
        folder.state = Folder::State::Watched;
        folder.watch = watch;
        // byWatch_ stores the folder's index in folders_, which HandleEvents uses to find the
        // folder from an event.
        byWatch_[watch] = static_cast<std::size_t>(&folder - folders_.data());
        // A watched folder has a zero interval unless a poll was given, so RunTimers and NextDue
        // skip rescanning it.
        folder.pollEvery = settings_.poll.value_or(Clock::duration::zero());
        if (settings_.poll) how = ", read again every " + Seconds(folder.pollEvery) + " s";
    }
    say_((back ? "the watched folder " + folder.path + " is back; watching it" : "watching " + folder.path) + how);
    folder.nextScan = now + folder.pollEvery;
    // The first scan picks up files that were already there before the watch began.
    Scan(folder);
}

void DeliveryWatch::Vanished(Folder& folder, const std::string& reason) {
    // The watch and its map entry are removed, so late events for it are ignored.
    if (folder.watch >= 0) {
        inotify_.RemoveWatch(folder.watch);
        byWatch_.erase(folder.watch);
        folder.watch = -1;
    }
    folder.state = Folder::State::Gone;
    folder.goneReason = reason;
    folder.nextLook = Clock::now() + settings_.folderLook;
    say_("error: the watched folder " + folder.path + " is gone (" + reason + "); waiting for it to come back");
    // What waits there cannot be converted now; a scan finds it again when the folder is back.
    for (const auto& [path, stamp] : unsettled_.Files()) {
        if (ParentOf(path) == folder.path) unsettled_.Remove(path);
    }
}

void DeliveryWatch::LookAt(Folder& folder) {
    folder.nextLook = Clock::now() + settings_.folderLook;
    const FolderLook look = LookAtFolder(folder.path, folder.mountPoint);
    // A Gone folder is only tested for its return.
    if (folder.state == Folder::State::Gone) {
        if (look.present) SetUp(folder, true);
        return;
    }
    if (!look.present) {
        Vanished(folder, look.reason);
        return;
    }
    // The same name with another device or inode means a different folder.
    if (look.device != folder.device || look.inode != folder.inode) {
        // Another folder under the name (a share mounted on it, or made anew): watched from scratch.
        say_("the watched folder " + folder.path + " is another folder now");
        if (folder.watch >= 0) {
            inotify_.RemoveWatch(folder.watch);
            byWatch_.erase(folder.watch);
            folder.watch = -1;
        }
        // The folder is marked Gone with no reason, so SetUp reports it if the new folder cannot
        // be looked at.
        folder.state = Folder::State::Gone;
        folder.mountPoint = look.mountPoint;
        SetUp(folder, false);
    }
}

void DeliveryWatch::Scan(Folder& folder) {
    const FolderListing listing = ListRegularFiles(folder.path);
    if (listing.error != 0) {
        Vanished(folder, std::strerror(listing.error));
        return;
    }
    // Converted files no longer there have left the folder; their names may come again.
    const std::set<std::string> names(listing.names.begin(), listing.names.end());
    for (const auto& path : journal_.PathsIn(folder.path)) {
        // Left records the file as gone, so a later file with that name is judged as new.
        if (!names.contains(NameOf(path))) Left(path);
    }
    for (const auto& name : listing.names) Consider(folder, name, true);
}

void DeliveryWatch::Consider(const Folder& folder, const std::string& name, bool found) {
    const std::string path = folder.path + "/" + name;
    // Journal files, ignored names, this watch's own reports and paths already in the batch are
    // passed over.
    if (NeverDelivery(path, name) || arrivals_.Contains(path)) return;
    const StampRead read = StampOf(folder, path);
    if (read.outcome != StampRead::Outcome::Regular) return;
    switch (Judge(journal_.Find(path), read.stamp)) {
        case Verdict::Converted:
            unsettled_.Remove(path);
            return;
        case Verdict::ChangedAfterConversion:
            unsettled_.Remove(path);
            SayChanged(path, read.stamp);
            return;
        case Verdict::Convert:
            break;
    }
    const auto now = Clock::now();
    // An event means the writer has finished, so the file joins the batch at once.
    if (!found) {
        // Closed by its writer, or renamed in.
        unsettled_.Remove(path);
        arrivals_.Add(path, now);
        return;
    }
    // Found by a scan: it may still be on its way in.
    const Writers writers = folder.network ? Writers::Unknown : OpenWriters(path);
    if (writers == Writers::Some) return;  // its writer's close will bring it, or the next scan
    // With no writers, the file is queued. With writers unknown, it waits until unsettled_.Settled
    // accepts its stamp against the quiet time.
    if (writers == Writers::None || unsettled_.Settled(path, read.stamp, now, settings_.quiet)) {
        arrivals_.Add(path, now);
        return;
    }
    // A single recheck is scheduled one quiet time ahead, and only if none is pending.
    if (!nextRecheck_) nextRecheck_ = now + settings_.quiet;
}

void DeliveryWatch::Left(const std::string& path) {
    arrivals_.Remove(path);
    unsettled_.Remove(path);
    retries_.Forget(path);
    // Forgetting the changed-stamp note means a returning file is reported afresh.
    saidChanged_.erase(path);
    if (auto problem = journal_.RecordGone(path)) say_("cannot write the journal " + journal_.Path() + ": " + *problem);
}

void DeliveryWatch::SayChanged(const std::string& path, const FileStamp& stamp) {
    const auto it = saidChanged_.find(path);
    // A change is reported once per stamp; a further change is reported again.
    if (it != saidChanged_.end() && it->second == stamp) return;
    saidChanged_[path] = stamp;
    say_(path + " changed after conversion, not converted again");
}

bool DeliveryWatch::NeverDelivery(const std::string& path, const std::string& name) const {
    const std::string journal = ConversionJournal::kFileName;
    // The journal's own name and any name that starts with it and a dot are never deliveries.
    if (name == journal || name.starts_with(journal + ".")) return true;
    return ignore_.Ignores(name) || ownReports_.Contains(path);
}

DeliveryWatch::Folder* DeliveryWatch::FolderOf(const std::string& path) {
    const std::string parent = ParentOf(path);
    for (auto& folder : folders_) {
        // Only an exact parent matches, so files in subfolders have no folder.
        if (folder.path == parent) return &folder;
    }
    return nullptr;
}

StampRead DeliveryWatch::StampOf(const Folder& folder, const std::string& path) const {
    // A network file system answers from its cache unless the file is opened; a converted file
    // needs no fresh look to be passed over.
    return folder.network && !journal_.Find(path) ? ReadFreshStamp(path) : ReadStamp(path);
}

void DeliveryWatch::HandleEvents(const std::vector<InotifyEvent>& events) {
    bool lost = false;
    for (const auto& event : events) {
        // An overflow means events are missing; all watched folders are rescanned after the rest
        // of the events.
        if (event.mask & IN_Q_OVERFLOW) {
            lost = true;
            continue;
        }
        const auto it = byWatch_.find(event.watch);
        if (it == byWatch_.end()) continue;
        Folder& folder = folders_[it->second];
        if (event.mask & IN_UNMOUNT) {
            Vanished(folder, "unmounted");
            continue;
        }
        if (event.mask & IN_DELETE_SELF) {
            Vanished(folder, "removed");
            continue;
        }
        if (event.mask & IN_MOVE_SELF) {
            Vanished(folder, "moved away");
            continue;
        }
        if (event.mask & IN_IGNORED) {
            // IN_IGNORED means the watch has ended, so a fresh look supplies the reason.
            Vanished(folder, LookAtFolder(folder.path, folder.mountPoint).reason);
            continue;
        }
        // Directories and nameless events are not deliveries.
        if ((event.mask & IN_ISDIR) || event.name.empty()) continue;
        if (event.mask & (IN_CLOSE_WRITE | IN_MOVED_TO)) Consider(folder, event.name, false);
        if (event.mask & (IN_DELETE | IN_MOVED_FROM)) Left(folder.path + "/" + event.name);
    }
    if (!lost) return;
    say_("events were lost; the watched folders are read again");
    for (auto& folder : folders_) {
        if (folder.state == Folder::State::Watched) Scan(folder);
    }
}

void DeliveryWatch::RunTimers(Clock::time_point now) {
    for (auto& folder : folders_) {
        if (now >= folder.nextLook) LookAt(folder);
        if (folder.state != Folder::State::Gone && folder.pollEvery > Clock::duration::zero() &&
            now >= folder.nextScan) {
            // The next scan is rescheduled before the look, and the scan runs only if the look
            // leaves the folder present.
            folder.nextScan = now + folder.pollEvery;
            LookAt(folder);
            if (folder.state != Folder::State::Gone) Scan(folder);
        }
    }
    if (nextRecheck_ && now >= *nextRecheck_) {
        nextRecheck_.reset();
        for (const auto& [path, stamp] : unsettled_.Files()) {
            const Folder* folder = FolderOf(path);
            // Only watched folders are rechecked here, because polled folders rescan on their own
            // timer.
            if (folder != nullptr && folder->state == Folder::State::Watched) Consider(*folder, NameOf(path), true);
        }
    }
    // Due retries go back into the arrival batch.
    for (const auto& path : retries_.Due(now)) arrivals_.Add(path, now);
}

std::optional<Clock::time_point> DeliveryWatch::NextDue() const {
    std::optional<Clock::time_point> due = arrivals_.DueAt();
    const auto sooner = [&due](Clock::time_point at) {
        // The earliest of the batch, every folder's look and scan, the recheck and the retries.
        if (!due || at < *due) due = at;
    };
    for (const auto& folder : folders_) {
        sooner(folder.nextLook);
        if (folder.state != Folder::State::Gone && folder.pollEvery > Clock::duration::zero()) sooner(folder.nextScan);
    }
    if (nextRecheck_) sooner(*nextRecheck_);
    if (const auto retry = retries_.DueAt()) sooner(*retry);
    return due;
}

DeliveryWatch::Next DeliveryWatch::Wait(int wakeFd) {
    for (;;) {
        const auto now = Clock::now();
        RunTimers(now);
        if (auto taken = arrivals_.TakeIfDue(now); !taken.empty()) {
            // If StillToConvert drops every file, the loop goes on without sleeping.
            auto files = StillToConvert(std::move(taken));
            if (!files.empty()) return {std::move(files), false};
            continue;
        }
        // With nothing due, poll waits with no timeout.
        int timeout = -1;
        if (const auto due = NextDue()) {
            // Rounding up keeps poll from waking just before the due time; for example, 1.2 ms
            // left gives 2 ms. The wait is capped at one hour.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now()).count();
            timeout = static_cast<int>(std::clamp<long long>(left, 0, 60 * 60 * 1000));
        }
        // poll ignores a negative descriptor, so without inotify only the wake descriptor and the
        // timeout wake it.
        pollfd fds[2] = {{inotify_.Valid() ? inotify_.Fd() : -1, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout);
        // A poll failure other than EINTR ends the wait in the same way as a wake.
        if (ready < 0 && errno != EINTR) return {{}, true};
        // A timeout or an interrupt goes around the loop, which runs the timers again.
        if (ready <= 0) continue;
        // A wake takes precedence over inotify events that arrive in the same round.
        if (fds[1].revents != 0) return {{}, true};
        if (fds[0].revents != 0) HandleEvents(inotify_.ReadEvents());
    }
}

std::vector<Delivery> DeliveryWatch::StillToConvert(std::vector<std::string> paths) {
    // A batch in the order of the folders given, each in a file run's order.
    std::map<std::string, std::size_t> folderIndex;
    for (std::size_t i = 0; i < folders_.size(); ++i) folderIndex.emplace(folders_[i].path, i);
    // The folder's place in the list decides first, and FolderOrderLess orders names within a
    // folder.
    std::sort(paths.begin(), paths.end(), [&](const std::string& a, const std::string& b) {
        const std::size_t fa = folderIndex[ParentOf(a)];
        const std::size_t fb = folderIndex[ParentOf(b)];
        return fa != fb ? fa < fb : FolderOrderLess(NameOf(a), NameOf(b));
    });
    std::vector<Delivery> files;
    for (auto& path : paths) {
        const Folder* folder = FolderOf(path);
        if (folder == nullptr || folder->state == Folder::State::Gone) continue;
        const StampRead read = StampOf(*folder, path);
        // A file that is gone or no longer regular stops being retried.
        if (read.outcome != StampRead::Outcome::Regular) {
            retries_.Forget(path);
            continue;
        }
        const Verdict verdict = Judge(journal_.Find(path), read.stamp);
        // A file changed after its conversion is reported, not converted.
        if (verdict == Verdict::ChangedAfterConversion) SayChanged(path, read.stamp);
        if (verdict != Verdict::Convert) {
            retries_.Forget(path);
            continue;
        }
        // Opened for writing again since: its writer's close brings it back.
        if (!folder->network && OpenWriters(path) == Writers::Some) continue;
        // The stamp handed out is the one read just now.
        files.push_back({std::move(path), read.stamp});
    }
    return files;
}

void DeliveryWatch::Converted(const std::vector<std::string>& paths) {
    for (const auto& path : paths) {
        // A converted file leaves the retry list whether or not it is still there.
        retries_.Forget(path);
        // Moved to the processed folder: the name is free again.
        if (ReadStamp(path).outcome == StampRead::Outcome::Missing) Left(path);
    }
}

void DeliveryWatch::NotConverted(const std::vector<std::string>& paths) {
    const auto now = Clock::now();
    for (const auto& path : paths) {
        // Only a file that is still present is retried; a missing one is dropped.
        if (ReadStamp(path).outcome == StampRead::Outcome::Regular) retries_.Failed(path, now);
    }
}

}  // namespace tessel::watch
