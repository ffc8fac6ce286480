#pragma once
// Codes of the serial events, and the line-error flags that
// LastErrors reports. The numbers are those of the Win32 status codes and CE_ flags they stand for.

#include <cstdint>

namespace tessel {

inline constexpr std::uint16_t kSerialLineBuffered = 0;       // a complete line is buffered; the event says how long
inline constexpr std::uint16_t kSerialLineError = 1117;       // see LastErrors
inline constexpr std::uint16_t kSerialReceiverSilent = 1460;  // posted by the owner's own timer
inline constexpr std::uint16_t kSerialDeviceLost = 1167;      // the receiver went away (adapter pulled)

inline constexpr std::uint32_t kLineErrorRxOver = 1;   // the input buffer overflowed
inline constexpr std::uint32_t kLineErrorOverrun = 2;  // the UART lost characters
inline constexpr std::uint32_t kLineErrorParity = 4;
inline constexpr std::uint32_t kLineErrorFrame = 8;
inline constexpr std::uint32_t kLineErrorBreak = 16;
// Not a driver error: a line longer than the receive buffer takes was dropped (no Win32 flag).
inline constexpr std::uint32_t kLineErrorTooLong = 0x10000;

}  // namespace tessel
