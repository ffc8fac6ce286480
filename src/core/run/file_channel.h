#pragma once
// One file of a run, served by its channel's FileWorker: it opens the file at the first request,
// then reads one line or appends a block per request and posts a file event when
// the request is done. One request at a time: a request while busy is refused, and a delivered
// line keeps the file busy until it has been taken.
//
// Only regular files are read and written; a pipe may be read too. A report name that is a
// symbolic link is followed only when the link is the user's own, and never to create a file.
//
// Lines follow the rules of core/run/line_splitter.h. Reading goes through a buffer; the logical
// position is always right behind the last consumed byte, so FILE_CURRENT continues there and
// FILE_BEGIN starts again at the first line. A pipe cannot go back: what it gave is kept until
// the first FILE_BEGIN after it (format detection reads the first lines again). A line that is
// already complete in the buffer is delivered without a trip to the worker.
//
// Writing: a block of lines is written whole or, when the disk refuses part of it, cut back to
// its last complete line, so that a report never holds a broken line. A file whose last line was
// cut off by someone else gets its new lines on a line of their own.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/events/event_poster.h"
#include "core/run/file_worker.h"

namespace tessel {

enum class MoveMethod : std::uint32_t { Begin = 0, Current = 1, End = 2 };
enum class FileAccess { Read, Write };
enum class CreationDisposition { OpenExisting, OpenAlways };

// How a write request ended: its status and the bytes of the request that reached the file
// (whole lines only).
struct WriteResult {
    std::uint16_t status = 0;
    std::size_t bytes = 0;
};

class FileChannel {
public:
    FileChannel(std::string path, FileWorker& worker, EventPoster& poster, bool keepOpen,
                CreationDisposition disposition, FileAccess access, FileRole role);
    // Waits for a request in hand to finish, then closes the file.
    ~FileChannel();
    FileChannel(const FileChannel&) = delete;
    FileChannel& operator=(const FileChannel&) = delete;

    bool RequestLine(MoveMethod move);
    // The next bytes of the file as they are, a buffer's worth at most, delivered like a line and
    // taken with TakeChunk (a reader of XML needs the bytes, not lines).
    bool RequestChunk(MoveMethod move);
    std::string TakeChunk();
    // `bytes` holds whole lines, each ended by a line feed.
    bool RequestWrite(std::string bytes, MoveMethod move);
    // Writes on the caller's thread once the file is idle, without an event.
    WriteResult WriteNow(std::string bytes, MoveMethod move);
    // Waits until no request is in hand; the result of the last write request.
    WriteResult WaitForLastWrite();
    // The line of the last status-0 read event; its text ends at a NUL.
    std::string TakeLine();
    // The next line when it is already complete in the read buffer and no request is in hand: no
    // trip to the worker, no event. False leaves the file as it was.
    bool TakeBufferedLine(std::string& line);

private:
    enum class Command { None, ReadLine, ReadChunk, Write };

    // Under the lock: the request goes to the worker.
    void HandToWorker(Command command, MoveMethod move);
    // Under no lock: a delivered line or chunk is taken and the file is idle again; false when
    // nothing was delivered.
    bool TakeDelivered();
    void Serve(bool mayWait);
    std::uint16_t EnsureOpen(bool mayWait);
    std::uint16_t OpenForReading();
    std::uint16_t OpenForWriting();
    std::uint16_t LockFile(bool mayWait);
    void Position(MoveMethod move);
    std::uint16_t ReadLine(bool mayWait);
    std::uint16_t ReadChunk(bool mayWait);
    std::uint16_t FillBuffer(bool mayWait);
    WriteResult WriteBlock();
    // Feeds buffered bytes into the line; true when the line is complete.
    bool ConsumeBuffered();
    void Post(std::uint32_t count, std::uint16_t status);
    void CloseFile();

    const std::string path_;
    FileWorker& worker_;
    EventPoster& poster_;
    const bool keepOpen_;
    const CreationDisposition disposition_;
    const FileAccess access_;
    const FileRole role_;

    std::mutex mutex_;
    std::condition_variable idle_;
    bool busy_ = false;      // a request is accepted and its result not yet consumed
    bool inWorker_ = false;  // the worker holds the request
    bool lineReady_ = false;
    Command command_ = Command::None;
    MoveMethod move_ = MoveMethod::Begin;
    bool positioned_ = false;  // the request in hand has taken its position
    std::string writeBuffer_;
    WriteResult lastWrite_;

    // Touched only by whoever holds the request: the worker while inWorker_, the caller otherwise.
    int fd_ = -1;
    bool seekable_ = true;
    bool canReadBack_ = false;  // a report opened for reading too: its last byte can be checked
    bool retaining_ = false;    // a pipe's bytes are kept for one FILE_BEGIN
    std::string retained_;
    std::vector<char> buffer_;
    std::size_t bufferPos_ = 0;
    std::size_t bufferEnd_ = 0;
    std::string line_;
};

}  // namespace tessel
