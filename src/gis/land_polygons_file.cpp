/*
 * Reads land polygons from a GeoJSON file into a LandMap. Only the first layer is read. Each
 * Polygon, and each part of a MultiPolygon, becomes a LandPolygon holding its outer ring first,
 * then its inner rings, plus the smallest and largest longitude of the outer ring. Problems are
 * returned in map.problem rather than thrown: a path that is not a regular file, a file GDAL
 * cannot open as GeoJSON, or one with no usable polygons.
 */
#include "gis/land_polygons_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "gis/gdal_support.h"

namespace tessel::tracks {
namespace {

std::vector<exports::LonLat> RingOf(const OGRLinearRing& ring) {
    std::vector<exports::LonLat> points;
    points.reserve(static_cast<std::size_t>(ring.getNumPoints()));
    for (int i = 0; i < ring.getNumPoints(); ++i) points.push_back({ring.getX(i), ring.getY(i)});
    return points;
}

void AddPolygon(const OGRPolygon& polygon, std::vector<LandPolygon>& into) {
    const OGRLinearRing* outer = polygon.getExteriorRing();
    // An outer ring of fewer than three points is skipped along with its inner rings.
    if (!outer || outer->getNumPoints() < 3) return;
    LandPolygon land;
    land.rings.push_back(RingOf(*outer));
    for (int i = 0; i < polygon.getNumInteriorRings(); ++i) land.rings.push_back(RingOf(*polygon.getInteriorRing(i)));
    // west and east are the smallest and largest longitudes of the outer ring only.
    const auto [west, east] =
        std::minmax_element(land.rings.front().begin(), land.rings.front().end(),
                            [](const auto& a, const auto& b) { return a.longitude < b.longitude; });
    land.west = west->longitude;
    land.east = east->longitude;
    into.push_back(std::move(land));
}

}  // namespace

LandMap LoadLandPolygons(const std::filesystem::path& file) {
    LandMap map;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        // When the path exists but is not a regular file, ec stays clear and ENOENT's message is
        // used.
        map.problem = file.string() + ": " + std::strerror(ec ? ec.value() : ENOENT);
        return map;
    }
    exports::GdalMessages messages;
    GDALAllRegister();
    // Restricting the drivers to GeoJSON makes any other format at the path fail to open.
    const char* const drivers[] = {"GeoJSON", nullptr};
    exports::DatasetHandle dataset(GDALDataset::FromHandle(
        GDALOpenEx(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr)));
    if (!dataset || dataset->GetLayerCount() < 1) {
        map.problem = file.string() + ": " + messages.Failure("not a GeoJSON file");
        return map;
    }
    OGRLayer* layer = dataset->GetLayer(0);
    layer->ResetReading();
    // The handle destroys each feature at the end of its iteration. The loop ends when
    // GetNextFeature returns null.
    while (exports::FeatureHandle feature{layer->GetNextFeature()}) {
        const OGRGeometry* geometry = feature->GetGeometryRef();
        if (!geometry) continue;
        // wkbFlatten drops Z and M variants, so 3D polygons are read too. Other geometry types are
        // ignored.
        const auto type = wkbFlatten(geometry->getGeometryType());
        if (type == wkbPolygon) {
            AddPolygon(*geometry->toPolygon(), map.polygons);
        } else if (type == wkbMultiPolygon) {
            for (const OGRPolygon* part : *geometry->toMultiPolygon()) AddPolygon(*part, map.polygons);
        }
    }
    if (map.polygons.empty()) map.problem = file.string() + ": no land polygons";
    return map;
}

}  // namespace tessel::tracks
