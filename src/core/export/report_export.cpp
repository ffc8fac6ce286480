/*
 * Runs one export from request to result. It checks the destination, loads the GIS module when the
 * format needs it, prepares the output file and loads deployments, then lists and collects the
 * report fixes, splits them into tracks and writes them. The checks come first, so a refused
 * request fails before any report is read. Every early return drops the prepared OutputFile, whose
 * destructor removes its private folder; only a successful Commit puts a file at the output path.
 * Movebank CSV needs no GIS module and is the only format allowed on standard output.
 */
#include "core/export/report_export.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/export/deployments.h"
#include "core/export/fix_collection.h"
#include "core/export/gis_module.h"
#include "core/export/gis_writers.h"
#include "core/export/movebank_csv.h"
#include "core/export/output_file.h"
#include "core/export/report_files.h"
#include "core/posix/regular_file_reader.h"

namespace tessel::exports {
namespace {

// 64 MiB; a larger deployments file is refused rather than read.
constexpr std::size_t kLargestDeployments = std::size_t{64} << 20;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A result carrying only a status and its reason, with default counts.
ExportResult Failure(ExportResult::Status status, std::string problem) {
    ExportResult result;
    result.status = status;
    result.problem = std::move(problem);
    return result;
}

struct DeploymentsLoad {
    std::optional<Deployments> deployments;
    std::string problem;
};

// A missing, refused or unparsable file each gives the path followed by the reason; the first two
// come from the reader, the last from the parser.
DeploymentsLoad LoadDeployments(const std::filesystem::path& path) {
    const RegularFileRead read = ReadRegularFile(path, kLargestDeployments, LimitRule::Refuse);
    if (read.outcome == RegularFileRead::Outcome::Missing) return {std::nullopt, path.string() + ": No such file"};
    if (read.outcome == RegularFileRead::Outcome::Refused) return {std::nullopt, path.string() + ": " + read.problem};
    Deployments::Read parsed = Deployments::Parse(read.bytes);
    if (!parsed.deployments) return {std::nullopt, path.string() + ": " + parsed.problem};
    return {std::move(parsed.deployments), {}};
}

std::optional<std::string> WriteMovebankFile(const std::filesystem::path& path, const TrackSet& set,
                                             WriteProgress& progress) {
    // Binary mode, so the CR LF line ends are written exactly as given.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return std::strerror(errno);
    // On a write failure the unique_ptr closes the file as it leaves scope.
    if (auto problem = WriteMovebankCsv(file.get(), set.fixes, set.tracks, set.withIndividuals, progress)) {
        return problem;
    }
    // A full disk may show only when the file is closed.
    if (std::fclose(file.release()) != 0) return std::strerror(errno);
    return std::nullopt;
}

GisWriter GisWriterOf(ExportFormat format, const GisWriters& writers) {
    switch (format) {
        case ExportFormat::GeoJson:
            return writers.geoJson;
        case ExportFormat::Gpx:
            return writers.gpx;
        case ExportFormat::Kml:
            return writers.kml;
        case ExportFormat::GeoPackage:
            return writers.geoPackage;
        // Movebank is written by this module, not by the GIS writers, so their table has no entry
        // for it.
        case ExportFormat::Movebank:
            break;
    }
    return nullptr;
}

std::optional<std::string> WriteTarget(ExportFormat format, const GisModule* gis, const std::filesystem::path& path,
                                       const TrackSet& set, WriteProgress& progress) {
    if (format == ExportFormat::Movebank) return WriteMovebankFile(path, set, progress);
    // A missing module and a null entry in its table both end in "unknown format".
    const GisWriter writer = gis && gis->Writers() ? GisWriterOf(format, *gis->Writers()) : nullptr;
    if (!writer) return "unknown format";
    return writer(path, set, progress);
}

}  // namespace

ExportResult ExportReports(const ExportRequest& request, const ProgressCallback& progress) {
    using Status = ExportResult::Status;
    const bool toStdout = request.output.empty();
    if (toStdout && request.format != ExportFormat::Movebank) {
        return Failure(Status::OutputFailed, "only Movebank CSV goes to the standard output; give an output file");
    }
    // A program installed without its GIS writers says so before anything else.
    std::optional<GisModule> gis;
    if (request.format != ExportFormat::Movebank) {
        // Only the GIS formats load the module; a Movebank export never loads GDAL.
        gis.emplace(GisModule::DefaultCandidates());
        if (!gis->Writers()) return Failure(Status::OutputFailed, gis->Problem());
    }
    // Before any reading: a refused output should not wait for the reports.
    std::optional<OutputFile> output;
    if (!toStdout) {
        OutputFile::Prepared prepared = OutputFile::Prepare(request.output, request.replace);
        if (!prepared.file)
            return Failure(prepared.exists ? Status::OutputExists : Status::OutputFailed, prepared.problem);
        output.emplace(std::move(*prepared.file));
    }

    std::optional<Deployments> deployments;
    if (!request.deployments.empty()) {
        DeploymentsLoad load = LoadDeployments(request.deployments);
        if (!load.deployments) return Failure(Status::InputFailed, load.problem);
        deployments = std::move(load.deployments);
    }

    const ReportFileList reports = ListReportFiles(request.reports);
    if (!reports.problem.empty()) return Failure(Status::InputFailed, reports.problem);
    // Collection gives its own status, counts and skipped lines, and these become the result
    // unchanged.
    CollectedFixes collected = CollectFixes(reports, request.selection, progress);

    ExportResult result;
    result.status = collected.status;
    result.problem = std::move(collected.problem);
    result.counts = collected.counts;
    result.skips = std::move(collected.skips);
    // Unless collection is Done, there are no fixes to write.
    if (result.status != Status::Done) return result;

    const std::vector<Track> tracks = TracksOf(collected.fixes, deployments ? &*deployments : nullptr);
    result.counts.tracks = tracks.size();
    result.counts.exported = collected.fixes.size();
    if (deployments) {
        for (const Track& track : tracks) {
            // Each track outside the deployments adds all of its fixes, end - begin.
            if (!track.individual) result.counts.outsideDeployments += track.end - track.begin;
        }
    }
    const TrackSet set{collected.fixes, tracks, deployments.has_value()};
    // Writing progress is counted in fixes: one step per fix written.
    WriteProgress writing(progress, collected.fixes.size());
    std::optional<std::string> problem;
    if (toStdout) {
        problem = WriteMovebankCsv(stdout, set.fixes, set.tracks, set.withIndividuals, writing);
    } else {
        problem = WriteTarget(request.format, gis ? &*gis : nullptr, output->WorkPath(), set, writing);
        // Commit runs only after a successful write; after a failed write the work file is removed
        // along with the folder.
        if (!problem) problem = output->Commit();
    }
    if (problem) {
        // The WriteProgress itself tells a requested stop apart from a failure, not the problem
        // text.
        result.status = writing.Stopped() ? Status::Stopped : Status::OutputFailed;
        result.problem =
            request.output.empty() ? "standard output: " + *problem : request.output.string() + ": " + *problem;
    }
    return result;
}

}  // namespace tessel::exports
