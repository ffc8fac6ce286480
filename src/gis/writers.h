#pragma once
// The writers of the GIS targets, one file each; what they write is said in core/export/gis_writers.h.

#include "core/export/gis_writers.h"

namespace tessel::exports {

std::optional<std::string> WriteGeoJson(const std::filesystem::path& file, const TrackSet& set,
                                        WriteProgress& progress);
std::optional<std::string> WriteGpx(const std::filesystem::path& file, const TrackSet& set, WriteProgress& progress);
std::optional<std::string> WriteKml(const std::filesystem::path& file, const TrackSet& set, WriteProgress& progress);
std::optional<std::string> WriteGeoPackage(const std::filesystem::path& file, const TrackSet& set,
                                           WriteProgress& progress);

}  // namespace tessel::exports
