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
#include "msgenc/format_writer.h"
#include "msgenc/message_encoder.h"
#include "support/run_fixture.h"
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

// A message of PTT 12345 with four fixes, the third not obtained; `shift` moves fix 1.
inline std::vector<std::uint8_t> FourFixMessage(std::int32_t shift = 0) {
    msgenc::FixMessage m;
    m.format = 3;
    m.length = 23;
    m.longitude = -1118113 + shift;
    m.latitude = 333842 - shift;
    m.dayOfYear = 187;
    m.hour = 6;
    m.minute = 40;
    m.laterFixes = {msgenc::LaterFix{100, -50, 5, false}, msgenc::LaterFix{0, 0, 0, true},
                    msgenc::LaterFix{-200, 200, 12, false}};
    auto bytes = msgenc::EncodeFixMessage(m);
    bytes.insert(bytes.begin(), 0x5A);  // IDs below 32768 carry one byte more, which is dropped
    return bytes;
}

// An Argos DS listing of `count` four-fix messages of PTT 12345, a minute apart.
inline std::vector<std::string> DsListing(int count, std::uint32_t pttId = 12345) {
    std::vector<std::string> lines{msgenc::DsHeaderLine(pttId)};
    std::uint32_t tx = kTx;
    for (int i = 0; i < count; ++i, tx += 60) {
        for (auto& line : msgenc::DsTransmissionLines(tx, FourFixMessage(i * 10), false)) lines.push_back(line);
    }
    return lines;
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

// The engine alone on the same settings: what the window must show and write.
inline RecordingView EngineRun(const std::filesystem::path& settingsPath) {
    RecordingView view;
    SettingsStore settings(settingsPath);
    QueueEventLoop loop;
    RunEngine controller(settings, view, loop);
    controller.RefreshPanels();
    controller.Start();
    QueueEventLoop::Handlers handlers;
    handlers.notify = [&](const RunEvent& event) { controller.HandleEvent(event); };
    handlers.timer = [&] { controller.OnSilenceTimeout(); };
    loop.Run(handlers, [&] { return !controller.IsRunActive(); });
    return view;
}

}  // namespace tessel::test
