#include "run_session.h"

#include <cstdio>

#include "console_view.h"
#include "core/run/queue_event_loop.h"
#include "stop_signals.h"

namespace tessel::cli {

int RunSession(SettingsStore& settings, std::vector<std::string> files, bool printRows) {
    QueueEventLoop loop;
    StopSignals signals([&loop] { loop.Wake(); });
    ConsoleView view(std::move(files), printRows);
    // Nothing to keep responsive here: the file requests are served on this thread.
    RunController controller(
        settings, view, loop, [] { return std::time(nullptr); }, FileWorker::Mode::CallerThread);

    controller.RefreshPanels();
    if (!controller.ButtonEnabled(ToolButton::Start)) {
        std::fprintf(stderr, "tessel: %s\n", controller.PanelText(Panel::Status).c_str());
        return kExitUsage;
    }
    controller.BtnStartClick();

    QueueEventLoop::Handlers handlers;
    handlers.notify = [&](const Notification& n) { controller.HandleNotification(n); };
    handlers.timer = [&] { controller.TimerComTimeoutTimer(); };
    handlers.idle = [&] {
        if (signals.Take() > 0 && controller.IsRunActive()) controller.BtnStopClick();
    };
    loop.Run(handlers, [&] { return !controller.IsRunActive(); });

    switch (controller.LastOutcome()) {
        case RunController::Outcome::Complete:
        case RunController::Outcome::Stopped: return kExitSuccess;
        default: return kExitFailed;
    }
}

}  // namespace tessel::cli
