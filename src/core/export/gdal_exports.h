#pragma once
// The targets written through GDAL/OGR. Each writes the whole file at the path (which must not
// exist) and gives empty on success, else why it failed ("stopped" when the progress said so).

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "core/export/export_progress.h"
#include "core/export/tracks.h"

namespace tessel::exports {

struct TrackSet {
    std::span<const DistinctFix> fixes;  // sorted
    std::span<const Track> tracks;       // covering the fixes in order
    bool withIndividuals = false;
};

// RFC 7946: one feature collection of the fixes ("kind" "fix") and the tracks ("kind" "track").
std::optional<std::string> WriteGeoJson(const std::filesystem::path& file, const TrackSet& set,
                                        WriteProgress& progress);
// GPX 1.1: a <trk> per track, a <trkseg> per side of the antimeridian, the other attributes
// as extensions.
std::optional<std::string> WriteGpx(const std::filesystem::path& file, const TrackSet& set, WriteProgress& progress);
// KML: a folder per track with its line (a time span) and its time-stamped points.
std::optional<std::string> WriteKml(const std::filesystem::path& file, const TrackSet& set, WriteProgress& progress);
// GeoPackage: a points layer "fixes" and a lines layer "tracks".
std::optional<std::string> WriteGeoPackage(const std::filesystem::path& file, const TrackSet& set,
                                           WriteProgress& progress);

}  // namespace tessel::exports
