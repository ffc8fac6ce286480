#pragma once
// What an export is asked to do and what it reports back, as plain values, so that the command
// line and the desktop program drive the same export.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessel::exports {

enum class ExportFormat { Movebank, GeoJson, Gpx, Kml, GeoPackage };

// Which fixes go out.
struct FixSelection {
    bool allStatuses = false;  // else Good fixes only
    std::uint32_t minSeen = 1;
    std::optional<std::int64_t> from;  // UTC seconds, both ends included
    std::optional<std::int64_t> to;
    std::vector<std::uint32_t> ptts;  // empty: every PTT
};

struct ExportRequest {
    std::vector<std::filesystem::path> reports;  // report files, or folders of them
    ExportFormat format = ExportFormat::Movebank;
    std::filesystem::path output;  // empty: standard output (Movebank CSV only)
    bool replace = false;          // an existing output is replaced only when set
    FixSelection selection;
    std::filesystem::path deployments;  // empty: no animals named
};

struct ExportProgress {
    enum class Phase { Reading, Writing } phase = Phase::Reading;
    std::uint64_t done = 0;  // bytes read, or fixes written
    std::uint64_t total = 0;
};
// Called now and then; returning false stops the export (nothing is left at the output).
using ProgressCallback = std::function<bool(const ExportProgress&)>;

// The rows of one report file that have no place in the export.
struct FileSkips {
    std::filesystem::path file;
    std::uint64_t notReportLines = 0;   // not a report line at all
    std::uint64_t withoutFixTime = 0;   // fix date or time "Error" or empty
    std::uint64_t withoutPosition = 0;  // a coordinate "Error" or empty
};

struct ExportCounts {
    std::uint64_t files = 0;
    std::uint64_t lines = 0;
    std::uint64_t messages = 0;        // error reports and invalid messages: no fix
    std::uint64_t rowsUnselected = 0;  // another PTT, status or time
    std::uint64_t distinctFixes = 0;
    std::uint64_t belowMinSeen = 0;  // distinct fixes dropped by minSeen
    std::uint64_t outsideDeployments = 0;
    std::uint64_t exported = 0;
    std::uint64_t tracks = 0;
};

struct ExportResult {
    enum class Status {
        Done,
        InputFailed,   // a report or the deployments could not be read
        OutputExists,  // the output exists and replace is not set
        OutputFailed,  // the output could not be written
        Stopped,       // the progress callback asked to stop
    } status = Status::Done;
    std::string problem;  // why, for anything but Done
    ExportCounts counts;
    std::vector<FileSkips> skips;  // files with rows skipped, in reading order
};

}  // namespace tessel::exports
