#pragma once
// Whether a file found in a watched folder is to be converted, judged by what the journal holds
// for its path.

#include <optional>

#include "core/watch/file_stamp.h"

namespace tessel::watch {

enum class Verdict {
    Convert,                 // never converted, or another file now has the name
    Converted,               // the file that was converted, as it was
    ChangedAfterConversion,  // the converted file has grown or was written to since
};

Verdict Judge(const std::optional<FileStamp>& converted, const FileStamp& now);

}  // namespace tessel::watch
