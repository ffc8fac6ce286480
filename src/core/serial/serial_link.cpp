/*
 * Opens one receiver port for exclusive use, applies the line settings and starts a SerialReceiver
 * on it, keeping a one-line reason whenever an Open fails. Open always calls Close first, so a
 * second Open releases the previous port and its thread. The line getters forward to the receiver
 * and answer false, empty or 0 when there is none. Close stops and destroys the receive thread
 * before the descriptor it polls is closed.
 */
#include "core/serial/serial_link.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/serial/port_problem.h"
#include "core/serial/tty_config.h"

namespace tessel {

namespace {

// The rate stored in baudRate_ when Open is asked for an unsupported one, so BaudRate() still
// reports a rate from the supported list.
constexpr std::uint32_t kFallbackBaudRate = 1200;

}  // namespace

SerialLink::SerialLink(EventPoster& poster) : poster_(poster) {}

// DTR and RTS are dropped while the fd is still open; once Close has run, SetModemLine only
// returns false and leaves the lines alone.
SerialLink::~SerialLink() {
    SetDtr(false);
    SetRts(false);
    Close();
}

bool SerialLink::Open(const std::string& portName, std::uint32_t baudRate, ReceiveCapture* capture) {
    Close();
    // Records why the open failed, prefixed with the port name unless that is empty, and gives
    // Open its false: "/dev/ttyUSB0" with "in use by another program" gives "/dev/ttyUSB0: in use
    // by another program".
    const auto refuse = [&](const std::string& why) {
        openProblem_ = portName.empty() ? why : portName + ": " + why;
        return false;
    };
    if (portName.empty()) return refuse("no port chosen");
    // Only a terminal device is a port: anything else is refused before it is opened.
    if (const auto problem = PortPathProblem(portName)) return refuse(*problem);
    // O_NOCTTY keeps the port from becoming this process's controlling terminal; O_NONBLOCK keeps
    // open from waiting on the modem lines and keeps reads from blocking, since the thread waits
    // in poll.
    UniqueFd port(::open(portName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!port.Valid()) {
        // EBUSY is what open gives when another opener already holds TIOCEXCL on the tty.
        if (errno == EBUSY) return refuse("in use by another program");
        return refuse(PortOpenProblem(portName, errno));
    }
    // The opened descriptor is checked as well as the path.
    if (::isatty(port.Get()) != 1) return refuse("not a terminal device");
    // No sharing: the lock keeps out other programs that lock too, TIOCEXCL (where the device
    // is a tty) every other opener but root.
    if (::flock(port.Get(), LOCK_EX | LOCK_NB) != 0) return refuse("in use by another program");
    ::ioctl(port.Get(), TIOCEXCL);
    ::tcflush(port.Get(), TCIOFLUSH);
    // Only here does the link take the fd: on every refusal above, UniqueFd closes it and the link
    // stays as Close left it.
    port_ = std::move(port);
    portName_ = portName;

    // When this fails, the port stays open with its name and the stored rate, but without a
    // receiver: IsOpen is true and IsConfigured false.
    configured_ = Configure(baudRate);
    if (configured_) {
        reader_ = std::make_unique<SerialReceiver>(port_.Get(), poster_, capture);
        // A receiver whose thread did not start is dropped, and the port stays open but counts as
        // unconfigured.
        if (!reader_->Running()) {
            reader_.reset();
            configured_ = false;
            openProblem_ = portName + ": the receive thread could not be started";
        }
    }
    return configured_;
}

bool SerialLink::Configure(std::uint32_t baudRate) {
    if (!IsSupportedBaudRate(baudRate)) {
        baudRate_ = kFallbackBaudRate;
        openProblem_ = portName_ + ": the rate " + std::to_string(baudRate) + " is not supported";
        return false;
    }
    baudRate_ = baudRate;
    if (ConfigureReceiverTty(port_.Get(), baudRate_)) return true;
    // ConfigureReceiverTty fails only when one of its ioctl calls fails, so errno still names the
    // reason here.
    openProblem_ = portName_ + ": the line settings were refused (" + std::strerror(errno) + ")";
    return false;
}

void SerialLink::Close() {
    // Clearing here is why a successful Open leaves OpenProblem empty: Open calls Close first and
    // sets the text only on a refusal.
    openProblem_.clear();
    if (reader_) reader_->Stop();
    reader_.reset();
    // The exclusive flag outlives the fd on a tty that stays alive (a pseudo-terminal slave).
    if (port_.Valid()) ::ioctl(port_.Get(), TIOCNXCL);
    port_.Reset();
    configured_ = false;
    baudRate_ = 0;
    portName_.clear();
}

bool SerialLink::SetDtr(bool on) {
    return SetModemLine(TIOCM_DTR, on);
}

bool SerialLink::SetRts(bool on) {
    return SetModemLine(TIOCM_RTS, on);
}

bool SerialLink::SetModemLine(int line, bool on) {
    if (!port_.Valid()) return false;
    // TIOCMBIS raises and TIOCMBIC drops only the lines set in the mask, so the other modem lines
    // keep their state.
    return ::ioctl(port_.Get(), on ? TIOCMBIS : TIOCMBIC, &line) == 0;
}

bool SerialLink::Arm() {
    return reader_ ? reader_->Arm() : false;
}

std::string SerialLink::TakeLine() {
    return reader_ ? reader_->TakeLine() : std::string();
}

bool SerialLink::HasLine() {
    return reader_ && reader_->HasLine();
}

std::size_t SerialLink::BufferedChars() {
    return reader_ ? reader_->BufferedChars() : 0;
}

std::uint32_t SerialLink::LastErrors() const {
    return reader_ ? reader_->LastErrors() : 0;
}

}  // namespace tessel
