#pragma once
// The names of the export targets on the command line and the extensions of their files.

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/export/export_request.h"

namespace tessel::exports {

// "movebank", "geojson", "gpx", "kml", "gpkg".
std::optional<ExportFormat> FormatNamed(std::string_view name);
std::string_view FormatName(ExportFormat format);
// By the output's extension (case ignored): .csv, .geojson or .json, .gpx, .kml, .gpkg.
std::optional<ExportFormat> FormatOfPath(const std::filesystem::path& path);

}  // namespace tessel::exports
