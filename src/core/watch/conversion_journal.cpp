/*
 * Records in a line file inside the report folder which delivered files were converted, and
 * replays that file into a map from path to stamp. Open locks the folder without blocking and
 * applies the converted and gone lines in order. It then either rewrites the file compactly or
 * opens it for appending. The journal keeps the folder descriptor, so the lock is held for as long
 * as the journal lives. Records are appended and synced before the map changes, so the map never
 * holds what the file lacks. records_ counts the data lines in the file, which is what
 * WorthRewriting weighs against entries_.
 */
#include "core/watch/conversion_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/posix/regular_file_reader.h"
#include "core/registry/atomic_file_writer.h"
#include "core/watch/journal_record.h"

namespace tessel::watch {
namespace {

constexpr const char* kHeader =
    "# tessel watch: the files converted into the reports of this folder, so that none is converted twice.\n"
    "# converted <inode> <size> <modification time> <path> | gone <path>\n";
// A journal of a million files is about 100 MB.
constexpr std::size_t kMaxJournalBytes = std::size_t{1} << 30;

std::string ErrnoText(int error) {
    return std::strerror(error);
}

}  // namespace

ConversionJournal::Opened ConversionJournal::Open(const std::string& reportFolder) {
    Opened opened;
    // The folder is opened so that flock can lock it as a whole.
    UniqueFd folder(::open(reportFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid()) {
        opened.problem = ErrnoText(errno);
        return opened;
    }
    // A file system without such locks (some network ones) goes without.
    if (::flock(folder.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        // Only EWOULDBLOCK means another holder; any other flock failure lets the journal open
        // unlocked.
        opened.inUse = true;
        opened.problem = "another tessel watch converts into this report folder";
        return opened;
    }
    std::unique_ptr<ConversionJournal> journal(
        new ConversionJournal(reportFolder + "/" + kFileName, std::move(folder)));

    // A missing journal is not refused; it is created by the rewrite below.
    const RegularFileRead read = ReadRegularFile(journal->path_, kMaxJournalBytes, LimitRule::Refuse);
    if (read.outcome == RegularFileRead::Outcome::Refused) {
        opened.problem = read.problem;
        return opened;
    }
    bool rewrite = false;
    std::size_t start = 0;
    while (start < read.bytes.size()) {
        auto end = read.bytes.find('\n', start);
        if (end == std::string::npos) {
            // Torn by a crash: what follows would be appended to it.
            ++opened.droppedLines;
            rewrite = true;
            break;
        }
        const std::string_view line(read.bytes.data() + start, end - start);
        start = end + 1;
        // Blank lines and `#` lines are skipped and are not counted in records_.
        if (line.empty() || line.front() == '#') continue;
        // A line is counted before it is parsed, so unreadable lines also count toward a rewrite.
        ++journal->records_;
        const auto record = ParseRecord(line);
        if (!record) {
            ++opened.droppedLines;
            continue;
        }
        // Later lines win: converted, then gone, then converted again ends with the last stamp.
        if (record->kind == JournalRecord::Kind::Gone) {
            journal->entries_.erase(record->path);
        } else {
            journal->entries_[record->path] = record->stamp;
        }
    }
    // The file is rewritten when it is missing (this creates it with the header), empty, has a
    // torn tail that a later append would join, or is bloated.
    if (read.outcome == RegularFileRead::Outcome::Missing || read.bytes.empty() || rewrite ||
        journal->WorthRewriting()) {
        if (auto problem = journal->Rewrite()) {
            opened.problem = *problem;
            return opened;
        }
    } else if (auto problem = journal->OpenForAppend()) {
        opened.problem = *problem;
        return opened;
    }
    opened.journal = std::move(journal);
    return opened;
}

std::optional<FileStamp> ConversionJournal::Find(const std::string& path) const {
    const auto it = entries_.find(path);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> ConversionJournal::PathsIn(const std::string& folder) const {
    const std::string prefix = folder + "/";
    std::vector<std::string> paths;
    // Because the map is sorted, all paths under the prefix are contiguous. The trailing slash
    // keeps "/in2/x" out of "/in".
    for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.starts_with(prefix); ++it) {
        // Only direct children are kept: for "/in", "/in/a" is returned but "/in/sub/b" is not.
        if (it->first.find('/', prefix.size()) == std::string::npos) paths.push_back(it->first);
    }
    return paths;
}

std::optional<std::string> ConversionJournal::RecordConverted(const std::string& path, const FileStamp& stamp) {
    if (auto problem = Append(FormatRecord({JournalRecord::Kind::Converted, path, stamp}))) return problem;
    // The map changes only after the line is on disk.
    entries_[path] = stamp;
    return std::nullopt;
}

std::optional<std::string> ConversionJournal::RecordGone(const std::string& path) {
    if (!entries_.contains(path)) return std::nullopt;
    // A gone line is written only for a known path, so unknown paths leave the file unchanged.
    if (auto problem = Append(FormatRecord({JournalRecord::Kind::Gone, path, {}}))) return problem;
    entries_.erase(path);
    if (WorthRewriting()) return Rewrite();
    return std::nullopt;
}

std::optional<std::string> ConversionJournal::Append(const std::string& line) {
    if (!fd_.Valid()) return ErrnoText(EBADF);
    // One write: a crash leaves the line whole or torn, never mixed with another.
    const ssize_t n = ::write(fd_.Get(), line.data(), line.size());
    if (n < 0) return ErrnoText(errno);
    // A short write is reported as ENOSPC.
    if (static_cast<std::size_t>(n) != line.size()) return ErrnoText(ENOSPC);
    // Syncing before returning is what makes the record count as written.
    if (::fdatasync(fd_.Get()) != 0) return ErrnoText(errno);
    ++records_;
    return std::nullopt;
}

std::optional<std::string> ConversionJournal::Rewrite() {
    std::string content = kHeader;
    for (const auto& [path, stamp] : entries_) content += FormatRecord({JournalRecord::Kind::Converted, path, stamp});
    // The append descriptor is closed before the replacement, so later appends are not made to the
    // replaced file.
    fd_.Reset();
    if (auto problem = ReplaceFileContent(path_, content)) return problem;
    // After the rewrite, the file holds one line per entry.
    records_ = entries_.size();
    // The file is reopened for appending to the new file.
    return OpenForAppend();
}

std::optional<std::string> ConversionJournal::OpenForAppend() {
    fd_.Reset(::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    if (!fd_.Valid()) return ErrnoText(errno);
    return std::nullopt;
}

}  // namespace tessel::watch
