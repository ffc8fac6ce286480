#pragma once
// One receiver port (a tty device path such as /dev/ttyUSB0 or /dev/serial/by-id/...), opened
// for this program alone, set to raw 8N1 without flow control, with its receive thread (nothing
// is ever sent to a receiver). The owner's thread calls every operation; the thread only posts serial events
// (codes in serial_codes.h).

#include <cstdint>
#include <memory>
#include <string>

#include "core/events/event_poster.h"
#include "core/posix/unique_fd.h"
#include "core/serial/serial_receiver.h"

namespace tessel {

class SerialLink {
public:
    explicit SerialLink(EventPoster& poster);
    // Drops DTR and RTS, then closes.
    ~SerialLink();
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;

    // True when the port is open, configured and its threads run. A port that opened but could
    // not be configured (such as an unsupported rate, which stores 1200) stays open without
    // threads until Close; one that could not be opened (missing, or in use) stays closed.
    // `capture`, when given, takes every byte received (not owned; it must outlive the link's
    // Close).
    bool Open(const std::string& portName, std::uint32_t baudRate, ReceiveCapture* capture = nullptr);
    // Why the last Open failed, naming the port: "/dev/ttyUSB0: Permission denied (the device
    // belongs to group dialout: ...)", "/tmp/x: not a terminal device (a regular file)", "no port
    // chosen"; empty after an Open that succeeded.
    const std::string& OpenProblem() const { return openProblem_; }
    // Stops the threads and closes the port; harmless when closed.
    void Close();

    // Raise (true) or drop a modem line. False when closed or when the device has no such line
    // (a pseudo-terminal); neither is an error for the run.
    bool SetDtr(bool on);
    bool SetRts(bool on);

    // Of the receive thread; false / empty / 0 without one.
    bool Arm();
    std::string TakeLine();
    bool HasLine();
    std::uint32_t LastErrors() const;
    std::size_t BufferedChars();

    bool IsOpen() const { return port_.Valid(); }
    bool IsConfigured() const { return configured_; }
    const std::string& PortName() const { return portName_; }
    std::uint32_t BaudRate() const { return baudRate_; }

private:
    bool Configure(std::uint32_t baudRate);
    bool SetModemLine(int line, bool on);

    EventPoster& poster_;
    UniqueFd port_;
    std::string portName_;
    std::string openProblem_;
    std::uint32_t baudRate_ = 0;
    bool configured_ = false;
    std::unique_ptr<SerialReceiver> reader_;
};

}  // namespace tessel
