#pragma once
// The receive thread of a port: buffers the received characters as text lines ended by a
// carriage return (line feeds are dropped), posts one event per arming when a line is
// there, and reports line errors and the loss of the device.
//
// The thread sleeps in poll() on the port and its wake-up and reads whatever has arrived in
// one call. When the device goes away (hang-up, read error, end of file) it posts code 1167
// once, whether armed or not, and stops watching the port, so it never spins on a dead fd.
//
// The buffer is bounded. A line of more than kMaxLineLength characters is dropped up to its
// carriage return and reported once as a line error (kLineErrorTooLong), at once when armed,
// else at the next arming. Complete lines that the owner has not taken yet fill the buffer up to
// kMaxBuffered; the thread then stops reading until the owner takes some, so that the device
// (a pseudo-terminal, a driver's queue) holds the rest rather than this process.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/serial/error_mark_decoder.h"
#include "core/serial/io_thread.h"
#include "core/serial/receive_capture.h"

namespace tessel {

class SerialReceiver : public IOThread {
public:
    static constexpr std::size_t kMaxLineLength = 4096;
    static constexpr std::size_t kMaxBuffered = std::size_t{1} << 20;

    // `capture`, when given, takes every byte as it came, before any line is cut (not owned).
    SerialReceiver(int port, EventPoster& poster, ReceiveCapture* capture = nullptr);
    ~SerialReceiver();

    // Asks for one event (code 0) when a complete line is buffered; posts at once when
    // one already is. False when already armed.
    bool Arm();
    // The characters before the first carriage return, removed with it; empty (and the buffer
    // left alone) when no line is buffered.
    std::string TakeLine();
    // True when a complete line is buffered.
    bool HasLine();
    // The flags of the last reported line error.
    std::uint32_t LastErrors() const { return lastErrors_.load(); }
    // Characters in the buffer, complete lines and the partial one.
    std::size_t BufferedChars();

private:
    void Loop();
    // Hands one read's decoded items to the buffer; `lostErrors` (overruns) come first.
    void Deliver(std::uint32_t lostErrors, const std::vector<ErrorMarkDecoder::Item>& items);
    // The data bytes of one read, to the capture: line-error marks are not what the receiver sent.
    void Capture(const std::vector<ErrorMarkDecoder::Item>& items);
    // Overrun flags since the last look, from the driver's counters where it keeps them.
    std::uint32_t LostErrors();
    // Under the lock: reports a dropped line now when armed; true when it did.
    bool ReportDroppedLine(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    // Guarded: characters before head_ were taken already.
    std::size_t Buffered() const { return receiveBuffer_.size() - head_; }

    std::string receiveBuffer_;       // guarded by mutex_
    std::size_t head_ = 0;            // guarded
    std::size_t partialLength_ = 0;   // guarded: characters after the last carriage return
    bool dropping_ = false;           // guarded: inside a line that is being dropped
    bool droppedUnreported_ = false;  // guarded
    bool paused_ = false;             // guarded: the thread waits for room in the buffer
    std::atomic<std::uint32_t> lastErrors_{0};

    // Receive thread only.
    ErrorMarkDecoder decoder_;
    ReceiveCapture* capture_;
    std::string captured_;  // one read's data bytes, for the capture
    bool countersAvailable_ = true;
    std::uint32_t overruns_ = 0;
    std::uint32_t bufferOverruns_ = 0;
};

}  // namespace tessel
