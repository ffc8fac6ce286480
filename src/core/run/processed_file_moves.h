#pragma once
// The moves of one run's converted input files into the processed folder, one after the other
// on their own worker (a copy across file systems takes a while). The end of each move is posted
// as a file event of the move role; the owner then takes the results.

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/events/event_poster.h"
#include "core/run/file_worker.h"
#include "core/run/processed_file_mover.h"

namespace tessel {

class ProcessedFileMoves {
public:
    struct Done {
        std::string path;
        MoveResult result;
    };

    ProcessedFileMoves(FileWorker::Mode mode, EventPoster& poster);

    // A new run into `folder`: the files of earlier runs there may be replaced again.
    void StartRun(std::string folder);
    void Move(std::string path);
    // Moves ended since the last call, in order.
    std::vector<Done> TakeDone();
    // Moves handed over and not yet taken.
    std::size_t InFlight() const { return inFlight_; }

private:
    EventPoster& poster_;
    std::string folder_;
    std::size_t inFlight_ = 0;

    std::mutex mutex_;
    std::set<FileIdentity> movedThisRun_;  // a second file of the same name must not replace these
    std::vector<Done> done_;
    FileWorker worker_;  // last: its jobs end before the rest goes
};

}  // namespace tessel
