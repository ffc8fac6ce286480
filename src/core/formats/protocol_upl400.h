#pragma once
// KORU-400 uplink receiver: its files and its live serial output. One line per transmission,
// fields separated by commas (a run of commas counts as one separator):
//
//   yyyy,mm,dd,hh,mm,ss,PTTID,Ldd,v,v,v,...
//   "2009,07,06,06,58,58,123456,A12,045,210,003,017"
//   "2009,07,06,07,00,00,?012345,B3,045,100,200"
//
// PTTID has six digits, sometimes after a "?"; Ldd is a letter and one or two digits (not used);
// each value is three digits, and the values end at the first field that is not. As with the
// KORU B, an ID below 16384 may stand for a declared PTT of ID 32768 or more.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/formats/protocol.h"

namespace tessel {

class KoruShortIdLookup;

class ProtocolUpl400 : public Protocol {
public:
    explicit ProtocolUpl400(const KoruShortIdLookup& registry) : registry_(&registry) {}

    bool IdentifyLine(std::string_view line) override;
    bool ParseLine(std::string_view line) override;
    std::span<const std::uint8_t> TakeMessage() override;

private:
    bool skipFirstByte_ = false;
    const KoruShortIdLookup* registry_;
    std::uint16_t shortNumber_ = 0;
};

}  // namespace tessel
