/*
 * Default hooks that complete nothing, and the shared steps readers use to hand bytes on and to
 * replay a kept line.
 */
#include "core/formats/protocol.h"

#include <algorithm>

namespace tessel {

void Protocol::Reset() {
    length_ = 0;
    valueIndex_ = 0;
    pendingLine_.clear();
}

bool Protocol::IdentifyLine(std::string_view) {
    return false;
}

bool Protocol::ParseLine(std::string_view) {
    return false;
}

std::string Protocol::FormatName() const {
    return {};
}

std::span<const std::uint8_t> Protocol::TakeMessage() {
    return {};
}

std::span<const std::uint8_t> Protocol::HandOn(std::size_t first, std::size_t count) {
    ClearValues();
    // First 30 with count 5 gives two bytes; a first of 32 or more gives none.
    if (first >= kMessageCapacity) return {};
    return std::span<const std::uint8_t>(message_).subspan(first, std::min(count, kMessageCapacity - first));
}

void Protocol::ParsePendingLine() {
    if (pendingLine_.empty()) return;
    // Swapped out so that a KeepPending during the replay cannot overwrite the line being parsed.
    pendingScratch_.swap(pendingLine_);
    pendingLine_.clear();
    ParseLine(pendingScratch_);
}

}  // namespace tessel
