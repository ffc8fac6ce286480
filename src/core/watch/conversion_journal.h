#pragma once
// The record of the files `tessel watch` has converted, kept beside the reports so that each
// delivered file is converted once across restarts. Each conversion is appended as one line and
// flushed to disk before the next file's lines are read; a line torn by a crash is no record and
// is dropped when the journal is next opened. The report folder is locked while a journal is
// open in it: a second watch into the same reports would convert the same files again.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/posix/unique_fd.h"
#include "core/watch/file_stamp.h"

namespace tessel::watch {

class ConversionJournal {
public:
    static constexpr const char* kFileName = ".tessel-watch-journal";

    struct Opened {
        std::unique_ptr<ConversionJournal> journal;  // empty when it could not be opened
        std::string problem;                         // why not
        bool inUse = false;                          // another watch holds the report folder
        std::size_t droppedLines = 0;                // lines that were no record (torn by a crash)
    };

    // Opens the journal in the report folder, creating it; rewritten without what no longer
    // counts when that is much smaller.
    static Opened Open(const std::string& reportFolder);

    const std::string& Path() const { return path_; }
    std::optional<FileStamp> Find(const std::string& path) const;
    // The converted files whose path starts with this folder and a slash.
    std::vector<std::string> PathsIn(const std::string& folder) const;

    // Each is on disk when it returns empty; else the reason it is not.
    std::optional<std::string> RecordConverted(const std::string& path, const FileStamp& stamp);
    // A converted file that left its folder; nothing is written for a path not in the journal.
    std::optional<std::string> RecordGone(const std::string& path);

private:
    ConversionJournal(std::string path, UniqueFd folderLock)
        : path_(std::move(path)), folderLock_(std::move(folderLock)) {}

    std::optional<std::string> Append(const std::string& line);
    // The journal rewritten with one line per converted file, atomically.
    std::optional<std::string> Rewrite();
    std::optional<std::string> OpenForAppend();
    bool WorthRewriting() const { return records_ > 2 * entries_.size() + 256; }

    std::string path_;
    UniqueFd folderLock_;
    UniqueFd fd_;
    std::map<std::string, FileStamp> entries_;
    std::size_t records_ = 0;  // lines in the file
};

}  // namespace tessel::watch
