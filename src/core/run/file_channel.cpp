#include "core/run/file_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "core/run/file_status.h"
#include "core/run/line_splitter.h"

namespace tessel {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// What a pipe keeps for format detection to read again; a pipe that gives more before its format
// is known cannot go back that far.
constexpr std::size_t kMaxRetained = 64 * 1024 * 1024;
// Another program may hold a report file's lock for the lines of one message; wait that long.
constexpr auto kWriteLockPatience = std::chrono::seconds(5);
// How often a wait looks whether the run was stopped.
constexpr int kWaitSliceMs = 100;
// Not a status: the request has to wait, and is handed over to the worker's own thread.
constexpr std::uint16_t kMustWait = 0xFFFF;

}  // namespace

FileChannel::FileChannel(std::string path, FileWorker& worker, EventPoster& poster, bool keepOpen,
                         CreationDisposition disposition, FileAccess access, FileRole role)
    : path_(std::move(path)),
      worker_(worker),
      poster_(poster),
      keepOpen_(keepOpen),
      disposition_(disposition),
      access_(access),
      role_(role) {
    if (access_ == FileAccess::Read) buffer_.resize(kReadChunk);
}

FileChannel::~FileChannel() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !inWorker_; });
    CloseFile();
}

bool FileChannel::RequestLine(MoveMethod move) {
    std::uint32_t deliveredLength = 0;
    {
        std::lock_guard lock(mutex_);
        if (busy_) return false;
        busy_ = true;
        lineReady_ = false;
        // A line already complete in the buffer needs no trip to the worker.
        if (move == MoveMethod::Current && fd_ >= 0 && access_ == FileAccess::Read) {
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
        if (!lineReady_) HandToWorker(Command::ReadLine, move);
    }
    if (deliveredLength > 0) {
        Post(deliveredLength, kStatusSuccess);
    } else {
        worker_.Submit([this](bool mayWait) { Serve(mayWait); });
    }
    return true;
}

bool FileChannel::RequestChunk(MoveMethod move) {
    {
        std::lock_guard lock(mutex_);
        if (busy_) return false;
        busy_ = true;
        lineReady_ = false;
        HandToWorker(Command::ReadChunk, move);
    }
    worker_.Submit([this](bool mayWait) { Serve(mayWait); });
    return true;
}

std::string FileChannel::TakeChunk() {
    std::string chunk;
    if (TakeDelivered()) chunk.swap(line_);
    return chunk;
}

bool FileChannel::RequestWrite(std::string bytes, MoveMethod move) {
    {
        std::lock_guard lock(mutex_);
        if (busy_) return false;
        busy_ = true;
        writeBuffer_ = std::move(bytes);
        HandToWorker(Command::Write, move);
    }
    worker_.Submit([this](bool mayWait) { Serve(mayWait); });
    return true;
}

WriteResult FileChannel::WriteNow(std::string bytes, MoveMethod move) {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !busy_; });
    if (const std::uint16_t status = EnsureOpen(true); status != kStatusSuccess) return {status, 0};
    Position(move);
    writeBuffer_ = std::move(bytes);
    const WriteResult result = WriteBlock();
    writeBuffer_.clear();
    if (!keepOpen_) CloseFile();
    return result;
}

WriteResult FileChannel::WaitForLastWrite() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !inWorker_; });
    return lastWrite_;
}

bool FileChannel::TakeDelivered() {
    std::lock_guard lock(mutex_);
    if (!busy_ || !lineReady_) return false;
    lineReady_ = false;
    busy_ = false;
    idle_.notify_all();
    return true;
}

std::string FileChannel::TakeLine() {
    // What was delivered is the caller's until the next request.
    return TakeDelivered() ? line_.substr(0, line_.find('\0')) : std::string();
}

void FileChannel::HandToWorker(Command command, MoveMethod move) {
    move_ = move;
    positioned_ = false;
    command_ = command;
    inWorker_ = true;
}

bool FileChannel::TakeBufferedLine(std::string& line) {
    std::lock_guard lock(mutex_);
    if (busy_ || fd_ < 0 || access_ != FileAccess::Read) return false;
    const std::size_t start = bufferPos_;
    line_.clear();
    if (!ConsumeBuffered()) {
        bufferPos_ = start;
        line_.clear();
        return false;
    }
    line.assign(line_, 0, line_.find('\0'));
    return true;
}

void FileChannel::Serve(bool mayWait) {
    std::uint32_t count = 0;
    std::uint16_t status = EnsureOpen(mayWait);
    bool delivered = false;
    WriteResult written;
    if (status == kStatusSuccess) {
        if (!positioned_) {
            Position(move_);
            positioned_ = true;
            line_.clear();
        }
        if (command_ == Command::ReadLine || command_ == Command::ReadChunk) {
            status = command_ == Command::ReadLine ? ReadLine(mayWait) : ReadChunk(mayWait);
            delivered = status == kStatusSuccess && !line_.empty();
            count = delivered ? static_cast<std::uint32_t>(line_.size()) : 0;
        } else if (command_ == Command::Write) {
            written = WriteBlock();
            status = written.status;
            count = static_cast<std::uint32_t>(written.bytes);
        }
        if (!keepOpen_ && status != kMustWait) CloseFile();
    }
    if (status == kMustWait) {
        // The rest of the request waits on the worker's own thread, not on the caller's.
        worker_.SubmitToThread([this](bool onThread) { Serve(onThread); });
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (command_ == Command::Write) lastWrite_ = {status, written.bytes};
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

std::uint16_t FileChannel::EnsureOpen(bool mayWait) {
    if (fd_ >= 0) return kStatusSuccess;
    std::uint16_t status = access_ == FileAccess::Write ? OpenForWriting() : OpenForReading();
    if (status != kStatusSuccess) return status;
    status = LockFile(mayWait);
    if (status != kStatusSuccess) CloseFile();  // a later try opens it again
    bufferPos_ = bufferEnd_ = 0;
    return status;
}

std::uint16_t FileChannel::OpenForReading() {
    // Without O_NONBLOCK a FIFO would hold open() until a writer came.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return OpenErrorStatus(errno);
    struct stat st {};
    std::uint16_t status = kStatusSuccess;
    if (::fstat(fd, &st) != 0) {
        status = static_cast<std::uint16_t>(errno);
    } else if (S_ISDIR(st.st_mode)) {
        status = EISDIR;
    } else if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode)) {
        status = kStatusNotRegularFile;  // a device would never end, or never start
    }
    if (status != kStatusSuccess) {
        ::close(fd);
        return status;
    }
    fd_ = fd;
    seekable_ = S_ISREG(st.st_mode);
    retaining_ = !seekable_;
    retained_.clear();
    return kStatusSuccess;
}

std::uint16_t FileChannel::OpenForWriting() {
    // Read access too, to see how the file ends; a file we may only write is appended to blindly.
    auto open = [this](int flags) {
        canReadBack_ = true;
        int fd = ::open(path_.c_str(), O_RDWR | flags, 0666);
        if (fd < 0 && errno == EACCES) {
            canReadBack_ = false;
            fd = ::open(path_.c_str(), O_WRONLY | flags, 0666);
        }
        return fd;
    };
    const int common = O_APPEND | O_CLOEXEC | O_NONBLOCK;
    const int create = disposition_ == CreationDisposition::OpenAlways ? O_CREAT : 0;
    int fd = open(common | create | O_NOFOLLOW);
    if (fd < 0 && errno == ELOOP) {
        // A symbolic link: followed only when it is the user's own, and never to create a file.
        struct stat link {};
        if (::lstat(path_.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return ELOOP;
        if (link.st_uid != ::geteuid()) return kStatusForeignLink;
        fd = open(common);
        if (fd < 0 && errno == ENOENT) return kStatusDanglingLink;
    }
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        // A FIFO without a reader: ENXIO would name no reason a user could act on.
        if (error == ENXIO && ::stat(path_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return kStatusNotRegularFile;
        return OpenErrorStatus(error);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::uint16_t status = S_ISDIR(st.st_mode) ? EISDIR : kStatusNotRegularFile;
        ::close(fd);
        return status;
    }
    fd_ = fd;
    seekable_ = true;
    return kStatusSuccess;
}

std::uint16_t FileChannel::LockFile(bool mayWait) {
    if (!seekable_) return kStatusSuccess;  // a pipe is nobody else's to share
    // No sharing: an exclusive lock that another holder makes us report as "in use".
    const auto deadline = std::chrono::steady_clock::now() + kWriteLockPatience;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR) continue;
        if (error != EWOULDBLOCK || access_ != FileAccess::Write) return OpenErrorStatus(error);
        if (!mayWait) return kMustWait;
        if (worker_.Interrupted()) return kStatusInterrupted;
        if (std::chrono::steady_clock::now() >= deadline) return kStatusInUse;
        ::usleep(10000);
    }
    return kStatusSuccess;
}

void FileChannel::Position(MoveMethod move) {
    // Report files are opened for appending, so their writes always land at the end.
    if (move == MoveMethod::Current || access_ == FileAccess::Write) return;
    if (seekable_) {
        ::lseek(fd_, 0, move == MoveMethod::Begin ? SEEK_SET : SEEK_END);
        bufferPos_ = bufferEnd_ = 0;
        return;
    }
    // A pipe gives its first lines again from what it kept, once.
    if (move != MoveMethod::Begin || !retaining_ || retained_.empty()) return;
    buffer_.assign(retained_.begin(), retained_.end());
    bufferPos_ = 0;
    bufferEnd_ = buffer_.size();
    if (buffer_.size() < kReadChunk) buffer_.resize(kReadChunk);
    retaining_ = false;
    std::string().swap(retained_);
}

bool FileChannel::ConsumeBuffered() {
    return ContinueLine({buffer_.data(), bufferEnd_}, bufferPos_, line_);
}

std::uint16_t FileChannel::ReadLine(bool mayWait) {
    for (;;) {
        if (ConsumeBuffered()) return kStatusSuccess;
        const std::uint16_t status = FillBuffer(mayWait);
        if (status == kMustWait || status == kStatusInterrupted) return status;  // the line goes on later
        if (status != kStatusSuccess) {
            bufferPos_ = bufferEnd_ = 0;
            // A last line without a line feed is delivered; the end shows at the next request.
            return line_.empty() ? status : kStatusSuccess;
        }
    }
}

std::uint16_t FileChannel::ReadChunk(bool mayWait) {
    if (bufferPos_ >= bufferEnd_) {
        const std::uint16_t status = FillBuffer(mayWait);
        if (status != kStatusSuccess) {
            if (status != kMustWait && status != kStatusInterrupted) bufferPos_ = bufferEnd_ = 0;
            return status;
        }
    }
    line_.assign(buffer_.data() + bufferPos_, bufferEnd_ - bufferPos_);
    bufferPos_ = bufferEnd_;
    return kStatusSuccess;
}

std::uint16_t FileChannel::FillBuffer(bool mayWait) {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n > 0) {
            bufferPos_ = 0;
            bufferEnd_ = static_cast<std::size_t>(n);
            if (retaining_) {
                retained_.append(buffer_.data(), bufferEnd_);
                if (retained_.size() > kMaxRetained) {
                    retaining_ = false;
                    std::string().swap(retained_);
                }
            }
            return kStatusSuccess;
        }
        if (n == 0) return kStatusEndOfFile;
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return static_cast<std::uint16_t>(errno);
        // A pipe with nothing in it yet.
        if (!mayWait) return kMustWait;
        pollfd ready{fd_, POLLIN, 0};
        while (::poll(&ready, 1, kWaitSliceMs) == 0) {
            if (worker_.Interrupted()) return kStatusInterrupted;
        }
    }
}

WriteResult FileChannel::WriteBlock() {
    const off_t start = ::lseek(fd_, 0, SEEK_END);
    // A last line cut off (a killed run, a full disk) must not swallow the first new one.
    std::string_view lineEnd;
    if (canReadBack_ && start > 0) {
        char last = '\n';
        if (::pread(fd_, &last, 1, start - 1) == 1 && last != '\n') lineEnd = last == '\r' ? "\n" : "\r\n";
    }
    std::string joined;
    if (!lineEnd.empty()) joined.append(lineEnd).append(writeBuffer_);
    const std::string& bytes = lineEnd.empty() ? writeBuffer_ : joined;

    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (error != 0 && done > 0 && start >= 0) {
        // Keep the lines that made it whole and take back the broken one.
        const auto lastEnd = bytes.rfind('\n', done - 1);
        done = lastEnd == std::string::npos ? 0 : lastEnd + 1;
        if (::ftruncate(fd_, start + static_cast<off_t>(done)) != 0) done = 0;
    }
    return {static_cast<std::uint16_t>(error), done > lineEnd.size() ? done - lineEnd.size() : 0};
}

void FileChannel::Post(std::uint32_t count, std::uint16_t status) {
    poster_.Post(FileEvent{role_, status, count});
}

void FileChannel::CloseFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    bufferPos_ = bufferEnd_ = 0;
}

}  // namespace tessel
