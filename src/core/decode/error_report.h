#pragma once
// A message that carries no GPS fixes: a transmitter error report, or one that cannot be decoded.
//
//   byte  0    1    2     3     4..7              8..10
//         F0   00   code  code  time, big-endian  (unused)
//
// Error reports are enciphered with the plain seed, whatever the encryption type.

#include <cstdint>
#include <span>
#include <string>

#include "core/decode/transmission_message.h"

namespace tessel {

class ErrorReport : public TransmissionMessage {
public:
    ErrorReport(std::span<const std::uint8_t> message, std::uint32_t txTime, std::uint16_t encryptionType,
                std::uint16_t seed);

    bool IsErrorReport() const;
    // "Err:%.3u-%.3u" of bytes 2 and 3.
    std::string ErrorText() const;
    // The report's own time (bytes 4..7); "Error" when negative as signed.
    std::string ErrorDateText() const;
    std::string ErrorTimeText() const;

private:
    std::uint32_t ReportTime() const;
};

}  // namespace tessel
