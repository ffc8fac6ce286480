/*
 * Helpers that turn both the written reports and the exported files into plain fixes, so tests can
 * compare the two. ConvertedExamples copies the example folder into its own root and fills the
 * settings template with the copy's paths. It then runs `tessel convert` and keeps any failure for
 * tests to check. GoodFixesOf reads the resulting report rows. ReadExport opens an export through
 * GDAL with options per extension, and ExportedFixes and ExportedLines pick the points and lines
 * out of the layers it returns.
 */
#include "export_fixture.h"

#include <fstream>
#include <sstream>

#include "support/tessel_process.h"

namespace tessel::exports::test {
namespace {

using tessel::test::ReadFile;
using tessel::test::RunTessel;
using tessel::test::WriteFile;

// getline yields no field after a trailing separator, so one is added. For example, "a,b," gives
// "a", "b" and "". An empty line gives no fields at all.
std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, separator)) fields.push_back(field);
    if (!line.empty() && line.back() == separator) fields.emplace_back();
    return fields;
}

// "147.5217W" or "-147.5217" as signed degrees.
double Degrees(std::string text) {
    double sign = 1;
    // A trailing W or S negates the value. Any trailing letter is then dropped, and stod reads the
    // number along with any leading minus sign.
    if (!text.empty() && (text.back() == 'W' || text.back() == 'S')) sign = -1;
    if (!text.empty() && std::isalpha(static_cast<unsigned char>(text.back()))) text.pop_back();
    return sign * std::stod(text);
}

// "2025.06.30" and "19:01" as "2025-06-30T19:01:00Z".
std::string UtcText(std::string date, const std::string& time) {
    for (char& c : date) {
        if (c == '.') c = '-';
    }
    return date + "T" + time + ":00Z";
}

// "2025-06-30 19:01:00.000" (Movebank) or "2025/06/30 19:01:00+00" as "2025-06-30T19:01:00Z".
std::string Normalised(std::string time) {
    // Index 10 is the space between date and time. Keeping 19 characters drops fractional seconds
    // or an offset, so "2025/06/30 19:01:00+00" becomes "2025-06-30T19:01:00Z". Other text is
    // returned as it is.
    if (time.size() >= 19 && time[10] == ' ') {
        time = time.substr(0, 19);
        time[10] = 'T';
        for (char& c : time) {
            if (c == '/') c = '-';
        }
        return time + "Z";
    }
    return time;
}

// An absent field reads as empty text, so callers cannot tell it apart from an empty value.
std::string Field(const ReadFeature& feature, const std::string& name) {
    const auto it = feature.fields.find(name);
    return it == feature.fields.end() ? std::string() : it->second;
}

}  // namespace

std::filesystem::path ExamplesFolder() {
    // The examples folder sits beside the grandparent of the test data path.
    return std::filesystem::path(TESSEL_TEST_DATA).parent_path().parent_path() / "examples";
}

ConvertedExamples::ConvertedExamples() {
    std::filesystem::create_directory(Reports());
    // A copy of its own: a run locks its input files, and other tests convert the examples too.
    const auto examples = Root() / "examples";
    std::filesystem::copy(ExamplesFolder(), examples, std::filesystem::copy_options::recursive);
    std::string settings = ReadFile(examples / "Tessel.ini.in");
    // Every occurrence of each mark is replaced, searching again from the start after each
    // replacement.
    for (const auto& [mark, value] : {std::pair{std::string("@EXAMPLES@"), examples.string()},
                                      std::pair{std::string("@REPORTS@"), Reports().string()}}) {
        for (auto at = settings.find(mark); at != std::string::npos; at = settings.find(mark)) {
            settings.replace(at, mark.size(), value);
        }
    }
    WriteFile(Root() / "Tessel.ini", settings);
    const auto run = RunTessel({"convert", "--settings", (Root() / "Tessel.ini").string()});
    // Only a nonzero exit status is recorded. An empty convertError_ means the conversion
    // succeeded.
    if (run.status != 0) convertError_ = "tessel convert: " + std::to_string(run.status) + " " + run.err;
}

std::map<PlainFix, int> GoodFixesOf(const std::filesystem::path& reportFolder) {
    std::map<PlainFix, int> fixes;
    for (const auto& entry : std::filesystem::directory_iterator(reportFolder)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".csv" && extension != ".tsv") continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto f = Split(line, extension == ".csv" ? ',' : '\t');
            // Only rows with exactly nine fields count. Fix number 0 marks an error report, and
            // any status other than Good is dropped.
            if (f.size() != 9 || f[3] == "0" || f[4] != "Good") continue;
            ++fixes[{f[2], UtcText(f[5], f[6]), Degrees(f[7]), Degrees(f[8])}];
        }
    }
    return fixes;
}

// Takes points only. In layers with a "kind" field, only features of kind "fix" are kept. The PTT
// comes from the Movebank tag column, the "ptt" field, or the GPX extension field, in that order.
std::vector<PlainFix> ExportedFixes(const std::vector<ReadLayer>& layers) {
    std::vector<PlainFix> fixes;
    for (const ReadLayer& layer : layers) {
        for (const ReadFeature& f : layer.features) {
            if (f.geometryType != "POINT") continue;
            if (f.fields.count("kind") && Field(f, "kind") != "fix") continue;
            PlainFix fix;
            fix.ptt = f.fields.count("tag-local-identifier") ? Field(f, "tag-local-identifier") : Field(f, "ptt");
            if (fix.ptt.empty()) fix.ptt = Field(f, "ogr_ptt");  // GPX extensions
            // If a feature has both fields, "timestamp" wins because it is read last.
            for (const char* name : {"time", "timestamp"}) {
                if (f.fields.count(name)) fix.time = Normalised(Field(f, name));
            }
            // A point's single coordinate is its first part's first point, with x as the
            // longitude.
            fix.longitude = f.parts.at(0).at(0).x;
            fix.latitude = f.parts.at(0).at(0).y;
            fixes.push_back(fix);
        }
    }
    return fixes;
}

std::vector<ReadFeature> ExportedLines(const std::vector<ReadLayer>& layers) {
    std::vector<ReadFeature> lines;
    for (const ReadLayer& layer : layers) {
        for (const ReadFeature& f : layer.features) {
            if (f.geometryType == "LINESTRING" || f.geometryType == "MULTILINESTRING") lines.push_back(f);
        }
    }
    return lines;
}

std::vector<ReadLayer> ReadExport(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".csv") {
        // These are GDAL CSV open options. They take coordinates from the Movebank longitude and
        // latitude columns, drop those columns from the fields, and keep every value as text so
        // the comparisons stay textual.
        return ReadWithGdal(file, {"X_POSSIBLE_NAMES=location-long", "Y_POSSIBLE_NAMES=location-lat",
                                   "KEEP_GEOM_COLUMNS=NO", "AUTODETECT_TYPE=NO"});
    }
    // Exposes GPX extension elements as fields, which is where ExportedFixes finds "ogr_ptt".
    if (extension == ".gpx") return ReadWithGdal(file, {"USE_EXTENSIONS=YES"});
    return ReadWithGdal(file);
}

}  // namespace tessel::exports::test
