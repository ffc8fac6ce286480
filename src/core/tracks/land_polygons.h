#pragma once
// The land of the map: Natural Earth's 1:110m land polygons (public domain). Each polygon keeps
// its outer ring and its holes, in degrees. Read by gis/land_polygons_file.h.

#include <filesystem>
#include <string>
#include <vector>

#include "core/export/tracks.h"

namespace tessel::tracks {

struct LandPolygon {
    std::vector<std::vector<exports::LonLat>> rings;  // the outer ring first, then the holes
    double west = 0;                                  // of the outer ring
    double east = 0;
};

struct LandMap {
    std::vector<LandPolygon> polygons;
    std::string problem;  // why the file gave no land: "x.geojson: No such file or directory"
};

}  // namespace tessel::tracks
