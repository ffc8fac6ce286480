#include "core/formats/reader_set.h"

namespace tessel {

ReaderSet::ReaderSet(const KoruShortIdLookup& registry, ProtocolLut::Clock clock)
    : koruB_(registry), koru400_(registry), lut_(registry, std::move(clock)) {}

void ReaderSet::ResetForNewFile() {
    current_ = nullptr;
    ds_.Reset();
    koruB_.Reset();
    koru400_.Reset();
    lut_.Reset();
    formatDetected_ = false;
}

std::optional<std::string> ReaderSet::Identify(std::string_view line) {
    if (formatDetected_) return std::nullopt;
    std::optional<std::string> summary;
    if (ds_.IdentifyLine(line)) {
        current_ = &ds_;
        summary = "Argos DS protocol, " + ds_.FormatName() + " format detected.";
    } else if (koruB_.IdentifyLine(line)) {
        current_ = &koruB_;
        summary = "Kelvane KORU B Uplink Receiver format detected.";
    } else if (koru400_.IdentifyLine(line)) {
        current_ = &koru400_;
        summary = "Kelvane KORU-400 Uplink Receiver format detected.";
    } else if (lut_.IdentifyLine(line)) {
        current_ = &lut_;
        summary = "Kelvane Local User Terminal format detected.";
    }
    formatDetected_ = current_ != nullptr;
    return summary;
}

Protocol& ReaderSet::SelectLive(LiveReceiver receiver) {
    Protocol& reader = receiver == LiveReceiver::KoruB ? static_cast<Protocol&>(koruB_) : koru400_;
    reader.Reset();
    current_ = &reader;
    formatDetected_ = true;
    return reader;
}

}  // namespace tessel
