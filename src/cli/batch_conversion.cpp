#include "batch_conversion.h"

#include <algorithm>
#include <ctime>
#include <map>

#include "console_view.h"
#include "run_session.h"

namespace tessel::cli {

BatchResult ConvertBatch(SettingsStore& settings, const std::vector<watch::Delivery>& files,
                         watch::ConversionJournal& journal, StopSignals& signals, WatchWaker& waker) {
    BatchResult result;
    std::map<std::string, watch::FileStamp, std::less<>> stamps;
    std::vector<std::string> paths;
    for (const auto& file : files) {
        stamps.emplace(file.path, file.stamp);
        paths.push_back(file.path);
    }
    QueueEventLoop loop;
    ConsoleView view(paths, false, stderr);
    RunEngine controller(
        settings, view, loop, [] { return std::time(nullptr); }, FileWorker::Mode::CallerThread);
    view.OnInputConverted([&](std::string_view path) {
        const auto it = stamps.find(path);
        if (it == stamps.end() || result.journalProblem) return;
        result.journalProblem = journal.RecordConverted(it->first, it->second);
        if (!result.journalProblem) result.converted.push_back(it->first);
        // Said before any line of the next file is read: the stop ends the run there.
        if (result.journalProblem || result.stopAsked) controller.Stop();
    });

    const auto lookAtSignals = [&] {
        if (signals.TakeStops() > 0) result.stopAsked = true;
    };
    // A signal from now on wakes the loop; one that came before is taken here.
    waker.SetLoop(&loop);
    lookAtSignals();
    ServeRun(controller, loop, lookAtSignals);
    waker.SetLoop(nullptr);

    for (const auto& path : paths) {
        if (std::find(result.converted.begin(), result.converted.end(), path) == result.converted.end()) {
            result.notConverted.push_back(path);
        }
    }
    return result;
}

}  // namespace tessel::cli
