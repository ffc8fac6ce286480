#include "core/run/processed_file_moves.h"

#include <algorithm>

namespace tessel {

ProcessedFileMoves::ProcessedFileMoves(FileWorker::Mode mode, EventPoster& poster) : poster_(poster), worker_(mode) {}

void ProcessedFileMoves::StartRun(std::string folder) {
    folder_ = std::move(folder);
    std::lock_guard lock(mutex_);
    movedThisRun_.clear();
}

void ProcessedFileMoves::Move(std::string path) {
    ++inFlight_;
    worker_.Submit([this, path = std::move(path), folder = folder_](bool) {
        // Moves run one after the other, so the files moved before this one are all in the set;
        // the copy runs outside the lock, which the owner thread takes too.
        std::set<FileIdentity> keep;
        {
            std::lock_guard lock(mutex_);
            keep = movedThisRun_;
        }
        MoveResult result = MoveFileInto(path, folder, keep);
        {
            std::lock_guard lock(mutex_);
            if (result.moved) movedThisRun_.insert(result.placed);
            done_.push_back({path, std::move(result)});
        }
        poster_.Post(FileEvent{FileRole::Move, 0, 0});
    });
}

std::vector<ProcessedFileMoves::Done> ProcessedFileMoves::TakeDone() {
    std::vector<Done> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(done_);
    }
    inFlight_ -= std::min(inFlight_, done.size());
    return done;
}

}  // namespace tessel
