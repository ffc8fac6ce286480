#pragma once
// The fixes the map shows: per PTT, in time order, each distinct fix once. Filled at once from
// the collected fixes of report files, or fix by fix as a run converts them (a fix seen again
// counts once more).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/export/distinct_fix.h"

namespace tessel::tracks {

using exports::DistinctFix;

struct PttTrack {
    std::uint32_t ptt = 0;
    std::vector<DistinctFix> fixes;  // by fix time, then position
};

struct TimeSpan {
    std::int64_t first = 0;  // UTC seconds
    std::int64_t last = 0;
};

class TrackSet {
public:
    TrackSet() = default;
    // Fixes sorted by PTT, then fix time and position, as the export collects them.
    explicit TrackSet(std::vector<DistinctFix> sorted);

    // A fix seen again adds its count and transmissions to the one there.
    void Add(const DistinctFix& fix);
    void Clear();

    const std::vector<PttTrack>& Tracks() const { return tracks_; }  // by PTT
    std::size_t FixCount() const { return fixCount_; }
    bool Empty() const { return fixCount_ == 0; }
    // Changes with every change of the fixes.
    std::uint64_t Revision() const { return revision_; }

private:
    std::vector<PttTrack> tracks_;
    std::size_t fixCount_ = 0;
    std::uint64_t revision_ = 0;
};

// The fixes of the track whose time lies within [from, to] (both ends included).
std::span<const DistinctFix> FixesBetween(const PttTrack& track, std::int64_t from, std::int64_t to);
std::optional<TimeSpan> TimeSpanOf(const PttTrack& track);
std::optional<TimeSpan> TimeSpanOf(const TrackSet& set);

}  // namespace tessel::tracks
