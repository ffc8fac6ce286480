#pragma once
// What the export tests share: reports made by the real `tessel convert`, the fixes counted from
// them independently of the export module (plain splitting of the report lines), and the points
// of an exported file as GDAL reads them.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gdal_reading.h"
#include "support/temp_dir.h"

namespace tessel::exports::test {

// A fix as the tests compare them: PTT, UTC time "yyyy-mm-ddThh:mm:ssZ", signed degrees.
struct PlainFix {
    std::string ptt;
    std::string time;
    double longitude = 0;
    double latitude = 0;
    auto operator<=>(const PlainFix&) const = default;
};

// The example settings and input of `make demo`, converted into Root()/reports.
class ConvertedExamples {
public:
    ConvertedExamples();
    const std::filesystem::path& Root() const { return dir_.Path(); }
    std::filesystem::path Reports() const { return dir_ / "reports"; }
    const std::string& ConvertError() const { return convertError_; }

private:
    tessel::test::TempDir dir_;
    std::string convertError_;  // empty when `tessel convert` succeeded
};

// The folder of the example settings, parameter file and input.
std::filesystem::path ExamplesFolder();

// The distinct Good fixes of the report files in the folder, by plain splitting of their lines,
// with how many rows carried each.
std::map<PlainFix, int> GoodFixesOf(const std::filesystem::path& reportFolder);

// The fix points of an exported file, in file order: Movebank CSV rows, GeoJSON features of
// kind "fix", GPX track points, KML and GeoPackage points.
std::vector<PlainFix> ExportedFixes(const std::vector<ReadLayer>& layers);

// The track lines of an exported file: GeoJSON features of kind "track", KML lines, the
// GeoPackage "tracks" layer.
std::vector<ReadFeature> ExportedLines(const std::vector<ReadLayer>& layers);

// Reads the export back through GDAL with the open options the format needs.
std::vector<ReadLayer> ReadExport(const std::filesystem::path& file);

}  // namespace tessel::exports::test
