#pragma once
// `tessel watch`: converts each file that arrives in the folders, one engine run per batch of
// files that arrived together, until SIGINT or SIGTERM (the file in hand is finished); SIGHUP
// reloads the settings between runs.

#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/registry/settings_store.h"
#include "run_options.h"

namespace tessel::cli {

struct WatchRequest {
    RunOptions options;
    std::string moveTo;
    std::vector<std::string> ignore;
    int pollSeconds = 0;  // 0: only folders inotify cannot see are polled
    std::vector<std::string> folders;
};

// The settings file of the command line, read anew; empty (the reason said) when it cannot be read.
using SettingsOpener = std::function<std::optional<SettingsStore>()>;

CLI::App* AddWatchCommand(CLI::App& app, WatchRequest& request);
// Runs until stopped; the exit status.
int Watch(const WatchRequest& request, const SettingsOpener& openSettings);

}  // namespace tessel::cli
