/*
 * Runs the jobs of a channel's files, either on the caller's thread or on a worker thread that is
 * started lazily and fed through a FIFO queue. Each job is told whether it may block where it
 * runs.
 */
#include "core/run/file_worker.h"

namespace tessel {

FileWorker::FileWorker(Mode mode) : mode_(mode) {
    if (mode_ == Mode::OwnThread) thread_ = std::thread([this] { Execute(); });
}

// terminate_ is set under the lock so that Execute sees it together with the queue; queued jobs
// still run before the join returns.
FileWorker::~FileWorker() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        terminate_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// CallerThreadUnlessWaiting runs the job with mayWait false, so a job that would block must hand
// itself over through SubmitToThread.
void FileWorker::Submit(std::function<void(bool)> job) {
    switch (mode_) {
        case Mode::CallerThread:
            job(true);
            return;
        case Mode::CallerThreadUnlessWaiting:
            job(false);
            return;
        case Mode::OwnThread:
            SubmitToThread(std::move(job));
            return;
    }
}

void FileWorker::SubmitToThread(std::function<void(bool)> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // Starting the thread here lets a caller-thread mode gain a worker thread only when a job
        // first has to wait.
        if (!thread_.joinable()) thread_ = std::thread([this] { Execute(); });
    }
    wake_.notify_one();
}

void FileWorker::Execute() {
    for (;;) {
        std::function<void(bool)> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !jobs_.empty() || terminate_; });
            // Jobs left in the queue at termination still run; the loop exits only when the queue
            // is empty.
            if (jobs_.empty()) return;  // terminating with nothing left to do
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The job runs outside the lock, so other threads can queue new jobs while it blocks.
        job(true);
    }
}

}  // namespace tessel
