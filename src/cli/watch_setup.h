#pragma once
// What `tessel watch` runs with, made from the command line and the settings file: the settings
// of its runs (a file list, the report folder pinned), the folders and timings of the watch, and
// the journal in the report folder. Made again on SIGHUP.

#include <memory>
#include <string>
#include <variant>

#include "core/registry/settings_store.h"
#include "core/watch/conversion_journal.h"
#include "core/watch/delivery_watch.h"
#include "watch_command.h"

namespace tessel::cli {

struct WatchSetup {
    std::unique_ptr<SettingsStore> settings;
    watch::WatchSettings watch;
    std::unique_ptr<watch::ConversionJournal> journal;
};

struct SetupRefused {
    int exitStatus;  // what a start refused for this ends with
};

// `current`: the setup in use, whose journal is taken over when the report folder stays.
// Problems are said on stderr.
std::variant<WatchSetup, SetupRefused> MakeWatchSetup(const WatchRequest& request, const SettingsOpener& openSettings,
                                                      WatchSetup* current);

}  // namespace tessel::cli
