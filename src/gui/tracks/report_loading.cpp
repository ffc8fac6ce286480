#include "gui/tracks/report_loading.h"

#include <QMetaObject>

#include "core/export/fix_collection.h"
#include "core/export/report_files.h"

namespace tessel::gui {
namespace {

std::shared_ptr<LoadedReports> Load(const std::vector<std::filesystem::path>& paths, const std::stop_token& stop) {
    auto loaded = std::make_shared<LoadedReports>();
    exports::ReportFileList reports = exports::ListReportFiles(paths);
    if (!reports.problem.empty()) {
        loaded->problem = reports.problem;
        return loaded;
    }
    loaded->files = reports.files;
    exports::FixSelection goodFixes;  // Good fixes of every PTT, at any time
    auto collected = exports::CollectFixes(reports, goodFixes,
                                           [&stop](const exports::ExportProgress&) { return !stop.stop_requested(); });
    if (collected.status != exports::ExportResult::Status::Done) {
        loaded->problem = collected.problem;
        return loaded;
    }
    loaded->fixes = tracks::TrackSet(std::move(collected.fixes));
    return loaded;
}

}  // namespace

void ReportLoading::Start(std::vector<std::filesystem::path> paths, QObject* context, Done done) {
    Stop();
    busy_ = true;
    const std::uint64_t generation = ++generation_;
    thread_ = std::jthread(
        [this, paths = std::move(paths), context, done = std::move(done), generation](std::stop_token stop) {
            auto loaded = Load(paths, stop);
            if (stop.stop_requested()) return;
            // Joined before this object goes, so `this` is still there when the result is posted; the
            // receiver takes it on its own thread, where a later loading may have begun meanwhile.
            QMetaObject::invokeMethod(
                context,
                [this, loaded, done, generation] {
                    if (generation != generation_) return;
                    busy_ = false;
                    done(loaded);
                },
                Qt::QueuedConnection);
        });
}

void ReportLoading::Stop() {
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
    ++generation_;
    busy_ = false;
}

}  // namespace tessel::gui
