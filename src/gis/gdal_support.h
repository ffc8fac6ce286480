#pragma once
// What the GDAL writers share: owning handles, GDAL's messages kept for the caller instead of
// printed, configuration options set for one export only, WGS 84 in longitude-latitude order,
// and the fields of fixes and tracks.

#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/export/tracks.h"

namespace tessel::exports {

struct DatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(GDALDataset::ToHandle(dataset)); }
};
using DatasetHandle = std::unique_ptr<GDALDataset, DatasetCloser>;

struct FeatureDeleter {
    void operator()(OGRFeature* feature) const { OGRFeature::DestroyFeature(feature); }
};
using FeatureHandle = std::unique_ptr<OGRFeature, FeatureDeleter>;

struct SpatialReferenceReleaser {
    void operator()(OGRSpatialReference* srs) const { srs->Release(); }
};
using SpatialReferenceHandle = std::unique_ptr<OGRSpatialReference, SpatialReferenceReleaser>;

// GDAL's failures while this lives, kept; its warnings dropped. Only on the thread that made it.
class GdalMessages {
public:
    GdalMessages();
    ~GdalMessages();
    GdalMessages(const GdalMessages&) = delete;
    GdalMessages& operator=(const GdalMessages&) = delete;

    bool Failed() const { return !failure_.empty(); }
    // The first failure, or `otherwise` when there was none.
    std::string Failure(const std::string& otherwise) const { return failure_.empty() ? otherwise : failure_; }

private:
    static void Handle(CPLErr level, CPLErrorNum number, const char* message);
    std::string failure_;
};

// A GDAL configuration option for this thread while this lives; the former value comes back.
class ScopedConfigOption {
public:
    ScopedConfigOption(const char* key, const char* value);
    ~ScopedConfigOption();
    ScopedConfigOption(const ScopedConfigOption&) = delete;
    ScopedConfigOption& operator=(const ScopedConfigOption&) = delete;

private:
    std::string key_;
    std::optional<std::string> former_;
};

// EPSG:4326 with longitude first, as every export target stores it.
SpatialReferenceHandle Wgs84();

// A new dataset of the driver ("GPKG", "GeoJSON", ...) at the path; null with GDAL's reason.
struct CreatedDataset {
    DatasetHandle dataset;
    std::string problem;
};
CreatedDataset CreateDataset(const char* driverName, const std::filesystem::path& path,
                             const std::vector<std::string>& options, GdalMessages& messages);

// Null-terminated option lists for GDAL, owned.
class OptionList {
public:
    explicit OptionList(const std::vector<std::string>& options);
    char** Get() { return pointers_.data(); }

private:
    std::vector<std::string> options_;
    std::vector<char*> pointers_;
};

// GDAL's text drivers (GeoJSON, GPX, LIBKML) do not report a write that failed; the file then
// lacks its closing text. Empty when the file ends with `ending` (blanks after it aside), else
// the failure.
std::optional<std::string> CheckEnding(const std::filesystem::path& file, std::string_view ending);

// A UTC date-time field value.
void SetTime(OGRFeature& feature, int field, std::int64_t seconds);

std::string_view StatusText(FixStatus status);

// Adds a field; false when the driver refused it.
bool AddField(OGRLayer& layer, const char* name, OGRFieldType type);

// The track's line: a LineString, or a MultiLineString when it crosses the antimeridian (or
// always, `multi`). Null when the track has fewer than two distinct places.
std::unique_ptr<OGRGeometry> TrackLine(std::span<const DistinctFix> fixes, bool multi);

}  // namespace tessel::exports
