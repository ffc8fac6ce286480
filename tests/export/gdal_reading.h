#pragma once
// An exported file read back through GDAL, as a GIS client reads it: each layer's features with
// their geometry and their fields as text.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tessel::exports::test {

struct ReadPoint {
    double x = 0;
    double y = 0;
};

struct ReadFeature {
    std::string geometryType;                   // "POINT", "LINESTRING", "MULTILINESTRING", "" for none
    std::vector<std::vector<ReadPoint>> parts;  // a point is one part of one point
    std::map<std::string, std::string> fields;  // set fields only; date-times as "yyyy-mm-ddThh:mm:ssZ"
};

struct ReadLayer {
    std::string name;
    std::vector<ReadFeature> features;
};

// Empty when GDAL cannot open the file. `openOptions` go to GDALOpenEx (the CSV driver's
// X_POSSIBLE_NAMES and so on).
std::vector<ReadLayer> ReadWithGdal(const std::filesystem::path& file,
                                    const std::vector<std::string>& openOptions = {});

}  // namespace tessel::exports::test
