#include "core/formats/protocol.h"

namespace tessel {

void Protocol::Reset() {
    length_ = 0;
    valueIndex_ = 0;
    pendingLine_.clear();
}

bool Protocol::IdentifyLine(std::string_view) { return false; }

bool Protocol::ParseLine(std::string_view) { return false; }

std::string Protocol::FormatName() const { return {}; }

std::span<const std::uint8_t> Protocol::TakeMessage() { return {}; }

void Protocol::ParsePendingLine() {
    if (pendingLine_.empty()) return;
    const std::string line = std::move(pendingLine_);
    pendingLine_.clear();
    ParseLine(line);
}

}  // namespace tessel
