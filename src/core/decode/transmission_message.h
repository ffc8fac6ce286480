#pragma once
// What every transmission record holds: the message bytes (deciphered in place), their length
// and the time the satellite system received the transmission.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/decode/pseudo_random.h"

namespace tessel {

class TransmissionMessage : public PseudoRandom {
public:
    static constexpr std::size_t kMaxLength = 31;

    // Keeps at most the first 31 bytes.
    TransmissionMessage(std::span<const std::uint8_t> message, std::uint32_t txTime);

    std::span<const std::uint8_t> Message() const { return {message_.data(), length_}; }
    std::uint16_t Length() const { return length_; }
    std::uint32_t TxTime() const { return txTime_; }

    // "Error" when the transmission time is unknown.
    std::string TxDateText() const;
    std::string TxTimeText() const;

protected:
    std::span<std::uint8_t> MutableMessage() { return {message_.data(), length_}; }

    std::array<std::uint8_t, kMaxLength> message_{};
    std::uint16_t length_ = 0;
    std::uint32_t txTime_ = 0;
};

}  // namespace tessel
