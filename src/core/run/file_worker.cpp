#include "core/run/file_worker.h"


namespace tessel {

FileWorker::FileWorker(Mode mode) {
    if (mode == Mode::OwnThread) thread_ = std::thread([this] { Execute(); });
}

FileWorker::~FileWorker() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        terminate_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void FileWorker::Submit(std::function<void()> job) {
    if (!thread_.joinable()) {
        job();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void FileWorker::Execute() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !jobs_.empty() || terminate_; });
            if (jobs_.empty()) return;  // terminating with nothing left to do
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace tessel
