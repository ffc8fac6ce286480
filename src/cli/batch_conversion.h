#pragma once
// One engine run on a batch of delivered files, the run `tessel convert FILE...` makes of them:
// its summary lines go to the log (stderr). Each file converted whole is recorded in the journal
// before any line of the next file is read; a stop asked for during the run lets the file in
// hand finish and converts no further one.

#include <optional>
#include <string>
#include <vector>

#include "core/registry/settings_store.h"
#include "core/watch/conversion_journal.h"
#include "core/watch/delivery_watch.h"
#include "stop_signals.h"
#include "watch_waker.h"

namespace tessel::cli {

struct BatchResult {
    std::vector<std::string> converted;
    std::vector<std::string> notConverted;
    bool stopAsked = false;
    std::optional<std::string> journalProblem;  // a conversion that could not be recorded
};

BatchResult ConvertBatch(SettingsStore& settings, const std::vector<watch::Delivery>& files,
                         watch::ConversionJournal& journal, StopSignals& signals, WatchWaker& waker);

}  // namespace tessel::cli
