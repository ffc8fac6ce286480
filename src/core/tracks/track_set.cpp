/*
 * Keeps each PTT's fixes sorted by (time, longitude, latitude) and the tracks sorted by PTT, so a
 * fix that is already present is merged rather than stored twice. Add finds the track by binary
 * search, inserting a new track in PTT order when needed. It then places the fix by the same key.
 * The revision rises on every Add and Clear, including an Add that only merges. FixesBetween and
 * TimeSpanOf rely on this time-first order.
 */
#include "core/tracks/track_set.h"

#include <algorithm>
#include <tuple>

namespace tessel::tracks {
namespace {

// Two fixes are the same fix only when time, longitude and latitude are all equal; the order
// compares time first.
auto Key(const DistinctFix& fix) {
    return std::tuple(fix.time, fix.position.longitude, fix.position.latitude);
}

void Merge(DistinctFix& into, const DistinctFix& again) {
    into.seen += again.seen;
    // Once either copy is Good, the merged fix is Good.
    if (again.status == exports::FixStatus::Good) into.status = exports::FixStatus::Good;
    // The earliest real transmission time is kept; the no-transmission marker on either side never
    // replaces a real time.
    if (again.firstTransmission != exports::kNoTransmissionTime &&
        (into.firstTransmission == exports::kNoTransmissionTime || again.firstTransmission < into.firstTransmission)) {
        into.firstTransmission = again.firstTransmission;
    }
    into.lastTransmission = std::max(into.lastTransmission, again.lastTransmission);
}

}  // namespace

// Consecutive runs of equal PTT become one track each, so the input must already be grouped by PTT
// and sorted within each group. The revision starts at 1 so it differs from a default-constructed
// set.
TrackSet::TrackSet(std::vector<DistinctFix> sorted) : fixCount_(sorted.size()), revision_(1) {
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t end = i;
        while (end < sorted.size() && sorted[end].ptt == sorted[i].ptt) ++end;
        PttTrack track;
        track.ptt = sorted[i].ptt;
        track.fixes.assign(sorted.begin() + static_cast<std::ptrdiff_t>(i),
                           sorted.begin() + static_cast<std::ptrdiff_t>(end));
        tracks_.push_back(std::move(track));
        i = end;
    }
}

void TrackSet::Add(const DistinctFix& fix) {
    ++revision_;
    auto track = std::lower_bound(tracks_.begin(), tracks_.end(), fix.ptt,
                                  [](const PttTrack& t, std::uint32_t ptt) { return t.ptt < ptt; });
    if (track == tracks_.end() || track->ptt != fix.ptt) {
        track = tracks_.insert(track, PttTrack{fix.ptt, {}});
    }
    auto& fixes = track->fixes;
    // A run converts mostly newer fixes: the place is usually the end.
    auto at = fixes.end();
    // The binary search is skipped when the fix sorts after the last one. For example, with times
    // 100 and 200 present, a fix at 300 goes straight to the end, while a repeat of 200 is found
    // by lower_bound.
    if (!fixes.empty() && !(Key(fixes.back()) < Key(fix))) {
        at = std::lower_bound(fixes.begin(), fixes.end(), fix,
                              [](const DistinctFix& a, const DistinctFix& b) { return Key(a) < Key(b); });
    }
    // An equal key means the same fix, so it is merged and fixCount_ stays the same.
    if (at != fixes.end() && Key(*at) == Key(fix)) {
        Merge(*at, fix);
        return;
    }
    fixes.insert(at, fix);
    ++fixCount_;
}

void TrackSet::Clear() {
    tracks_.clear();
    fixCount_ = 0;
    ++revision_;
}

std::span<const DistinctFix> FixesBetween(const PttTrack& track, std::int64_t from, std::int64_t to) {
    const auto& fixes = track.fixes;
    const auto begin =
        std::partition_point(fixes.begin(), fixes.end(), [from](const DistinctFix& fix) { return fix.time < from; });
    const auto end = std::partition_point(begin, fixes.end(), [to](const DistinctFix& fix) { return fix.time <= to; });
    return {begin, end};
}

std::optional<TimeSpan> TimeSpanOf(const PttTrack& track) {
    if (track.fixes.empty()) return std::nullopt;
    // Because fixes are sorted by time first, the front and back give the span.
    return TimeSpan{track.fixes.front().time, track.fixes.back().time};
}

std::optional<TimeSpan> TimeSpanOf(const TrackSet& set) {
    std::optional<TimeSpan> span;
    for (const PttTrack& track : set.Tracks()) {
        const auto own = TimeSpanOf(track);
        if (!own) continue;
        if (!span) {
            span = own;
        } else {
            // The set's span is the earliest first and the latest last over its non-empty tracks;
            // with none, the result is empty.
            span->first = std::min(span->first, own->first);
            span->last = std::max(span->last, own->last);
        }
    }
    return span;
}

}  // namespace tessel::tracks
