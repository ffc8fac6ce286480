/*
 * Defines the `watch` subcommand and its loop. Watch builds a setup from the command line and the
 * settings, then keeps a DeliveryWatch over its folders. Each batch of arrived files goes to
 * ConvertBatch, and the outcome is reported back to the watch. Signals only count and wake the
 * waker, whose descriptor is handed to the delivery wait, so the loop then checks stops before
 * hang-ups.
 */
#include "watch_command.h"

#include <cstdio>

#include "batch_conversion.h"
#include "core/watch/delivery_watch.h"
#include "run_session.h"
#include "stop_signals.h"
#include "watch_setup.h"
#include "watch_waker.h"

namespace tessel::cli {
namespace {

void Say(const std::string& line) {
    std::fprintf(stderr, "tessel: %s\n", line.c_str());
}

}  // namespace

CLI::App* AddWatchCommand(CLI::App& app, WatchRequest& request) {
    auto* watch = app.add_subcommand(
        "watch", "Convert each file that arrives in the folders, until SIGINT or SIGTERM; SIGHUP reloads the settings");
    request.options.AddTo(*watch);
    watch->add_option("--move-to", request.moveTo, "Move each converted file into this folder");
    // One pattern per --ignore: the folders follow.
    watch->add_option("--ignore", request.ignore, "Names never converted (a glob; give --ignore again for more)")
        ->allow_extra_args(false);
    watch->add_option("--poll", request.pollSeconds, "Read the folders again every SECONDS")
        ->check(CLI::Range(1, 24 * 60 * 60));
    watch->add_option("FOLDER", request.folders, "Folders to watch (else the folder of the settings' data source)");
    return watch;
}

int Watch(const WatchRequest& request, const SettingsOpener& openSettings) {
    WatchWaker waker;
    StopSignals signals([&] { waker.Wake(); });
    // With no current setup, a journal is always opened.
    auto made = MakeWatchSetup(request, openSettings, nullptr);
    if (const auto* refused = std::get_if<SetupRefused>(&made)) return refused->exitStatus;
    WatchSetup setup = std::move(std::get<WatchSetup>(made));

    for (;;) {
        // A new delivery watch for each setup, so a reload takes effect on the new setup's folders
        // and journal.
        watch::DeliveryWatch deliveries(setup.watch, *setup.journal, Say);
        deliveries.Begin();
        for (bool reload = false; !reload;) {
            // Stops are checked first, so a stop that arrives together with a hang-up ends the
            // watch without reloading.
            if (signals.TakeStops() > 0) {
                Say("stopped");
                return kExitSuccess;
            }
            if (signals.TakeHangUps() > 0) {
                // The setup in use is passed so its journal is taken over when the report folder
                // stays the same; on refusal the old setup keeps running.
                auto remade = MakeWatchSetup(request, openSettings, &setup);
                if (auto* next = std::get_if<WatchSetup>(&remade)) {
                    setup = std::move(*next);
                    Say("settings reloaded");
                    reload = true;
                } else {
                    Say("the settings in use stay");
                }
                continue;
            }
            const auto next = deliveries.Wait(waker.Fd());
            // The waker woke the wait; draining it before looping lets the next wait block again,
            // and the loop then reads the signal counters.
            if (next.woken) {
                waker.Drain();
                continue;
            }
            const BatchResult result = ConvertBatch(*setup.settings, next.files, *setup.journal, signals, waker);
            // Both outcomes go back to the delivery watch so it knows which files it has dealt
            // with.
            deliveries.Converted(result.converted);
            deliveries.NotConverted(result.notConverted);
            // A journal that cannot be written ends the watch with status 1.
            if (result.journalProblem) {
                Say("error: cannot write the journal " + setup.journal->Path() + ": " + *result.journalProblem);
                return kExitFailed;
            }
            if (result.stopAsked) {
                Say("stopped");
                return kExitSuccess;
            }
        }
    }
}

}  // namespace tessel::cli
