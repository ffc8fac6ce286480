#pragma once
// One run of the engine on the command line: the event loop, the view and Ctrl-C as Stop.

#include <functional>
#include <string>
#include <vector>

#include "core/registry/settings_store.h"
#include "core/run/queue_event_loop.h"
#include "core/run/run_engine.h"

namespace tessel::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Starts a run with the given settings and file list and serves it until it ends. Returns the
// exit status: 0 when it completed (or a live run was stopped), 1 when it was aborted or failed,
// 2 when the settings do not allow a start (the status text is printed on stderr).
// A live run's received bytes also go to `capture` when one is given.
int RunSession(SettingsStore& settings, std::vector<std::string> files, bool printRows,
               ReceiveCapture* capture = nullptr);

// The part of a session after its setup: starts the engine's run and serves its events until it
// ends; `idle` runs after each wake-up of the loop (the place to look at signals). Returns the
// exit status as RunSession does.
int ServeRun(RunEngine& controller, QueueEventLoop& loop, const std::function<void()>& idle);

}  // namespace tessel::cli
