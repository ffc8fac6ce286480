#pragma once
// Reads report files into the map's fixes on a thread of its own, so that a folder of large
// reports never holds up the window or a run; the result comes back on the window's thread.

#include <QObject>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/tracks/track_set.h"

namespace tessel::gui {

struct LoadedReports {
    std::vector<std::filesystem::path> files;  // the report files found
    tracks::TrackSet fixes;                    // their distinct Good fixes
    std::string problem;                       // why they could not be read
};

class ReportLoading {
public:
    using Done = std::function<void(std::shared_ptr<LoadedReports>)>;

    // `context` (which outlives this) receives the result; a loading still going is stopped first.
    void Start(std::vector<std::filesystem::path> paths, QObject* context, Done done);
    // Stops the loading going on; its result is dropped.
    void Stop();
    bool Busy() const { return busy_; }

private:
    std::jthread thread_;
    std::uint64_t generation_ = 0;
    bool busy_ = false;
};

}  // namespace tessel::gui
