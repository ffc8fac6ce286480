#pragma once
// The thread that serves the files of one channel of a run (the input files, or the report
// files) one request at a time. It outlives the files it serves, so that a run does not start a
// thread per file.
//
// A program without a window to keep responsive may serve the requests on the caller's thread
// instead: the notifications still arrive through the event loop, but no thread hand-over is paid
// for each request.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tessel {

class FileWorker {
public:
    enum class Mode { OwnThread, CallerThread };

    explicit FileWorker(Mode mode = Mode::OwnThread);
    ~FileWorker();  // finishes the jobs handed over, then stops
    FileWorker(const FileWorker&) = delete;
    FileWorker& operator=(const FileWorker&) = delete;

    void Submit(std::function<void()> job);

private:
    void Execute();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool terminate_ = false;
    std::thread thread_;
};

}  // namespace tessel
