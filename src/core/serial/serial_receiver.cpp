/*
 * Runs the receive thread of a port. Loop waits in poll on the wake-up and the port, reads up to
 * 512 bytes at a time, and has the ErrorMarkDecoder split them into data bytes and error items.
 * Deliver then appends the data to receiveBuffer_ under mutex_. The owner's thread calls Arm,
 * HasLine, TakeLine and BufferedChars under the same mutex. Taken lines only move head_ forward,
 * and the front is erased in bulk. When the untaken text reaches kMaxBuffered, the thread leaves
 * the port out of poll until TakeLine brings it down to kResumeAt and wakes it.
 */
#include "core/serial/serial_receiver.h"

#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <span>

#include "core/serial/serial_codes.h"

namespace tessel {

namespace {

constexpr std::size_t kChunkSize = 512;
constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
// Reading starts again once the owner has taken half of a full buffer: not after every line.
constexpr std::size_t kResumeAt = SerialReceiver::kMaxBuffered / 2;
// Taken text is erased only once head_ has passed this many characters and half the buffer.
constexpr std::size_t kCompactAt = 64 * 1024;

}  // namespace

SerialReceiver::SerialReceiver(int port, EventPoster& poster, ReceiveCapture* capture)
    : IOThread(port, poster), capture_(capture) {
    // This reads the driver's counters once, so the first read reports only overruns that happen
    // after the port was opened.
    LostErrors();  // counters start from what the driver has counted so far
    Start([this] { Loop(); });
}

SerialReceiver::~SerialReceiver() {
    Stop();
}

bool SerialReceiver::Arm() {
    // When a line is already buffered, the event is posted at once and notifyState_ is not set
    // here. Otherwise the state is set, and a line that was dropped while idle is reported at this
    // arming.
    if (notifyState_.load() != kIdle) return false;
    std::unique_lock lock(mutex_);
    if (receiveBuffer_.find(kCarriageReturn, head_) != std::string::npos) {
        Post(kSerialLineBuffered, static_cast<std::uint32_t>(Buffered()));
    } else {
        notifyState_.store(kNotifyAtCarriageReturn);
        ReportDroppedLine(lock);
    }
    return true;
}

bool SerialReceiver::HasLine() {
    std::lock_guard lock(mutex_);
    return receiveBuffer_.find(kCarriageReturn, head_) != std::string::npos;
}

std::size_t SerialReceiver::BufferedChars() {
    std::lock_guard lock(mutex_);
    return Buffered();
}

std::string SerialReceiver::TakeLine() {
    std::lock_guard lock(mutex_);
    const std::size_t end = receiveBuffer_.find(kCarriageReturn, head_);
    if (end == std::string::npos) return {};
    std::string line = receiveBuffer_.substr(head_, end - head_);
    head_ = end + 1;
    // Taken lines leave the front in bulk: one erase per line would move the whole buffer.
    if (head_ == receiveBuffer_.size() || (head_ >= kCompactAt && head_ >= receiveBuffer_.size() / 2)) {
        receiveBuffer_.erase(0, head_);
        head_ = 0;
    }
    // paused_ is set only by the thread. Wake pulls it out of poll so that it reads the buffer
    // size again and takes the port back into poll.
    if (paused_ && Buffered() <= kResumeAt) {
        paused_ = false;
        Wake();
    }
    return line;
}

void SerialReceiver::Loop() {
    std::array<unsigned char, kChunkSize> chunk{};
    std::vector<ErrorMarkDecoder::Item> items;
    items.reserve(kChunkSize);
    bool watchPort = true;

    const auto deviceLost = [&] {
        watchPort = false;
        Post(kSerialDeviceLost, 0);
    };

    while (!Terminated()) {
        bool paused = false;
        {
            // Set under the lock that TakeLine holds when it looks: no wake-up is missed.
            std::lock_guard lock(mutex_);
            // Hysteresis: an unpaused thread pauses at 1048576 untaken characters; a paused one
            // stays paused while more than 524288 remain, which is the same bound TakeLine resumes
            // at.
            paused_ = paused = Buffered() >= (paused_ ? kResumeAt + 1 : kMaxBuffered);
        }
        const bool readPort = watchPort && !paused;
        // The wake-up comes first, and a count of 1 polls it alone while the port is paused or
        // lost.
        std::array<pollfd, 2> fds{{{wake_.Get(), POLLIN, 0}, {port_, POLLIN, 0}}};
        if (::poll(fds.data(), readPort ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            if (!watchPort) return;  // nothing left to wait for but the wake-up, and poll fails on it
            deviceLost();
            continue;
        }
        // A wake-up takes precedence over data: the loop goes round, so Terminated and the pause
        // are checked again before any read.
        if (fds[0].revents != 0) {
            DrainWake();
            continue;
        }
        if (!readPort || fds[1].revents == 0) continue;
        if ((fds[1].revents & POLLIN) == 0) {
            deviceLost();  // POLLHUP, POLLERR or POLLNVAL without data
            continue;
        }
        // Because the fd is non-blocking, EAGAIN or EINTR only send the loop back to poll.
        const ssize_t got = ::read(port_, chunk.data(), chunk.size());
        if (got > 0) {
            items.clear();
            decoder_.Feed(std::span(chunk.data(), static_cast<std::size_t>(got)), items);
            if (capture_ != nullptr) Capture(items);
            // The counters are read after each read, so overruns the driver counted meanwhile are
            // reported ahead of this chunk's data.
            Deliver(LostErrors(), items);
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            deviceLost();
        }
    }
}

// Error items carry no received byte and are skipped. captured_ is reused, so it keeps its
// capacity from one read to the next.
void SerialReceiver::Capture(const std::vector<ErrorMarkDecoder::Item>& items) {
    captured_.clear();
    for (const ErrorMarkDecoder::Item& item : items) {
        if (item.errors == 0) captured_.push_back(item.byte);
    }
    capture_->Take(captured_);
}

bool SerialReceiver::ReportDroppedLine(std::unique_lock<std::mutex>& lock) {
    // While the owner is idle, droppedUnreported_ stays set, so the next Arm reports the dropped
    // line; it is reported once only. Post runs with mutex_ released.
    if (!droppedUnreported_ || notifyState_.load() == kIdle) return false;
    droppedUnreported_ = false;
    lastErrors_.store(kLineErrorTooLong);
    lock.unlock();
    Post(kSerialLineError, 0);
    lock.lock();
    return true;
}

void SerialReceiver::Deliver(std::uint32_t lostErrors, const std::vector<ErrorMarkDecoder::Item>& items) {
    std::unique_lock lock(mutex_);
    // The partial line is lost (the complete ones before it stay); the error is reported only
    // to an armed owner, after the lock.
    const auto lineError = [&](std::uint32_t errors) {
        // Only the characters after the last carriage return are removed: a buffer holding
        // "AB\rCD" with partialLength_ 2 becomes "AB\r".
        receiveBuffer_.resize(receiveBuffer_.size() - partialLength_);
        partialLength_ = 0;
        if (notifyState_.load() == kIdle) return;
        lastErrors_.store(errors);
        lock.unlock();
        Post(kSerialLineError, 0);
        lock.lock();
    };

    // Error flags from a run of marks, and the overruns, are merged and reported as one line error
    // before the next data byte.
    std::uint32_t pending = lostErrors;
    for (const ErrorMarkDecoder::Item& item : items) {
        if (item.errors != 0) {
            pending |= item.errors;
            continue;
        }
        if (pending != 0) {
            lineError(pending);
            pending = 0;
        }
        const char byte = item.byte;
        // Line feeds are dropped everywhere, even inside a line that is being dropped, and they do
        // not count toward its length.
        if (byte == kLineFeed) continue;
        if (dropping_) {
            // The carriage return that ends a dropped line is itself discarded, so the next byte
            // starts a new line.
            if (byte == kCarriageReturn) dropping_ = false;
            continue;
        }
        // A line of exactly 4096 characters followed by its carriage return is kept; a 4097th
        // character other than a carriage return starts the drop.
        if (byte != kCarriageReturn && partialLength_ == kMaxLineLength) {
            // Too long for any receiver line: dropped to its end, and said once.
            receiveBuffer_.resize(receiveBuffer_.size() - partialLength_);
            partialLength_ = 0;
            dropping_ = true;
            droppedUnreported_ = true;
            ReportDroppedLine(lock);
            continue;
        }
        receiveBuffer_.push_back(byte);
        if (byte != kCarriageReturn) {
            ++partialLength_;
            continue;
        }
        partialLength_ = 0;
        if (notifyState_.load() == kNotifyAtCarriageReturn) {
            // The event carries the count of untaken characters, the partial line included.
            Post(kSerialLineBuffered, static_cast<std::uint32_t>(Buffered()));
        }
    }
    // Errors after the last data byte of a read are reported now rather than carried into the next
    // read.
    if (pending != 0) lineError(pending);
}

std::uint32_t SerialReceiver::LostErrors() {
    if (!countersAvailable_) return 0;
    serial_icounter_struct counters{};
    if (::ioctl(port_, TIOCGICOUNT, &counters) != 0) {
        countersAvailable_ = false;  // not every tty counts (a pseudo-terminal does not)
        return 0;
    }
    std::uint32_t errors = 0;
    // Any change in a counter since the last look sets the flag, whatever the number of characters
    // lost.
    if (static_cast<std::uint32_t>(counters.overrun) != overruns_) errors |= kLineErrorOverrun;
    if (static_cast<std::uint32_t>(counters.buf_overrun) != bufferOverruns_) errors |= kLineErrorRxOver;
    overruns_ = static_cast<std::uint32_t>(counters.overrun);
    bufferOverruns_ = static_cast<std::uint32_t>(counters.buf_overrun);
    return errors;
}

}  // namespace tessel
