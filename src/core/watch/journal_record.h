#pragma once
// One line of the conversion journal. A converted file:
//
//   converted <inode> <size> <seconds>.<nanoseconds> <path>
//
// and a file that left its folder (moved away, deleted), whose name may be used again:
//
//   gone <path>
//
// The path comes last and is taken to the end of the line; a backslash, line feed or carriage
// return in it is written \\, \n or \r. Lines starting with '#' are comments.

#include <optional>
#include <string>
#include <string_view>

#include "core/watch/file_stamp.h"

namespace tessel::watch {

struct JournalRecord {
    enum class Kind { Converted, Gone };
    Kind kind = Kind::Converted;
    std::string path;
    FileStamp stamp;  // of a converted file
};

// The line, with its line feed.
std::string FormatRecord(const JournalRecord& record);
// A line without its line feed; empty when it is no record (a comment, a blank or a torn line).
std::optional<JournalRecord> ParseRecord(std::string_view line);

}  // namespace tessel::watch
