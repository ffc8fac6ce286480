#pragma once
// Reading a file that must be a regular file: opened without blocking, so that a FIFO, a device
// or a socket given in its place is refused instead of stalling the program, and read only up to
// a bound, so that an endless or huge file never fills the memory.

#include <cstddef>
#include <filesystem>
#include <string>

namespace tessel {

struct RegularFileRead {
    enum class Outcome {
        Read,     // bytes holds the file, or its first `limit` bytes (LimitRule::Prefix)
        Missing,  // no file at that path (a dangling link counts as none)
        Refused,  // problem says why: "Permission denied", "not a regular file (a FIFO)", ...
    };
    Outcome outcome = Outcome::Missing;
    std::string bytes;
    std::string problem;
};

enum class LimitRule {
    Refuse,  // a longer file is refused: "larger than N MiB" / "larger than N bytes"
    Prefix,  // only the first `limit` bytes are wanted
};

RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::size_t limit, LimitRule rule);

// "a FIFO", "a folder", "a character device", ... for a file mode.
std::string FileKindText(unsigned mode);

}  // namespace tessel
