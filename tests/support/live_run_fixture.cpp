/*
 * Drives a live run against the pseudo-terminal. The constructor writes the settings, points the
 * engine's port at the slave side unless another port is named, starts the ticker thread and then
 * the run. Send plays the receiver on the master side, and ServeUntil pumps the event loop,
 * counting buffered serial lines, until a condition holds, the run ends or the deadline passes.
 * The destructor stops and joins the ticker.
 */
#include "support/live_run_fixture.h"

#include <gtest/gtest.h>

#include <variant>

#include "core/serial/serial_codes.h"

namespace tessel::test {

LiveRunFixture::LiveRunFixture(const std::string& device, const std::string& extraSettings,
                               const std::string& portOverride, FileWorker::Mode mode)
    : fileIo(mode) {
    fixture.WriteSettings(extraSettings);
    settings.SetOverride("DataSource", "Device", device);
    // An empty `portOverride` selects the slave path, which is empty when the pseudo-terminal
    // could not be opened.
    settings.SetOverride("DataSource", "ComPort", portOverride.empty() ? pty.SlavePath() : portOverride);
    ticker_ = std::thread([this] {
        while (!quit_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            loop.Wake();
        }
    });
    controller.RefreshPanels();
    controller.Start();
}

LiveRunFixture::~LiveRunFixture() {
    // `quit_` is atomic because the ticker thread reads it; the join is needed since destroying a
    // joinable std::thread terminates the program.
    quit_ = true;
    ticker_.join();
}

void LiveRunFixture::Send(const std::vector<std::string>& lines) {
    for (const auto& line : lines) ASSERT_TRUE(pty.Send(line + "\r\n"));
}

bool LiveRunFixture::ServeUntil(const std::function<bool()>& until, std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    bool timedOut = false;
    QueueEventLoop::Handlers handlers;
    handlers.notify = [&](const RunEvent& event) {
        const auto* serial = std::get_if<SerialEvent>(&event);
        // The line is counted before the engine handles the event, so `until` can already see it.
        if (serial != nullptr && serial->code == kSerialLineBuffered) ++linesTaken_;
        controller.HandleEvent(event);
    };
    handlers.timer = [&] { controller.OnSilenceTimeout(); };
    loop.Run(handlers, [&] {
        // The deadline is checked on every wake-up; when it has passed, false is returned even if
        // `until` also holds at that moment.
        timedOut = std::chrono::steady_clock::now() > deadline;
        return timedOut || until() || !controller.IsRunActive();
    });
    return !timedOut;
}

}  // namespace tessel::test
