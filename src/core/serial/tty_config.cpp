// termios2 lets a tty run at rates without a B constant (BOTHER); its header clashes with
// <termios.h>, so this file talks to the driver with ioctl alone.
#include "core/serial/tty_config.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <array>

namespace tessel {

namespace {

// The B constant of a rate, or BOTHER for one that only an exact speed can express.
tcflag_t BaudBits(std::uint32_t baudRate) {
    struct Rate {
        std::uint32_t rate;
        tcflag_t bits;
    };
    static constexpr std::array<Rate, 11> kClassic = {{{110, B110},
                                                       {300, B300},
                                                       {600, B600},
                                                       {1200, B1200},
                                                       {2400, B2400},
                                                       {4800, B4800},
                                                       {9600, B9600},
                                                       {19200, B19200},
                                                       {38400, B38400},
                                                       {57600, B57600},
                                                       {115200, B115200}}};
    for (const Rate& r : kClassic) {
        if (r.rate == baudRate) return r.bits;
    }
    return BOTHER;
}

}  // namespace

bool IsSupportedBaudRate(std::uint32_t baudRate) {
    static constexpr std::array<std::uint32_t, 15> kRates = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                                             19200, 38400, 56000, 57600, 115200, 128000, 256000};
    return std::find(kRates.begin(), kRates.end(), baudRate) != kRates.end();
}

bool ConfigureReceiverTty(int fd, std::uint32_t baudRate) {
    termios2 tio{};
    if (::ioctl(fd, TCGETS2, &tio) != 0) return false;

    // Marks (PARMRK with INPCK) are how line errors reach us; IGNBRK/BRKINT/IGNPAR would hide
    // them, ISTRIP would make a real 0xFF ambiguous.
    tio.c_iflag &= ~(IGNBRK | BRKINT | IGNPAR | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | IUCLC);
    tio.c_iflag |= INPCK | PARMRK;
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    // No input rate of its own (CIBAUD 0): input runs at the output rate.
    tio.c_cflag |= CS8 | CREAD | CLOCAL | HUPCL | BaudBits(baudRate);
    tio.c_ispeed = baudRate;
    tio.c_ospeed = baudRate;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    return ::ioctl(fd, TCSETS2, &tio) == 0;
}

}  // namespace tessel
