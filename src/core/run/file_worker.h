#pragma once
// The thread that serves the files of one channel of a run (the input files, or the report
// files) one request at a time. It outlives the files it serves, so that a run does not start a
// thread per file.
//
// A program without a window to keep responsive may serve the requests on the caller's thread
// instead: the events still arrive through the event loop, but no thread hand-over is paid
// for each request. A window that must never block serves them on its own thread too, and hands
// only a request that has to wait (another program's lock) over to the worker's thread.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tessel {

class FileWorker {
public:
    enum class Mode { OwnThread, CallerThread, CallerThreadUnlessWaiting };

    explicit FileWorker(Mode mode = Mode::OwnThread);
    ~FileWorker();  // finishes the jobs handed over, then stops
    FileWorker(const FileWorker&) = delete;
    FileWorker& operator=(const FileWorker&) = delete;

    // `job` gets whether it may wait (for a lock, a pipe) where it runs.
    void Submit(std::function<void(bool mayWait)> job);
    // A job that has to wait, handed over to the worker's own thread (started on first use).
    void SubmitToThread(std::function<void(bool mayWait)> job);

    // Thread-safe: waits in hand and to come give up, until ClearInterrupt.
    void Interrupt() { interrupted_ = true; }
    void ClearInterrupt() { interrupted_ = false; }
    bool Interrupted() const { return interrupted_; }

private:
    void Execute();

    const Mode mode_;
    std::atomic<bool> interrupted_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void(bool)>> jobs_;
    bool terminate_ = false;
    std::thread thread_;
};

}  // namespace tessel
