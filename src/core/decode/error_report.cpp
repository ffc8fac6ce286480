/*
 * Wraps an 11-byte message as a possible transmitter error report. The constructor applies the
 * keystream for the given seed when the encryption type is 1 or 2. The accessors then read the two
 * code bytes and the big-endian report time from the resulting bytes.
 */
#include "core/decode/error_report.h"

#include "core/decode/fix_text.h"

namespace tessel {

ErrorReport::ErrorReport(std::span<const std::uint8_t> message, std::uint32_t txTime, std::uint16_t encryptionType,
                         std::uint16_t seed)
    : TransmissionMessage(message, txTime) {
    // Messages of any other length keep their bytes as received, and IsErrorReport is false for
    // them.
    if (length_ != 11) return;
    SetSeed(seed);
    // Any other encryption type leaves the bytes as received.
    if (encryptionType == 1 || encryptionType == 2) ApplyKeystream(MutableMessage());
}

bool ErrorReport::IsErrorReport() const {
    return length_ == 11 && message_[0] == 0xF0 && message_[1] == 0x00;
}

std::string ErrorReport::ErrorText() const {
    std::string out = "Err:";
    const auto append3 = [&out](unsigned v) {
        // v is one byte, at most 255, so three digits always suffice; 7 gives "007".
        out.push_back(static_cast<char>('0' + v / 100));
        out.push_back(static_cast<char>('0' + v / 10 % 10));
        out.push_back(static_cast<char>('0' + v % 10));
    };
    append3(message_[2]);
    out.push_back('-');
    append3(message_[3]);
    return out;
}

// For example, bytes 4..7 of 00 00 01 00 give 256.
std::uint32_t ErrorReport::ReportTime() const {
    return (std::uint32_t{message_[4]} << 24) | (std::uint32_t{message_[5]} << 16) | (std::uint32_t{message_[6]} << 8) |
           message_[7];
}

std::string ErrorReport::ErrorDateText() const {
    return DateTextOf(ReportTime());
}

std::string ErrorReport::ErrorTimeText() const {
    return ClockTextOf(ReportTime());
}

}  // namespace tessel
