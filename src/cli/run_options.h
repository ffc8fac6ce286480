#pragma once
// Options shared by `convert` and `listen`: they override the saved settings for one run and are
// never written to the settings file.

#include <CLI/CLI.hpp>
#include <string>

namespace tessel {
class SettingsStore;
}

namespace tessel::cli {

struct RunOptions {
    std::string settingsFile;
    std::string reportDir;
    bool csv = false;
    bool tsv = false;
    bool append = false;
    bool unique = false;
    std::string coordinates;

    void AddTo(CLI::App& command);
    // The overrides these options ask for.
    void Apply(SettingsStore& settings) const;
};

}  // namespace tessel::cli
