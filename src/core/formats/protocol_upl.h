#pragma once
// KORU B uplink receiver: its files and its live serial output.
//
//   header (29 columns): month-day-year, time, two letters, receiver number
//     col 0        10        20 23
//         "07-06-09  06:58:58  PT 12345 "
//   rows of eight values (two spaces between the fourth and the fifth) or four values:
//         "045 210 003 017  100 200 255 000"
//         "011 022 033 044"
//
// A transmission is a header and the rows after it; it ends at the next header (or at the end of
// the input, or on the receiver time-out of a live run). A receiver number below 16384 may stand
// for a declared PTT of ID 32768 or more; its hex ID and the first message byte tell which, and
// that byte is then not part of the message.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/formats/protocol.h"

namespace tessel {

class KoruShortIdLookup;

class ProtocolUpl : public Protocol {
public:
    explicit ProtocolUpl(const KoruShortIdLookup& registry) : registry_(&registry) {}

    bool IdentifyLine(std::string_view line) override;
    bool ParseLine(std::string_view line) override;
    std::span<const std::uint8_t> TakeMessage() override;

    std::uint32_t HeaderNumber() const { return headerNumber_; }

private:
    void ParseHeader(std::string_view line);
    void ResolvePttId();

    bool skipFirstByte_ = false;
    const KoruShortIdLookup* registry_;
    // Rows before the first header get time unknown and number 0. Reset leaves the number: it
    // carries over from one input file to the next.
    std::uint32_t headerNumber_ = 0;
};

}  // namespace tessel
