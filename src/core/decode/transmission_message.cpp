/*
 * Keeps at most the first 31 message bytes and the transmission time; longer input is cut short,
 * and both texts are made from the stored time.
 */
#include "core/decode/transmission_message.h"

#include <algorithm>

#include "core/decode/fix_text.h"

namespace tessel {

TransmissionMessage::TransmissionMessage(std::span<const std::uint8_t> message, std::uint32_t txTime)
    : length_(static_cast<std::uint16_t>(std::min(message.size(), kMaxLength))), txTime_(txTime) {
    std::copy_n(message.begin(), length_, message_.begin());
}

std::string TransmissionMessage::TxDateText() const {
    return DateTextOf(txTime_);
}

std::string TransmissionMessage::TxTimeText() const {
    return ClockTextOf(txTime_);
}

}  // namespace tessel
