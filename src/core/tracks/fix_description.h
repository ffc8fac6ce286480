#pragma once
// What hovering a fix on the map tells: its PTT, fix time (UTC), place and how many transmissions
// carried it. A pure function.

#include <string>

#include "core/export/distinct_fix.h"

namespace tessel::tracks {

// "PTT 12345\n2025-07-01 12:30:00 UTC\n12.3456°N 45.6789°W\nCarried by 3 transmissions"
std::string FixDescription(const exports::DistinctFix& fix);

// "2025-07-01 12:30:00 UTC"
std::string UtcTimeText(std::int64_t seconds);

}  // namespace tessel::tracks
