#pragma once
// Argos DS listings: the satellite system's text listing of received messages, grouped by PTT.
//
//   header (5- or 6-digit PTT ID from column 6):
//     nnnnn nnnnn zzn zn A            nnnnn nnnnnn zzn zn A
//   first data line of a transmission (78 columns): date, time, count, four values
//     col 0     6          17       26        36           49           62           75
//         "      2009-07-06 06:58:58  1         12           34          201          255"
//   decimal values end in columns 38, 51, 64, 77 ("zzn", right-aligned with spaces);
//   hexadecimal values are the last two of those columns ("xx").
//   continuation: 36 spaces, then four values in the same columns; a line of three ends the
//   transmission.
//
// The notation (decimal "A1", hexadecimal "A2") is settled during detection by the first data line
// holding a 3-digit value or a hex letter: a decimal line of values below 100 fits both layouts.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/formats/protocol.h"

namespace tessel {

class ProtocolDs : public Protocol {
public:
    // Values of `variant`.
    static constexpr std::uint16_t kUnknownVariant = 0;
    static constexpr std::uint16_t kDecimal = 1;
    static constexpr std::uint16_t kHexadecimal = 2;

    void Reset() override;
    bool IdentifyLine(std::string_view line) override;
    bool ParseLine(std::string_view line) override;
    std::string FormatName() const override;
    std::span<const std::uint8_t> TakeMessage() override;

    std::uint16_t Variant() const { return variant_; }

private:
    void StartTransmission(std::string_view line, bool decimal);
    void AppendValues(std::string_view line, bool decimal, unsigned count);

    std::uint16_t variant_ = kUnknownVariant;
    // Set by a header line; the lines after it belong to that PTT. Reset leaves it: it carries
    // over from one input file to the next.
    bool collecting_ = false;
};

}  // namespace tessel
