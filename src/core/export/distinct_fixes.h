#pragma once
// Collects the fixes of report rows once each: a PTT repeats a message several times per pass
// and each message repeats older fixes, so one fix stands in many rows. A fix is the same when
// its PTT, time and position are; memory grows with the distinct fixes, not with the rows.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/export/distinct_fix.h"

namespace tessel::exports {

class DistinctFixes {
public:
    // A row with a fix time and a position.
    void Add(std::uint32_t ptt, std::int64_t fixTime, Position position, FixStatus status,
             std::optional<std::int64_t> transmissionTime);
    std::size_t Size() const { return fixes_.size(); }
    // By PTT, then fix time, then position; the collection is empty afterwards.
    std::vector<DistinctFix> TakeSorted();

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    void Grow();
    std::size_t SlotOf(std::uint32_t ptt, std::int64_t time, Position position) const;

    std::vector<DistinctFix> fixes_;
    std::vector<std::uint32_t> slots_;  // open addressing: indexes into fixes_, kEmpty when free
};

}  // namespace tessel::exports
