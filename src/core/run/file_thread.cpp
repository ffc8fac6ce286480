/*
 * Serves one file of a run through a FileWorker, one request at a time. A request is accepted
 * under the mutex: busy_ is set, and command_, move_ and inWorker_ record the work. Serve then
 * runs where the worker puts it. It opens the file at first need under an exclusive flock,
 * positions it, and reads one line or appends writeBuffer_. Under the lock it then clears
 * inWorker_ and either marks a line ready, which keeps the file busy until TakeLine, or frees the
 * file. Finally it posts a notification with the channel and status.
 */
#include "core/run/file_thread.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/run/file_status.h"
#include "core/run/line_splitter.h"

namespace tessel {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// Another program may hold a report file's lock for the lines of one message; wait that long.
constexpr auto kWriteLockPatience = std::chrono::seconds(5);

}  // namespace

// Only read access gets the 64 KiB buffer, since only reading fills it.
TFileThread::TFileThread(std::string path, FileWorker& worker, NotificationPoster& poster, bool keepOpen,
                         CreationDisposition disposition, FileAccess access, std::uint16_t channel)
    : path_(std::move(path)),
      worker_(worker),
      poster_(poster),
      keepOpen_(keepOpen),
      disposition_(disposition),
      access_(access),
      channel_(channel) {
    if (access_ == FileAccess::Read) buffer_.resize(kReadChunk);
}

// Waits until the worker has left Serve, so that neither the file nor this object goes away under
// a running request.
TFileThread::~TFileThread() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !inWorker_; });
    CloseFile();
}

// Refused with false while busy. For Current on an open read file, a line already complete in the
// buffer is posted at once with its length; otherwise the request goes to the worker.
bool TFileThread::RequestLine(MoveMethod move) {
    std::uint32_t deliveredLength = 0;
    {
        std::lock_guard lock(mutex_);
        if (busy_) return false;
        busy_ = true;
        lineReady_ = false;
        // A line already complete in the buffer needs no trip to the worker.
        if (move == MoveMethod::Current && fd_ >= 0 && access_ == FileAccess::Read) {
            // On an incomplete line the buffer position is put back, so that the worker's
            // ReadLine, which clears line_, consumes those bytes again from the same place.
            const std::size_t start = bufferPos_;
            line_.clear();
            if (ConsumeBuffered()) {
                lineReady_ = true;
                deliveredLength = static_cast<std::uint32_t>(line_.size());
            } else {
                bufferPos_ = start;
                line_.clear();
            }
        }
        if (!lineReady_) {
            move_ = move;
            command_ = Command::ReadLine;
            inWorker_ = true;
        }
    }
    // The event is posted outside the lock; the line is already marked ready, so TakeLine can take
    // it as soon as the event arrives.
    if (deliveredLength > 0) {
        Post(deliveredLength, kStatusSuccess);
    } else {
        worker_.Submit([this] { Serve(); });
    }
    return true;
}

bool TFileThread::RequestWrite(std::string bytes, MoveMethod move) {
    {
        std::lock_guard lock(mutex_);
        if (busy_) return false;
        busy_ = true;
        writeBuffer_ = std::move(bytes);
        move_ = move;
        command_ = Command::Write;
        inWorker_ = true;
    }
    worker_.Submit([this] { Serve(); });
    return true;
}

// Waits for busy_ to clear, then writes on the caller's thread without posting an event. Only the
// status is returned; the count of bytes written is dropped.
std::uint16_t TFileThread::WriteNow(std::string bytes, MoveMethod move) {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !busy_; });
    // EnsureOpen leaves the failing call's errno in place, so a lock another holder keeps becomes
    // the in-use status here.
    if (!EnsureOpen()) return OpenErrorStatus(errno);
    Position(move);
    writeBuffer_ = std::move(bytes);
    std::size_t written = 0;
    const std::uint16_t status = WriteBlock(&written);
    writeBuffer_.clear();
    if (!keepOpen_) CloseFile();
    return status;
}

// Frees the file and wakes the waiters. It returns the text up to the first NUL, or an empty
// string when no line is ready.
std::string TFileThread::TakeLine() {
    std::lock_guard lock(mutex_);
    if (!busy_ || !lineReady_) return {};
    lineReady_ = false;
    busy_ = false;
    idle_.notify_all();
    return line_.substr(0, line_.find('\0'));
}

void TFileThread::Serve() {
    std::uint32_t count = 0;
    std::uint16_t status = kStatusSuccess;
    bool delivered = false;
    // An open failure skips positioning and closing; the file stays closed, so the next request
    // tries to open it again.
    if (!EnsureOpen()) {
        status = OpenErrorStatus(errno);
    } else {
        Position(move_);
        if (command_ == Command::ReadLine) {
            status = ReadLine();
            // Only a non-empty line keeps the file busy. A read that ends with nothing frees it
            // and posts count 0 with the read's status, for example end of file.
            delivered = !line_.empty();
            count = static_cast<std::uint32_t>(line_.size());
        } else if (command_ == Command::Write) {
            std::size_t written = 0;
            status = WriteBlock(&written);
            count = static_cast<std::uint32_t>(written);
        }
        if (!keepOpen_) CloseFile();
    }
    {
        std::lock_guard lock(mutex_);
        command_ = Command::None;
        writeBuffer_.clear();
        inWorker_ = false;
        if (delivered) {
            lineReady_ = true;
        } else {
            busy_ = false;
        }
        // Posting under the lock: once the owner sees the file idle, this file's work is done.
        Post(count, status);
        idle_.notify_all();
    }
}

// Reading opens without blocking; writing opens write-only for appending, and OpenAlways adds
// O_CREAT. A freshly opened file starts with an empty buffer.
bool TFileThread::EnsureOpen() {
    if (fd_ >= 0) return true;
    const bool write = access_ == FileAccess::Write;
    int flags = O_CLOEXEC | (write ? (O_WRONLY | O_APPEND) : (O_RDONLY | O_NONBLOCK));
    if (disposition_ == CreationDisposition::OpenAlways) flags |= O_CREAT;
    const int fd = ::open(path_.c_str(), flags, 0666);
    if (fd < 0) return false;

    // No sharing: an exclusive lock that another holder makes us report as "in use".
    const auto deadline = std::chrono::steady_clock::now() + kWriteLockPatience;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        // Reading gives up at the first refusal. Writing retries every 10 ms for at most 5 seconds
        // while the lock is only held elsewhere.
        if (error != EWOULDBLOCK || !write || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            // errno is restored because close() may overwrite it before the caller reads it.
            errno = error;
            return false;
        }
        ::usleep(10000);
    }
    fd_ = fd;
    bufferPos_ = bufferEnd_ = 0;
    return true;
}

// Begin and End seek and drop the buffer; Current keeps buffered bytes so reading continues right
// after the last consumed byte.
void TFileThread::Position(MoveMethod move) {
    // Report files are opened for appending, so their writes always land at the end.
    if (move == MoveMethod::Current || access_ == FileAccess::Write) return;
    ::lseek(fd_, 0, move == MoveMethod::Begin ? SEEK_SET : SEEK_END);
    bufferPos_ = bufferEnd_ = 0;
}

bool TFileThread::ConsumeBuffered() {
    return ContinueLine({buffer_.data(), bufferEnd_}, bufferPos_, line_);
}

// Consumes buffered bytes first and reads another chunk only when they end without completing the
// line.
std::uint16_t TFileThread::ReadLine() {
    line_.clear();
    for (;;) {
        if (ConsumeBuffered()) return kStatusSuccess;
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::uint16_t status = n == 0 ? kStatusEndOfFile : static_cast<std::uint16_t>(errno);
            bufferPos_ = bufferEnd_ = 0;
            // A last line without a line feed is delivered; the end shows at the next request.
            return line_.empty() ? status : kStatusSuccess;
        }
        bufferPos_ = 0;
        bufferEnd_ = static_cast<std::size_t>(n);
    }
}

std::uint16_t TFileThread::WriteBlock(std::size_t* written) {
    // The end offset before writing is where truncation cuts back to if the write fails part-way.
    const off_t start = ::lseek(fd_, 0, SEEK_END);
    std::size_t done = 0;
    int error = 0;
    while (done < writeBuffer_.size()) {
        const ssize_t n = ::write(fd_, writeBuffer_.data() + done, writeBuffer_.size() - done);
        // A zero-byte write would loop forever, so it ends the block as EIO.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // For example, with "one\ntwo\n" (8 bytes), writing 6 bytes and then failing gives rfind at 3
    // and done = 4, so the file is cut to start + 4 and "two" is taken back.
    if (error != 0 && done > 0 && start >= 0) {
        // Keep the lines that made it whole and take back the broken one.
        const auto lastEnd = writeBuffer_.rfind('\n', done - 1);
        done = lastEnd == std::string::npos ? 0 : lastEnd + 1;
        // If the cut fails, nothing is reported written, since the file may still hold the broken
        // line.
        if (::ftruncate(fd_, start + static_cast<off_t>(done)) != 0) done = 0;
    }
    *written = done;
    return static_cast<std::uint16_t>(error);
}

void TFileThread::Post(std::uint32_t count, std::uint16_t status) {
    // The channel goes into the high 16 bits and the status into the low 16; channel 2 with status
    // 38 gives 131110.
    poster_.Post({kFileNotifyMessage, count, (static_cast<std::uint32_t>(channel_) << 16) | status});
}

// Resetting the buffer positions keeps the bytes of a closed file from being consumed after a
// reopen.
void TFileThread::CloseFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    bufferPos_ = bufferEnd_ = 0;
}

}  // namespace tessel
