/*
 * Defines the `export` subcommand. The constructor registers its options on the CLI11 app. Run,
 * called after parsing, copies them into an ExportRequest, settles the output format, calls
 * ExportReports, and reports skipped lines, a summary or the failure on stderr. A bad date or an
 * unusable format returns kExitUsage before any report is read; a failed export returns
 * kExitFailed.
 */
#include "export_command.h"

#include <cstdio>
#include <optional>

#include "core/export/export_format.h"
#include "core/export/report_export.h"
#include "core/export/utc_time.h"
#include "run_session.h"

namespace tessel::cli {
namespace {

using namespace tessel::exports;

// A count of 1 takes the singular and any other count the plural, for example "1 fix", "0 fixes",
// "3 fixes".
std::string Plural(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Only nonzero counts are printed, so a file with nothing skipped prints nothing.
void PrintSkips(const std::vector<FileSkips>& skips) {
    for (const FileSkips& s : skips) {
        const std::string file = s.file.string();
        if (s.notReportLines > 0) {
            std::fprintf(stderr, "%s skipped in %s: not a report line\n",
                         Plural(s.notReportLines, "line", "lines").c_str(), file.c_str());
        }
        if (s.withoutFixTime > 0) {
            std::fprintf(stderr, "%s skipped in %s: the fix date or time is not a date\n",
                         Plural(s.withoutFixTime, "row", "rows").c_str(), file.c_str());
        }
        if (s.withoutPosition > 0) {
            std::fprintf(stderr, "%s skipped in %s: no position\n", Plural(s.withoutPosition, "row", "rows").c_str(),
                         file.c_str());
        }
    }
}

// The minimum-seen and deployment lines appear only when they left something out.
void PrintSummary(const ExportCounts& c, const std::string& output, std::uint32_t minSeen) {
    std::fprintf(stderr, "%s of %s exported to %s (%s read from %s).\n", Plural(c.exported, "fix", "fixes").c_str(),
                 Plural(c.tracks, "track", "tracks").c_str(), output.c_str(), Plural(c.lines, "line", "lines").c_str(),
                 Plural(c.files, "report file", "report files").c_str());
    if (c.belowMinSeen > 0) {
        std::fprintf(stderr, "%s seen fewer than %u times left out.\n", Plural(c.belowMinSeen, "fix", "fixes").c_str(),
                     minSeen);
    }
    if (c.outsideDeployments > 0) {
        std::fprintf(stderr, "%s outside every deployment: no individual-local-identifier.\n",
                     Plural(c.outsideDeployments, "fix", "fixes").c_str());
    }
}

// Empty text means the bound was not given and is not an error. Unreadable text prints the reason,
// sets bad and returns empty, so Run can report both --from and --to before it gives up. endOfDay
// is true for --to, so a date alone there takes in that whole day.
std::optional<std::int64_t> TimeOption(const std::string& text, const char* option, bool endOfDay, bool& bad) {
    if (text.empty()) return std::nullopt;
    auto time = ParseTimeBound(text, endOfDay);
    if (!time) {
        std::fprintf(stderr, "tessel: %s %s: not a date (yyyy-mm-dd, with HH:MM[:SS] or not)\n", option, text.c_str());
        bad = true;
    }
    return time;
}

}  // namespace

ExportCommand::ExportCommand(CLI::App& app) {
    // IsMember limits --format to the five names before Run sees it.
    command_ = app.add_subcommand("export", "Export report files to Movebank CSV, GeoJSON, GPX, KML or GeoPackage");
    command_->add_option("--format", format_, "Output format; by default the output's extension tells it")
        ->check(CLI::IsMember({"movebank", "geojson", "gpx", "kml", "gpkg"}));
    command_->add_option("-o,--output", output_, "Output file; without it, Movebank CSV to the standard output");
    command_->add_flag("--force", force_, "Replace an existing output file");
    command_->add_flag("--all", all_, "Every fix with a position, not only Good ones");
    command_->add_option("--min-seen", minSeen_, "Leave out fixes that fewer transmissions carried")
        ->check(CLI::PositiveNumber);
    command_->add_option("--from", from_, "First fix time to export (UTC): yyyy-mm-dd[ HH:MM[:SS]]");
    command_->add_option("--to", to_, "Last fix time to export (UTC); a date alone includes that day");
    // One ID each time, so that a report folder after it is not read as an ID.
    command_->add_option("--ptt", ptts_, "Export only this PTT (repeatable)")->allow_extra_args(false);
    command_->add_option("--deployments", deployments_,
                         "Movebank reference data CSV: tag-local-identifier, individual-local-identifier, "
                         "deploy-on-date, deploy-off-date");
    command_->add_option("REPORT", reports_, "Report files, or folders of them")->required();
}

// Each field of the request comes straight from an option; the two time bounds are parsed first,
// and either one failing ends the run.
int ExportCommand::Run() const {
    ExportRequest request;
    for (const auto& report : reports_) request.reports.emplace_back(report);
    request.output = output_;
    request.replace = force_;
    request.deployments = deployments_;
    request.selection.allStatuses = all_;
    request.selection.minSeen = minSeen_;
    request.selection.ptts = ptts_;
    bool bad = false;
    request.selection.from = TimeOption(from_, "--from", false, bad);
    request.selection.to = TimeOption(to_, "--to", true, bad);
    if (bad) return kExitUsage;

    // An explicit --format wins over the output's extension. With neither given, request.format
    // keeps ExportRequest's default, and the check below lets that through only when it is
    // Movebank.
    if (!format_.empty()) {
        request.format = *FormatNamed(format_);
    } else if (!output_.empty()) {
        const auto format = FormatOfPath(output_);
        if (!format) {
            std::fprintf(stderr, "tessel: cannot tell the format of %s by its extension; give --format\n",
                         output_.c_str());
            return kExitUsage;
        }
        request.format = *format;
    }
    // Without -o the output is the standard output, which takes only Movebank CSV. For example,
    // `--format gpx` with no -o is refused.
    if (output_.empty() && request.format != ExportFormat::Movebank) {
        std::fprintf(stderr, "tessel: --format %s needs an output file (-o FILE)\n", format_.c_str());
        return kExitUsage;
    }

    const ExportResult result = ExportReports(request);
    // Skipped lines are reported whatever the outcome, before the summary or the error.
    PrintSkips(result.skips);
    switch (result.status) {
        case ExportResult::Status::Done:
            PrintSummary(result.counts, output_.empty() ? "the standard output" : output_, minSeen_);
            return kExitSuccess;
        case ExportResult::Status::OutputExists:
            std::fprintf(stderr, "tessel: %s; --force replaces it\n", result.problem.c_str());
            return kExitFailed;
        case ExportResult::Status::InputFailed:
            std::fprintf(stderr, "tessel: cannot read %s\n", result.problem.c_str());
            return kExitFailed;
        // A stopped export is reported the same way as a write failure.
        case ExportResult::Status::OutputFailed:
        case ExportResult::Status::Stopped:
            std::fprintf(stderr, "tessel: cannot write %s\n", result.problem.c_str());
            return kExitFailed;
    }
    // Reached only for a status that none of the cases above handle.
    return kExitFailed;
}

}  // namespace tessel::cli
