/*
 * Opens the settings file for a registry command and reports a read or write failure on stderr,
 * each line beginning with "tessel:".
 */
#include "settings_opening.h"

#include <cstdio>
#include <filesystem>

namespace tessel::cli {

std::optional<SettingsStore> OpenCommandSettings(const std::string& given) {
    // An empty --settings value means the default path.
    SettingsStore settings(given.empty() ? SettingsStore::DefaultPath() : std::filesystem::path(given));
    if (const auto problem = settings.ReadProblem()) {
        std::fprintf(stderr, "tessel: cannot read settings file %s: %s\n", settings.Path().c_str(), problem->c_str());
        return std::nullopt;
    }
    return settings;
}

void SayNotWritten(const SettingsStore& settings) {
    // Falls back to "unknown reason" when the store recorded no write problem.
    std::fprintf(stderr, "tessel: cannot write settings file %s: %s\n", settings.Path().c_str(),
                 settings.WriteProblem().value_or("unknown reason").c_str());
}

}  // namespace tessel::cli
