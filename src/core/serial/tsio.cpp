#include "core/serial/tsio.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>

#include "core/serial/tty_config.h"

namespace tessel {

namespace {

constexpr std::uint32_t kFallbackBaudRate = 1200;

}  // namespace

TSIO::TSIO(NotificationPoster& poster, std::uint16_t notifyId) : poster_(poster), notifyId_(notifyId) {}

TSIO::~TSIO() {
    SetDtr(false);
    SetRts(false);
    Close();
}

bool TSIO::Open(const std::string& portName, std::uint32_t baudRate) {
    Close();
    UniqueFd port(::open(portName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!port.Valid()) return false;
    // No sharing: the lock keeps out other programs that lock too, TIOCEXCL (where the device
    // is a tty) every other opener but root.
    if (::flock(port.Get(), LOCK_EX | LOCK_NB) != 0) return false;
    ::ioctl(port.Get(), TIOCEXCL);
    ::tcflush(port.Get(), TCIOFLUSH);
    port_ = std::move(port);

    configured_ = Configure(baudRate);
    if (configured_) {
        reader_ = std::make_unique<TSIORead>(port_.Get(), poster_, notifyId_);
        writer_ = std::make_unique<TSIOWrite>(port_.Get(), poster_, notifyId_);
        if (!reader_->Running() || !writer_->Running()) {
            reader_.reset();
            writer_.reset();
            configured_ = false;
        }
    }
    portName_ = portName;
    return configured_;
}

bool TSIO::Configure(std::uint32_t baudRate) {
    if (!IsSupportedBaudRate(baudRate)) {
        baudRate_ = kFallbackBaudRate;
        return false;
    }
    baudRate_ = baudRate;
    return ConfigureReceiverTty(port_.Get(), baudRate_);
}

void TSIO::Close() {
    if (reader_) reader_->Stop();
    if (writer_) writer_->Stop();
    reader_.reset();
    writer_.reset();
    // The exclusive flag outlives the fd on a tty that stays alive (a pseudo-terminal slave).
    if (port_.Valid()) ::ioctl(port_.Get(), TIOCNXCL);
    port_.Reset();
    configured_ = false;
    baudRate_ = 0;
    portName_.clear();
}

bool TSIO::SetDtr(bool on) {
    return SetModemLine(TIOCM_DTR, on);
}

bool TSIO::SetRts(bool on) {
    return SetModemLine(TIOCM_RTS, on);
}

bool TSIO::SetModemLine(int line, bool on) {
    if (!port_.Valid()) return false;
    return ::ioctl(port_.Get(), on ? TIOCMBIS : TIOCMBIC, &line) == 0;
}

bool TSIO::Arm() {
    return reader_ ? reader_->Arm() : false;
}

std::string TSIO::TakeLine() {
    return reader_ ? reader_->TakeLine() : std::string();
}

bool TSIO::HasLine() { return reader_ && reader_->HasLine(); }

std::uint32_t TSIO::LastErrors() const {
    return reader_ ? reader_->LastErrors() : 0;
}

}  // namespace tessel
