#pragma once
// A file of a run: the input file (channel 0) or the report file (channel 1), served by the
// channel's worker. The file is opened by the worker at the first request.

#include <span>
#include <string>
#include <string_view>

#include "core/run/file_thread.h"

namespace tessel {

class TFIO {
public:
    TFIO(std::string path, FileWorker& worker, NotificationPoster& poster, bool keepOpen,
         CreationDisposition disposition, FileAccess access, std::uint16_t channel)
        : path_(path), thread_(std::move(path), worker, poster, keepOpen, disposition, access, channel) {}

    bool RequestLine(MoveMethod move) { return thread_.RequestLine(move); }
    // Each line is written with a carriage return and a line feed after it, all in one request.
    bool WriteLines(std::span<const std::string> lines, MoveMethod move) {
        return thread_.RequestWrite(WithLineEnds(lines), move);
    }
    bool WriteText(std::string_view text, MoveMethod move) {
        const std::string line(text);
        return WriteLines({&line, 1}, move);
    }
    // The same, written at once on the caller's thread (after any write in flight).
    WriteResult WriteLinesNow(std::span<const std::string> lines, MoveMethod move) {
        return thread_.WriteNow(WithLineEnds(lines), move);
    }
    // Waits for a write in flight; how the last write request ended.
    WriteResult WaitForLastWrite() { return thread_.WaitForLastWrite(); }
    std::string TakeLine() { return thread_.TakeLine(); }
    const std::string& Path() const { return path_; }

private:
    static std::string WithLineEnds(std::span<const std::string> lines) {
        std::size_t size = 0;
        for (const auto& line : lines) size += line.size() + 2;
        std::string bytes;
        bytes.reserve(size);
        for (const auto& line : lines) bytes.append(line).append("\r\n");
        return bytes;
    }

    std::string path_;
    TFileThread thread_;
};

}  // namespace tessel
