/*
 * Helpers shared by the GDAL writers. GdalMessages installs itself as GDAL's error handler for its
 * lifetime and keeps the first failure. ScopedConfigOption saves a thread-local option and
 * restores it when it goes out of scope. CreateDataset registers the drivers and creates a vector
 * dataset. The remaining functions turn fix data into OGR fields and geometry, and check a written
 * text file's ending.
 */
#include "gis/gdal_support.h"

#include <cpl_conv.h>
#include <cpl_error.h>

#include <algorithm>
#include <fstream>

#include "core/export/utc_time.h"

namespace tessel::exports {

GdalMessages::GdalMessages() {
    CPLPushErrorHandlerEx(&GdalMessages::Handle, this);
}

GdalMessages::~GdalMessages() {
    CPLPopErrorHandler();
}

void GdalMessages::Handle(CPLErr level, CPLErrorNum, const char* message) {
    // The handler finds its object through the user data given when it was pushed. Only the first
    // message at CE_Failure or worse is kept; warnings and later failures are dropped.
    auto* self = static_cast<GdalMessages*>(CPLGetErrorHandlerUserData());
    if (self && level >= CE_Failure && self->failure_.empty()) self->failure_ = message ? message : "GDAL failed";
}

ScopedConfigOption::ScopedConfigOption(const char* key, const char* value) : key_(key) {
    // The former value is copied into a string before the new one is set, so the destructor can
    // restore it. A key that had no value is cleared again with null.
    if (const char* former = CPLGetThreadLocalConfigOption(key, nullptr)) former_ = former;
    CPLSetThreadLocalConfigOption(key, value);
}

ScopedConfigOption::~ScopedConfigOption() {
    CPLSetThreadLocalConfigOption(key_.c_str(), former_ ? former_->c_str() : nullptr);
}

SpatialReferenceHandle Wgs84() {
    SpatialReferenceHandle srs(new OGRSpatialReference());
    srs->importFromEPSG(4326);
    // GDAL 3 follows the EPSG axis order (latitude first) unless told otherwise.
    srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return srs;
}

OptionList::OptionList(const std::vector<std::string>& options) : options_(options) {
    // The pointers point into the strings held in options_, so those must not change afterwards.
    // The trailing null ends the list for GDAL.
    for (auto& option : options_) pointers_.push_back(option.data());
    pointers_.push_back(nullptr);
}

CreatedDataset CreateDataset(const char* driverName, const std::filesystem::path& path,
                             const std::vector<std::string>& options, GdalMessages& messages) {
    GDALAllRegister();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driverName);
    if (!driver) return {nullptr, std::string("GDAL has no ") + driverName + " driver"};
    OptionList list(options);
    // Zero width, height and bands with GDT_Unknown create a vector-only dataset.
    DatasetHandle dataset(driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, list.Get()));
    if (!dataset) return {nullptr, messages.Failure("cannot create " + path.string())};
    return {std::move(dataset), {}};
}

std::optional<std::string> CheckEnding(const std::filesystem::path& file, std::string_view ending) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    // A file that cannot be opened counts as size 0, so the failed stream reports it as written
    // only in part. For example, a 1000-byte file is read from offset 936, its last 64 bytes.
    // Trailing newlines, carriage returns and spaces are stripped before comparing.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    constexpr std::streamoff kTail = 64;
    std::string tail(static_cast<std::size_t>(std::min(size, kTail)), '\0');
    in.seekg(size - static_cast<std::streamoff>(tail.size()));
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' ')) tail.pop_back();
    if (in && tail.ends_with(ending)) return std::nullopt;
    return "written only in part (is the disk full?)";
}

void SetTime(OGRFeature& feature, int field, std::int64_t seconds) {
    // Floor division puts times before the epoch in the previous day. For example, -1 s gives days
    // = -((1+86399)/86400) = -1 and inDay = 86399, which is 23:59:59.
    const std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const std::int64_t inDay = seconds - days * 86400;
    const CivilDate date = DateOfDays(days);
    // In OGR's time zone flag, 100 means UTC.
    constexpr int kUtc = 100;
    feature.SetField(field, date.year, static_cast<int>(date.month), static_cast<int>(date.day),
                     static_cast<int>(inDay / 3600), static_cast<int>(inDay % 3600 / 60),
                     static_cast<float>(inDay % 60), kUtc);
}

std::string_view StatusText(FixStatus status) {
    return status == FixStatus::Good ? "Good" : "Bad";
}

bool AddField(OGRLayer& layer, const char* name, OGRFieldType type) {
    OGRFieldDefn field(name, type);
    return layer.CreateField(&field) == OGRERR_NONE;
}

std::unique_ptr<OGRGeometry> TrackLine(std::span<const DistinctFix> fixes, bool multi) {
    std::vector<std::vector<LonLat>> parts = LineParts(fixes);
    // A part of fewer than two points cannot form a line and is dropped. When none remain, the
    // track has no line.
    std::erase_if(parts, [](const std::vector<LonLat>& part) { return part.size() < 2; });
    if (parts.empty()) return nullptr;
    auto lineOf = [](const std::vector<LonLat>& part) {
        auto line = std::make_unique<OGRLineString>();
        line->setNumPoints(static_cast<int>(part.size()), false);
        for (std::size_t i = 0; i < part.size(); ++i) {
            line->setPoint(static_cast<int>(i), part[i].longitude, part[i].latitude);
        }
        return line;
    };
    // A single part becomes a LineString unless multi asks for a MultiLineString every time.
    if (parts.size() == 1 && !multi) return lineOf(parts.front());
    auto lines = std::make_unique<OGRMultiLineString>();
    // addGeometryDirectly takes ownership of each released line.
    for (const auto& part : parts) lines->addGeometryDirectly(lineOf(part).release());
    return lines;
}

}  // namespace tessel::exports
