#pragma once
// One fix as exported: a PTT's fix, however many transmissions carried it.

#include <cstdint>
#include <limits>

#include "core/export/report_line.h"

namespace tessel::exports {

inline constexpr std::int64_t kNoTransmissionTime = std::numeric_limits<std::int64_t>::min();

struct DistinctFix {
    std::int64_t time = 0;  // UTC seconds
    // Of the transmissions that carried it with a known time; kNoTransmissionTime when none had one.
    std::int64_t firstTransmission = kNoTransmissionTime;
    std::int64_t lastTransmission = kNoTransmissionTime;
    std::uint32_t ptt = 0;
    Position position;
    std::uint32_t seen = 0;              // how many report rows carried it
    FixStatus status = FixStatus::Good;  // Good when any of them had a matching CRC
};

}  // namespace tessel::exports
