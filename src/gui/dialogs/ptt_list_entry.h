#pragma once
// One PTT of the PTT properties dialog's working list: a copy of a registry record, or a new
// entry, written back to the registry only when the dialog is confirmed.

#include <cstdint>
#include <string>

namespace tessel::gui {

struct PttListEntry {
    std::string source;  // .ppf path, or "USER" for a manual entry
    std::int32_t pttId = 0;
    std::uint32_t hexId = 0;
    std::int32_t schedulerStartTime = -1;
    bool process = true;
    std::uint16_t encryptionType = 0;  // 0 None, 1 Type 1, 2 Type 2
    std::uint16_t seed = 0;
    std::uint8_t fixInterval = 0;
    std::uint8_t fixIntervalUnit = 0;  // 0 seconds, 1 minutes, 2 hours, 3 days
};

}  // namespace tessel::gui
