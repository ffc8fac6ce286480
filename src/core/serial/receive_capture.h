#pragma once
// A capture of what a receiver sent: the bytes of a live run, exactly as they came (line feeds
// and carriage returns included; line-error marks are not bytes the receiver sent), appended to
// a file and written out at every line end, so that a crash loses at most a partial line. A
// capture of a KORU B or KORU-400 receiver is a file of that format, for `tessel convert` later.
//
// The receive thread feeds it; the owner creates it before the run and reads its problem after.

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/posix/unique_fd.h"

namespace tessel {

class ReceiveCapture {
public:
    // Empty, with `problem` saying why, when the file cannot be opened for appending or is no
    // regular file (a FIFO or a device is refused, never waited on). A missing file is created.
    static std::unique_ptr<ReceiveCapture> Open(const std::filesystem::path& path, std::string* problem);
    // Writes what is held of a partial line.
    ~ReceiveCapture();
    ReceiveCapture(const ReceiveCapture&) = delete;
    ReceiveCapture& operator=(const ReceiveCapture&) = delete;

    // Receive thread: takes bytes as they came; writes through the last line end among them.
    void Take(std::string_view bytes);
    // Writes what is held, line end or not.
    void Flush();

    // Empty while every write reached the file; else why the first one that failed did not
    // (nothing is written after it).
    std::optional<std::string> Problem() const;
    const std::filesystem::path& Path() const { return path_; }

private:
    ReceiveCapture(std::filesystem::path path, UniqueFd file) : path_(std::move(path)), file_(std::move(file)) {}
    void Write(std::string_view bytes);

    std::filesystem::path path_;
    UniqueFd file_;
    std::string held_;  // a partial line
    std::atomic<int> error_{0};
};

}  // namespace tessel
