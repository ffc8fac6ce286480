#pragma once
// The two kinds of file of a run, each served by its channel's worker through a FileChannel: the
// input file, read line by line, and a report file, appended to. The file is opened by the worker
// at the first request and stays open until the object goes.

#include <span>
#include <string>
#include <string_view>

#include "core/run/file_channel.h"

namespace tessel {

class InputFile {
public:
    InputFile(std::string path, FileWorker& worker, EventPoster& poster)
        : path_(path),
          channel_(std::move(path), worker, poster, true, CreationDisposition::OpenExisting, FileAccess::Read,
                   FileRole::Input) {}

    bool RequestLine(MoveMethod move) { return channel_.RequestLine(move); }
    std::string TakeLine() { return channel_.TakeLine(); }
    bool TakeBufferedLine(std::string& line) { return channel_.TakeBufferedLine(line); }
    bool RequestChunk(MoveMethod move) { return channel_.RequestChunk(move); }
    std::string TakeChunk() { return channel_.TakeChunk(); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    FileChannel channel_;
};

class ReportFile {
public:
    ReportFile(std::string path, FileWorker& worker, EventPoster& poster)
        : path_(path),
          channel_(std::move(path), worker, poster, true, CreationDisposition::OpenAlways, FileAccess::Write,
                   FileRole::Report) {}

    // Each line is written with a carriage return and a line feed after it, all in one request.
    bool WriteLines(std::span<const std::string> lines) {
        return channel_.RequestWrite(WithLineEnds(lines), MoveMethod::End);
    }
    // `bytes` holds whole lines with their line ends.
    bool WriteBytes(std::string bytes) { return channel_.RequestWrite(std::move(bytes), MoveMethod::End); }
    WriteResult WriteBytesNow(std::string bytes) { return channel_.WriteNow(std::move(bytes), MoveMethod::End); }
    bool WriteText(std::string_view text) {
        const std::string line(text);
        return WriteLines({&line, 1});
    }
    // The same, written at once on the caller's thread (after any write in flight).
    WriteResult WriteLinesNow(std::span<const std::string> lines) {
        return channel_.WriteNow(WithLineEnds(lines), MoveMethod::End);
    }
    // Waits for a write in flight; how the last write request ended.
    WriteResult WaitForLastWrite() { return channel_.WaitForLastWrite(); }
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
    FileChannel channel_;
};

}  // namespace tessel
