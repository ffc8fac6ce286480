#pragma once
// Line settings of a receiver port: raw 8N1, no flow control, receiver on, modem lines ignored,
// and the driver asked to mark line errors in the byte stream (see ErrorMarkDecoder).

#include <cstdint>

namespace tessel {

// The rates a receiver port accepts.
bool IsSupportedBaudRate(std::uint32_t baudRate);

// Applies the settings at any rate the driver can make, including those without a B constant
// (14400, 56000, 128000, 256000). False when the driver refuses them.
bool ConfigureReceiverTty(int fd, std::uint32_t baudRate);

}  // namespace tessel
