#pragma once
// What tells one version of a delivered file from another: its inode, size and modification
// time. A file appended to keeps its inode and changes the rest; a file put in place by a rename
// has another inode.

#include <cstdint>
#include <string>

namespace tessel::watch {

struct FileStamp {
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;  // nanoseconds since 1970
    bool operator==(const FileStamp&) const = default;
};

struct StampRead {
    enum class Outcome {
        Regular,     // stamp holds the file's (links followed)
        NotRegular,  // a folder, a FIFO, a device...
        Missing,     // nothing at that path
        Failed,      // error says why
    };
    Outcome outcome = Outcome::Missing;
    FileStamp stamp;
    int error = 0;
};

// The stamp from the file's attributes as the system has them.
StampRead ReadStamp(const std::string& path);
// The stamp from the file opened: a network file system then asks its server instead of
// answering from its cache (close-to-open consistency).
StampRead ReadFreshStamp(const std::string& path);

}  // namespace tessel::watch
