#pragma once
// The targets written through GDAL/OGR (GeoJSON, GPX, KML, GeoPackage) live in a module of their
// own, loaded when an export asks for one of them: GDAL and the hundred libraries it needs would
// otherwise be loaded by every conversion, and take longer to start than a small delivery takes
// to convert. Each writer writes the whole file at the path (which must not exist) and gives
// empty on success, else why it failed ("stopped" when the progress said so).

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

using GisWriter = std::optional<std::string> (*)(const std::filesystem::path& file, const TrackSet& set,
                                                 WriteProgress& progress);

struct GisWriters {
    // RFC 7946: one feature collection of the fixes ("kind" "fix") and the tracks ("kind" "track").
    GisWriter geoJson = nullptr;
    // GPX 1.1: a <trk> per track, a <trkseg> per side of the antimeridian, the other attributes
    // as extensions.
    GisWriter gpx = nullptr;
    // KML: a folder per track with its line (a time span) and its time-stamped points.
    GisWriter kml = nullptr;
    // GeoPackage: a points layer "fixes" and a lines layer "tracks".
    GisWriter geoPackage = nullptr;
};

// The module's one exported symbol: a function taking nothing and giving its writers.
inline constexpr const char* kGisWritersSymbol = "tessel_gis_writers";
using GisWritersEntry = const GisWriters* (*)();

}  // namespace tessel::exports
