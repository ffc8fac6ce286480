/*
 * Prepares a run in a temporary folder and serves one run to its end, on a settings store, event
 * loop and engine made fresh for that call. The settings and input files must be written before
 * Run is called, and Report reads what the run left behind.
 */
#include "support/run_fixture.h"

#include <cstdlib>

namespace tessel::test {

RunFixture::RunFixture() {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    std::filesystem::create_directories(InputDir());
    std::filesystem::create_directories(ReportDir());
}

void RunFixture::WriteSettings(const std::string& extra) {
    // The `extra` lines come last, after the [ReportProperties] section.
    WriteFile(SettingsPath(), "[DataSource]\nDevice=FOLDER\nFolder=" + InputDir().string() +
                                  "\n[ReportProperties]\nFolder=" + ReportDir().string() + "\n" + extra);
}

void RunFixture::WriteInput(const std::string& name, const std::vector<std::string>& lines) {
    std::string bytes;
    // Each line gets CR LF, so {"a","b"} is written as "a\r\nb\r\n".
    for (const auto& line : lines) bytes += line + "\r\n";
    WriteFile(InputDir() / name, bytes);
}

void RunFixture::Run(const std::function<void(RunEngine&)>& onNotify) {
    SettingsStore settings(SettingsPath());
    QueueEventLoop loop;
    RunEngine controller(
        settings, view, loop, [] { return kRunStart; }, fileIo);
    controller.RefreshPanels();
    controller.Start();
    QueueEventLoop::Handlers handlers;
    handlers.notify = [&](const RunEvent& event) {
        controller.HandleEvent(event);
        if (onNotify) onNotify(controller);
    };
    handlers.timer = [&] { controller.OnSilenceTimeout(); };
    // There is no deadline here: the loop stops only once the engine no longer reports an active
    // run.
    loop.Run(handlers, [&] { return !controller.IsRunActive(); });
}

std::string RunFixture::Report(const std::string& name) const {
    const auto path = ReportDir() / name;
    // "<missing>" keeps an absent report apart from an empty one.
    return std::filesystem::exists(path) ? ReadFile(path) : std::string("<missing>");
}

}  // namespace tessel::test
