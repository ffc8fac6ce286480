#include "run_session.h"

#include <cstdio>
#include <mutex>

#include "console_view.h"
#include "stop_signals.h"

namespace tessel::cli {

int ServeRun(RunEngine& controller, QueueEventLoop& loop, const std::function<void()>& idle) {
    controller.RefreshPanels();
    if (!controller.ButtonEnabled(ToolButton::Start)) {
        std::fprintf(stderr, "tessel: %s\n", controller.PanelText(Panel::Status).c_str());
        return kExitUsage;
    }
    controller.Start();

    QueueEventLoop::Handlers handlers;
    handlers.notify = [&](const RunEvent& e) { controller.HandleEvent(e); };
    handlers.timer = [&] { controller.OnSilenceTimeout(); };
    handlers.idle = idle;
    loop.Run(handlers, [&] { return !controller.IsRunActive(); });

    // Success only when every input was read through, every line written and every move made.
    if (controller.InputFailures() > 0 || controller.MoveFailures() > 0) return kExitFailed;
    switch (controller.LastOutcome()) {
        case RunEngine::Outcome::Complete:
        case RunEngine::Outcome::Stopped:
            return kExitSuccess;
        default:
            return kExitFailed;
    }
}

int RunSession(SettingsStore& settings, std::vector<std::string> files, bool printRows, ReceiveCapture* capture) {
    QueueEventLoop loop;
    std::mutex stopMutex;
    RunEngine* running = nullptr;
    StopSignals signals([&] {
        loop.Wake();
        // A wait for a pipe or a lock would hold the loop: it gives up at once.
        std::lock_guard lock(stopMutex);
        if (running != nullptr) running->InterruptIo();
    });
    ConsoleView view(std::move(files), printRows);
    // Nothing to keep responsive here: the file requests are served on this thread.
    RunEngine controller(
        settings, view, loop, [] { return std::time(nullptr); }, FileWorker::Mode::CallerThread);
    controller.SetReceiveCapture(capture);
    const auto stopTarget = [&](RunEngine* target) {
        std::lock_guard lock(stopMutex);
        running = target;
    };
    stopTarget(&controller);
    const int status = ServeRun(controller, loop, [&] {
        if (signals.Take() > 0 && controller.IsRunActive()) controller.Stop();
    });
    stopTarget(nullptr);
    return status;
}

}  // namespace tessel::cli
