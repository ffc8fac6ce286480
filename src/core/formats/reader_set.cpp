/*
 * Holds one reader per input format and picks the current one. Identify offers each line first to
 * the Argos XML check over the lines gathered so far, then to the line readers in a fixed order,
 * and stops offering once one accepts. SelectLive instead forces a KORU reader for a live run.
 */
#include "core/formats/reader_set.h"

#include "core/formats/argos_xml_detection.h"

namespace tessel {
namespace {

// XML whose `program` start tag comes later than this is not taken for the service's.
constexpr std::size_t kMaxXmlProbe = 64 * 1024;

}  // namespace

ReaderSet::ReaderSet(const KoruShortIdLookup& registry, ProtocolLut::Clock clock)
    : koruB_(registry), koru400_(registry), lut_(registry, std::move(clock)) {}

void ReaderSet::ResetForNewFile() {
    current_ = nullptr;
    ds_.Reset();
    koruB_.Reset();
    koru400_.Reset();
    lut_.Reset();
    argosXml_.Reset();
    xmlProbe_.clear();
    formatDetected_ = false;
}

std::optional<std::string> ReaderSet::Identify(std::string_view line) {
    if (formatDetected_) return std::nullopt;
    std::optional<std::string> summary;
    // The probe stops growing once it reaches 64 KiB; after that only the line readers are tried.
    if (xmlProbe_.size() < kMaxXmlProbe) {
        xmlProbe_.append(line).push_back('\n');
        if (LooksLikeArgosXml(xmlProbe_)) {
            current_ = &argosXml_;
            formatDetected_ = true;
            // Swapping with an empty string releases the probe's memory, which clear need not do.
            std::string().swap(xmlProbe_);
            return std::string(ProtocolArgosXml::kSummaryLine);
        }
    }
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
    // A line no reader accepts leaves the format undetected, so the next line is offered too.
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
