/*
 * Turns the shared run options into settings overrides: AddTo registers them on a subcommand, and
 * Apply later writes each one given as an override on the store, leaving the settings file
 * unchanged.
 */
#include "run_options.h"

#include "core/registry/settings_store.h"

namespace tessel::cli {

void RunOptions::AddTo(CLI::App& command) {
    command.add_option("--settings", settingsFile, "Settings file to use instead of the default Tessel.ini");
    command.add_option("--report-dir", reportDir, "Folder of the report files");
    auto* csvFlag = command.add_flag("--csv", csv, "Comma-separated report files (.csv)");
    // --csv and --tsv exclude each other, so Apply never sets both file types.
    command.add_flag("--tsv", tsv, "Tab-separated report files (.tsv)")->excludes(csvFlag);
    auto* appendFlag = command.add_flag("--append", append, "Append to each PTT's report file");
    // --unique and --append exclude each other for the same reason.
    command.add_flag("--unique", unique, "Write new report files named after the run's start time")
        ->excludes(appendFlag);
    command.add_option("--coordinates", coordinates, "Coordinate style of the reports")
        ->check(CLI::IsMember({"alphanumeric", "signed"}));
}

void RunOptions::Apply(SettingsStore& settings) const {
    if (!reportDir.empty()) settings.SetOverride("ReportProperties", "Folder", reportDir);
    if (csv) settings.SetOverride("ReportProperties", "FileType", "CSV");
    if (tsv) settings.SetOverride("ReportProperties", "FileType", "TSV");
    if (append) settings.SetOverride("ReportProperties", "FileGen", "Append");
    if (unique) settings.SetOverride("ReportProperties", "FileGen", "Unique");
    if (coordinates == "alphanumeric") settings.SetOverride("Options", "Coordinates", "Alphanumeric");
    if (coordinates == "signed") settings.SetOverride("Options", "Coordinates", "Signed");
}

}  // namespace tessel::cli
