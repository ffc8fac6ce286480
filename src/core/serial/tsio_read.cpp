/*
 * Runs a receive thread that cuts lines like SerialReceiver, but with no line-length limit and no
 * pause. Loop polls the wake-up and the port, decodes each read, and Deliver appends the data
 * bytes under mutex_. TakeLine erases each line it takes from the front of receiveBuffer_. A line
 * error clears the whole buffer. Events go through the NotificationPoster and notifyId handed to
 * IOThread.
 */
#include "core/serial/tsio_read.h"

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

}  // namespace

TSIORead::TSIORead(int port, NotificationPoster& poster, std::uint16_t notifyId) : IOThread(port, poster, notifyId) {
    // This reads the driver's counters once, so the first read reports only overruns that happen
    // after the port was opened.
    LostErrors();  // counters start from what the driver has counted so far
    Start([this] { Loop(); });
}

TSIORead::~TSIORead() {
    Stop();
}

bool TSIORead::Arm() {
    // When a carriage return is already buffered, the event is posted at once with the buffer's
    // full size; otherwise the state waits for the next carriage return that Deliver sees.
    if (notifyState_.load() != kIdle) return false;
    std::lock_guard lock(mutex_);
    if (receiveBuffer_.find(kCarriageReturn) != std::string::npos) {
        Post(kSerialLineBuffered, static_cast<std::uint32_t>(receiveBuffer_.size()));
    } else {
        notifyState_.store(kNotifyAtCarriageReturn);
    }
    return true;
}

bool TSIORead::HasLine() {
    std::lock_guard lock(mutex_);
    return receiveBuffer_.find('\r') != std::string::npos;
}

std::string TSIORead::TakeLine() {
    std::lock_guard lock(mutex_);
    const std::size_t end = receiveBuffer_.find(kCarriageReturn);
    if (end == std::string::npos) return {};
    std::string line = receiveBuffer_.substr(0, end);
    // Each take erases from the front, moving the rest of the buffer; "AB\rCD" gives "AB" and
    // leaves "CD".
    receiveBuffer_.erase(0, end + 1);
    return line;
}

void TSIORead::Loop() {
    std::array<unsigned char, kChunkSize> chunk{};
    std::vector<ErrorMarkDecoder::Item> items;
    items.reserve(kChunkSize);
    bool watchPort = true;

    const auto deviceLost = [&] {
        watchPort = false;
        Post(kSerialDeviceLost, 0);
    };

    while (!Terminated()) {
        // The wake-up comes first, and a count of 1 polls it alone once the port is lost.
        std::array<pollfd, 2> fds{{{wake_.Get(), POLLIN, 0}, {port_, POLLIN, 0}}};
        if (::poll(fds.data(), watchPort ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            if (!watchPort) return;  // nothing left to wait for but the wake-up, and poll fails on it
            deviceLost();
            continue;
        }
        // After a wake-up, the loop goes round so that Terminated is checked before any read.
        if (fds[0].revents != 0) {
            DrainWake();
            continue;
        }
        if (!watchPort || fds[1].revents == 0) continue;
        if ((fds[1].revents & POLLIN) == 0) {
            deviceLost();  // POLLHUP, POLLERR or POLLNVAL without data
            continue;
        }
        // Because the fd is non-blocking, EAGAIN or EINTR only send the loop back to poll; a read
        // of 0 bytes means the device hung up.
        const ssize_t got = ::read(port_, chunk.data(), chunk.size());
        if (got > 0) {
            items.clear();
            decoder_.Feed(std::span(chunk.data(), static_cast<std::size_t>(got)), items);
            // The counters are read after each read, so overruns the driver counted meanwhile are
            // reported ahead of this chunk's data.
            Deliver(LostErrors(), items);
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            deviceLost();
        }
    }
}

void TSIORead::Deliver(std::uint32_t lostErrors, const std::vector<ErrorMarkDecoder::Item>& items) {
    std::unique_lock lock(mutex_);
    // The partial line is lost; the error is reported only to an armed owner, after the lock.
    const auto lineError = [&](std::uint32_t errors) {
        // The whole buffer is cleared, complete lines included: "AB\rCD" becomes empty.
        receiveBuffer_.clear();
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
        // Line feeds are dropped. Carriage returns are kept in the buffer as the line ends that
        // TakeLine searches for.
        if (item.byte == kLineFeed) continue;
        receiveBuffer_.push_back(item.byte);
        if (item.byte == kCarriageReturn && notifyState_.load() == kNotifyAtCarriageReturn) {
            // The size posted counts every buffered character, the partial line included.
            Post(kSerialLineBuffered, static_cast<std::uint32_t>(receiveBuffer_.size()));
        }
    }
    // Errors after the last data byte of a read are reported now rather than carried into the next
    // read.
    if (pending != 0) lineError(pending);
}

std::uint32_t TSIORead::LostErrors() {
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
