#pragma once
// Natural Earth's land polygons read from their GeoJSON file with GDAL.

#include <filesystem>

#include "core/tracks/land_polygons.h"

namespace tessel::tracks {

LandMap LoadLandPolygons(const std::filesystem::path& file);

}  // namespace tessel::tracks
