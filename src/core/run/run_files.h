#pragma once
// The two kinds of file of a run, each served by its channel's worker through a FileChannel: the
// input file, read line by line, and a report file, appended to. The file is opened by the worker
// at the first request and stays open until the object goes.

#include <string>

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

    // `bytes` holds whole lines with their line ends.
    bool WriteBytes(std::string bytes) { return channel_.RequestWrite(std::move(bytes), MoveMethod::End); }
    // The same, written at once on the caller's thread (after any write in flight).
    WriteResult WriteBytesNow(std::string bytes) { return channel_.WriteNow(std::move(bytes), MoveMethod::End); }
    // Waits for a write in flight; how the last write request ended.
    WriteResult WaitForLastWrite() { return channel_.WaitForLastWrite(); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    FileChannel channel_;
};

}  // namespace tessel
