/*
 * Opens a file read-only as vector data through GDAL and copies every layer into plain structs:
 * each feature's geometry as lists of points and each set field as text, with date-times in one
 * fixed form. The dataset is closed by a unique_ptr deleter when the function returns. A file GDAL
 * cannot open gives an empty list rather than an error.
 */
#include "gdal_reading.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cstdio>
#include <memory>

namespace tessel::exports::test {
namespace {

// This deleter closes the dataset on every return path, the early empty return included.
struct DatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(GDALDataset::ToHandle(dataset)); }
};

std::vector<ReadPoint> PointsOf(const OGRSimpleCurve& curve) {
    std::vector<ReadPoint> points;
    for (int i = 0; i < curve.getNumPoints(); ++i) points.push_back({curve.getX(i), curve.getY(i)});
    return points;
}

void ReadGeometry(const OGRGeometry* geometry, ReadFeature& feature) {
    if (!geometry) return;
    feature.geometryType = geometry->getGeometryName();
    // wkbFlatten drops the Z and M flags, so 3D points and lines read like 2D ones. Other types,
    // such as polygons, keep their geometry name but get no parts.
    switch (wkbFlatten(geometry->getGeometryType())) {
        case wkbPoint: {
            const auto* point = geometry->toPoint();
            feature.parts.push_back({{point->getX(), point->getY()}});
            break;
        }
        case wkbLineString:
            feature.parts.push_back(PointsOf(*geometry->toLineString()));
            break;
        case wkbMultiLineString:
            for (const OGRLineString* line : *geometry->toMultiLineString()) feature.parts.push_back(PointsOf(*line));
            break;
        default:
            break;
    }
}

// Date-times are rebuilt from their parts so the text does not depend on the driver's own string
// form. Fractional seconds are cut off, so 12:00:59.9 reads 12:00:59.
std::string FieldText(OGRFeature& feature, int i) {
    if (feature.GetFieldDefnRef(i)->GetType() != OFTDateTime) return feature.GetFieldAsString(i);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, tz = 0;
    float second = 0;
    feature.GetFieldAsDateTime(i, &year, &month, &day, &hour, &minute, &second, &tz);
    char text[40];
    // 100 is UTC; 0 (unknown) and 1 (local) are kept visible.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%s", year, month, day, hour, minute,
                  static_cast<int>(second),
                  tz == 100 ? "Z"
                  : tz == 0 ? "?"
                            : "L");
    return text;
}

}  // namespace

std::vector<ReadLayer> ReadWithGdal(const std::filesystem::path& file, const std::vector<std::string>& openOptions) {
    GDALAllRegister();
    std::vector<std::string> options = openOptions;
    std::vector<char*> pointers;
    // GDALOpenEx takes a null-terminated array of char pointers, so these point into a local copy
    // of the options that outlives the call.
    for (auto& option : options) pointers.push_back(option.data());
    pointers.push_back(nullptr);
    std::unique_ptr<GDALDataset, DatasetCloser> dataset(GDALDataset::FromHandle(
        GDALOpenEx(file.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, pointers.data(), nullptr)));
    std::vector<ReadLayer> layers;
    if (!dataset) return layers;
    for (OGRLayer* layer : dataset->GetLayers()) {
        ReadLayer read;
        read.name = layer->GetName();
        for (auto& feature : *layer) {
            ReadFeature f;
            ReadGeometry(feature->GetGeometryRef(), f);
            for (int i = 0; i < feature->GetFieldCount(); ++i) {
                // Unset and null fields are left out, so fields.at on them throws in the tests.
                if (feature->IsFieldSetAndNotNull(i))
                    f.fields[feature->GetFieldDefnRef(i)->GetNameRef()] = FieldText(*feature, i);
            }
            read.features.push_back(std::move(f));
        }
        layers.push_back(std::move(read));
    }
    return layers;
}

}  // namespace tessel::exports::test
