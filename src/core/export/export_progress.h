#pragma once
// Progress of the writing phase: the callback is asked every few thousand fixes, not at each.

#include <cstdint>

#include "core/export/export_request.h"

namespace tessel::exports {

class WriteProgress {
public:
    WriteProgress(const ProgressCallback& callback, std::uint64_t total) : callback_(callback), total_(total) {}

    // One more fix written; false once the callback asked to stop.
    bool Step() {
        ++done_;
        if (done_ % 4096 != 0 || !callback_) return true;
        stopped_ = !callback_({ExportProgress::Phase::Writing, done_, total_});
        return !stopped_;
    }
    bool Stopped() const { return stopped_; }

private:
    const ProgressCallback& callback_;
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;
    bool stopped_ = false;
};

}  // namespace tessel::exports
