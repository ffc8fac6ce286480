/*
 * Groups sorted fixes into tracks and shapes their lines for the GIS writers. TracksOf cuts the
 * fixes into runs of consecutive fixes that share PTT and individual. LineParts splits a line
 * wherever a step crosses the antimeridian: one part ends at the 180-degree edge, and the next
 * starts on the opposite edge at the interpolated latitude.
 */
#include "core/export/tracks.h"

#include <cstdlib>

namespace tessel::exports {
namespace {

constexpr std::int32_t kHalfTurn = 1800000;  // 180 degrees in 0.0001-degree units

}  // namespace

std::vector<Track> TracksOf(std::span<const DistinctFix> fixes, const Deployments* deployments) {
    std::vector<Track> tracks;
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const DistinctFix& fix = fixes[i];
        const std::string* individual = deployments ? deployments->IndividualOf(fix.ptt, fix.time) : nullptr;
        // Individuals are compared by pointer, as the deployments give them; fixes for PTT 5, 5, 7
        // give tracks [0, 2) and [2, 3).
        if (tracks.empty() || tracks.back().ptt != fix.ptt || tracks.back().individual != individual) {
            tracks.push_back({fix.ptt, individual, i, i});
        }
        tracks.back().end = i + 1;
    }
    return tracks;
}

std::string TrackName(const Track& track) {
    std::string name = std::to_string(track.ptt);
    if (track.individual) name += " " + *track.individual;
    return name;
}

LonLat DegreesOf(Position position) {
    return {position.longitude / 10000.0, position.latitude / 10000.0};
}

bool CrossesAntimeridian(Position from, Position to) {
    // A step of more than 180 degrees of longitude is taken the shorter way round, across the
    // antimeridian.
    return std::abs(static_cast<std::int64_t>(to.longitude) - from.longitude) > kHalfTurn;
}

std::vector<std::vector<LonLat>> LineParts(std::span<const DistinctFix> fixes) {
    std::vector<std::vector<LonLat>> parts;
    if (fixes.empty()) return parts;
    parts.emplace_back();
    parts.back().push_back(DegreesOf(fixes.front().position));
    for (std::size_t i = 1; i < fixes.size(); ++i) {
        const Position a = fixes[i - 1].position;
        const Position b = fixes[i].position;
        if (CrossesAntimeridian(a, b)) {
            // Eastward when the step starts in the east: 180 E is reached first.
            const bool eastward = a.longitude > 0;
            // From 179 E to 179 W, toEdge and beyond are both 10000 and share is 0.5, so the
            // crossing latitude lies halfway between.
            const double toEdge = eastward ? kHalfTurn - a.longitude : a.longitude + kHalfTurn;
            const double beyond = eastward ? b.longitude + kHalfTurn : kHalfTurn - b.longitude;
            // The sum is zero only for a step from one 180-degree edge to the other, which then
            // crosses at a's latitude.
            const double share = toEdge + beyond > 0 ? toEdge / (toEdge + beyond) : 0.0;
            const double latitude = (a.latitude + share * (b.latitude - a.latitude)) / 10000.0;
            const double edge = eastward ? 180.0 : -180.0;
            // Skipped when a itself lies on the edge at that latitude.
            if (parts.back().back() != LonLat{edge, latitude}) parts.back().push_back({edge, latitude});
            parts.emplace_back();
            parts.back().push_back({-edge, latitude});
        }
        // A fix on the antimeridian itself is where its part already ends or begins.
        if (parts.back().back() != DegreesOf(b)) parts.back().push_back(DegreesOf(b));
    }
    return parts;
}

}  // namespace tessel::exports
