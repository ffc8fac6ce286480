#pragma once
// The tracks of an export: the sorted fixes of one PTT, and with deployments of one animal on it,
// in time order; and their lines cut where they cross the antimeridian (RFC 7946, 3.1.9), so that
// no client draws a line around the whole globe. Pure functions.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/export/deployments.h"
#include "core/export/distinct_fix.h"

namespace tessel::exports {

struct Track {
    std::uint32_t ptt = 0;
    const std::string* individual = nullptr;  // the animal, when deployments name one
    std::size_t begin = 0;                    // the track's fixes: [begin, end) of the sorted fixes
    std::size_t end = 0;
};

// `deployments` may be null. A tag that moves from one animal to the next starts a new track.
std::vector<Track> TracksOf(std::span<const DistinctFix> fixes, const Deployments* deployments);

// "12345", or "12345 Caribou F12" when an animal carried it.
std::string TrackName(const Track& track);

struct LonLat {
    double longitude = 0;
    double latitude = 0;
    friend bool operator==(const LonLat&, const LonLat&) = default;
};

LonLat DegreesOf(Position position);

// A step of more than 180 degrees of longitude is taken the short way, across the antimeridian.
bool CrossesAntimeridian(Position from, Position to);

// The line through the fixes in parts, each ending at +-180 degrees where the next begins, with
// the latitude where the short way crosses it.
std::vector<std::vector<LonLat>> LineParts(std::span<const DistinctFix> fixes);

}  // namespace tessel::exports
