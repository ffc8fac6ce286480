#pragma once
// A temporary settings file, input folder and report folder for the main window, the input
// files the tests convert, and the engine run the window's results are compared with.

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/registry/settings_store.h"
#include "core/run/queue_event_loop.h"
#include "core/run/run_engine.h"
#include "support/run_fixture.h"
#include "support/sample_messages.h"
#include "support/temp_dir.h"

namespace tessel::test {

inline constexpr std::uint32_t kTx = 1246863538;  // 2009-07-06 06:58:58
inline constexpr char kManualPtt12345[] = "[PTTProperties]\nPTT12345=USER,Yes,12345,0000000,30,minutes,0,0\n";

// Generous: the sanitizer build on a busy machine is slow; a passing test never waits this long.
inline constexpr int kWaitMs = 120000;

// Serves the event loop the way the application does (blocking until an event comes) until the
// condition holds; QTest::qWaitFor would sleep between its rounds and slow each notification down.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kWaitMs) {
    if (condition()) return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition()) loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start(5);
    loop.exec();
    return condition();
}

class GuiFixture {
public:
    GuiFixture() {
        std::filesystem::create_directories(InputDir());
        std::filesystem::create_directories(ReportDir());
    }

    std::filesystem::path SettingsPath() const { return dir_ / "Tessel.ini"; }
    std::filesystem::path InputDir() const { return dir_ / "in"; }
    std::filesystem::path ReportDir() const { return dir_ / "reports"; }
    std::filesystem::path Path(const std::string& name) const { return dir_ / name; }

    // A folder run into `reportDir` (default: ReportDir()), plus further lines.
    void WriteSettings(const std::string& extra, const std::filesystem::path& reportDir = {}) const {
        WriteFile(SettingsPath(), "[DataSource]\nDevice=FOLDER\nFolder=" + InputDir().string() +
                                      "\n[ReportProperties]\nFolder=" +
                                      (reportDir.empty() ? ReportDir() : reportDir).string() + "\n" + extra);
    }

    void WriteInput(const std::string& name, const std::vector<std::string>& lines) const {
        std::string bytes;
        for (const auto& line : lines) bytes += line + "\r\n";
        WriteFile(InputDir() / name, bytes);
    }

private:
    TempDir dir_;
};

// The engine alone on the same settings, serving its files as the window does: what the window
// must show and write.
inline RecordingView EngineRun(const std::filesystem::path& settingsPath) {
    RecordingView view;
    SettingsStore settings(settingsPath);
    QueueEventLoop loop;
    RunEngine controller(
        settings, view, loop, [] { return std::time(nullptr); }, FileWorker::Mode::CallerThreadUnlessWaiting);
    controller.RefreshPanels();
    controller.Start();
    QueueEventLoop::Handlers handlers;
    handlers.notify = [&](const RunEvent& event) { controller.HandleEvent(event); };
    handlers.timer = [&] { controller.OnSilenceTimeout(); };
    loop.Run(handlers, [&] { return !controller.IsRunActive(); });
    return view;
}

}  // namespace tessel::test
