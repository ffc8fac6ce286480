/*
 * Maps export formats to their command-line names and to output file extensions by searching two
 * fixed tables in turn. Names match exactly, while extensions are compared after lowering.
 */
#include "core/export/export_format.h"

#include <array>
#include <utility>

#include "core/text/ascii_text.h"

namespace tessel::exports {
namespace {

constexpr std::array<std::pair<std::string_view, ExportFormat>, 5> kNames = {{
    {"movebank", ExportFormat::Movebank},
    {"geojson", ExportFormat::GeoJson},
    {"gpx", ExportFormat::Gpx},
    {"kml", ExportFormat::Kml},
    {"gpkg", ExportFormat::GeoPackage},
}};

constexpr std::array<std::pair<std::string_view, ExportFormat>, 6> kExtensions = {{
    {".csv", ExportFormat::Movebank},
    {".geojson", ExportFormat::GeoJson},
    {".json", ExportFormat::GeoJson},
    {".gpx", ExportFormat::Gpx},
    {".kml", ExportFormat::Kml},
    {".gpkg", ExportFormat::GeoPackage},
}};

}  // namespace

std::optional<ExportFormat> FormatNamed(std::string_view name) {
    for (const auto& [text, format] : kNames) {
        if (text == name) return format;
    }
    return std::nullopt;
}

// Gives an empty view for a format that has no entry in the name table.
std::string_view FormatName(ExportFormat format) {
    for (const auto& [text, f] : kNames) {
        if (f == format) return text;
    }
    return {};
}

// extension() keeps the leading dot, and a path without one yields an empty string that matches
// nothing. Both .geojson and .json give GeoJson.
std::optional<ExportFormat> FormatOfPath(const std::filesystem::path& path) {
    const std::string extension = LowerAscii(path.extension().string());
    for (const auto& [text, format] : kExtensions) {
        if (text == extension) return format;
    }
    return std::nullopt;
}

}  // namespace tessel::exports
