#pragma once
// The Tracks window: a map of the distinct Good fixes of the reports the last run wrote (following
// the run while it goes), or of report files and folders opened here; a list of the PTTs with
// their colours, check boxes, fix counts and time spans; a time range; Fit; and Export... of what
// is shown, in any format of `tessel export`.

#include <QWidget>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "core/export/export_request.h"
#include "core/tracks/land_polygons.h"
#include "core/tracks/run_fixes.h"
#include "gui/tracks/report_loading.h"

class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tessel::gui {

class TrackMap;

class TracksWindow final : public QWidget {
    Q_OBJECT

public:
    // `run` is the main window's, and outlives this window.
    explicit TracksWindow(const tracks::RunFixes& run, QWidget* parent = nullptr);
    ~TracksWindow() override;

    // The last run: its fixes as they come while `running`, else the reports it wrote (its own
    // fixes until they are read).
    void ShowRun(bool running, std::vector<std::filesystem::path> written);
    void RunStarted() { ShowRun(true, {}); }
    void RunRowsAdded();
    void RunEnded(std::vector<std::filesystem::path> written);
    // Report files, or folders of them.
    void ShowReports(std::vector<std::filesystem::path> paths);

    bool Loading() const { return loading_.Busy(); }
    bool Exporting() const { return exporting_; }
    // Writes the fixes shown (PTTs ticked, within the time range) to `output`, replacing it.
    void ExportShown(const std::filesystem::path& output, exports::ExportFormat format);
    // The report files shown; empty while only a running run's fixes are.
    const std::vector<std::filesystem::path>& ReportFiles() const { return reportFiles_; }
    const tracks::TrackSet& Fixes() const { return *shown_; }

    TrackMap& Map() { return *map_; }
    void SetPttShown(std::uint32_t ptt, bool shown);
    void SetTimeRange(std::int64_t from, std::int64_t to);
    void Fit();
    QString StatusText() const;

private:
    enum class Source { Run, Opened };

    void Show(const tracks::TrackSet& fixes, bool newSet);
    void Refresh();
    void FillList(bool newSet);
    void UpdateTimeRange(bool newSet);
    void ApplyTimeRange();
    void ApplyHidden();
    void OnItemChanged(QTreeWidgetItem* item);
    void OnOpenFiles();
    void OnOpenFolder();
    void OnExportClicked();
    void OnLoaded(std::shared_ptr<LoadedReports> loaded);
    void SetStatus(const QString& text);

    const tracks::RunFixes& run_;
    Source source_ = Source::Run;
    const tracks::TrackSet* shown_ = nullptr;
    std::shared_ptr<LoadedReports> loaded_;
    std::vector<std::filesystem::path> reportFiles_;
    std::set<std::uint32_t> hiddenPtts_;
    std::uint64_t listedRevision_ = 0;
    bool rangeFollowsEnd_ = true;
    tracks::LandMap land_;

    QPushButton* BtnOpen = nullptr;
    QPushButton* BtnExport = nullptr;
    QPushButton* BtnFit = nullptr;
    QDateTimeEdit* EditFrom = nullptr;
    QDateTimeEdit* EditTo = nullptr;
    QLabel* LabelStatus = nullptr;
    QTreeWidget* ListTracks = nullptr;
    TrackMap* map_ = nullptr;
    class QTimer* refreshTimer_ = nullptr;
    bool filling_ = false;

    ReportLoading loading_;
    std::jthread exportThread_;
    bool exporting_ = false;
};

}  // namespace tessel::gui
