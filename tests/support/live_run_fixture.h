#pragma once
// A live run on a pseudo-terminal: the real engine with its serial link on the slave side, its own
// event loop and a recording view; the test plays the receiver on the master side.

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/pty_pair.h"
#include "support/run_fixture.h"

namespace tessel::test {

class LiveRunFixture {
public:
    // `device` is "KORUB" or "KORU-400"; `settings` is added to the fixture's settings file; the
    // port is the pseudo-terminal unless `portOverride` names another; `fileIo` as in the command line
    // unless a test takes the window's way.
    LiveRunFixture(const std::string& device, const std::string& settings, const std::string& portOverride = "",
                   FileWorker::Mode fileIo = FileWorker::Mode::CallerThread);
    ~LiveRunFixture();
    LiveRunFixture(const LiveRunFixture&) = delete;
    LiveRunFixture& operator=(const LiveRunFixture&) = delete;

    // Each line with the receiver's carriage return and line feed.
    void Send(const std::vector<std::string>& lines);
    // Serves the run until `until` holds or the run ends; false when `patience` passes first.
    bool ServeUntil(const std::function<bool()>& until, std::chrono::seconds patience = std::chrono::seconds(20));
    std::string Status() const { return fixture.view.panels[static_cast<int>(Panel::Status)]; }
    // The receiver's lines the engine has taken in so far.
    std::size_t LinesTaken() const { return linesTaken_; }

    RunFixture fixture;
    PtyPair pty;
    SettingsStore settings{fixture.SettingsPath()};
    QueueEventLoop loop;
    const FileWorker::Mode fileIo;
    RunEngine controller{settings, fixture.view, loop, [] { return kRunStart; }, fileIo};

private:
    std::size_t linesTaken_ = 0;
    std::atomic<bool> quit_{false};
    std::thread ticker_;  // wakes the loop now and then, so that ServeUntil looks at the clock
};

}  // namespace tessel::test
