/*
 * Builds the Tracks window and switches what it shows between the fixes of the run and fixes read
 * from report files. Show is the single path that points the map and the list at a track set: it
 * refills the PTT list, fits the time range and reapplies hidden PTTs, and ShowRun, OnLoaded and
 * Refresh all go through it. Hidden PTTs are kept by PTT number, so they carry over to a new set.
 * filling_ stops the window's own changes to the list and time edits from being taken as user
 * choices. Report reading and export each run on a worker thread and post their result back to
 * this window.
 */
#include "gui/tracks/tracks_window.h"

#include <QDateTimeEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/export/export_format.h"
#include "core/export/report_export.h"
#include "core/tracks/track_palette.h"
#include "gis/land_polygons_file.h"
#include "gui/help_router.h"
#include "gui/tracks/land_map_file.h"
#include "gui/tracks/track_map.h"

namespace tessel::gui {
namespace {

// Rows of a running run are shown in batches: a run adds them far faster than a map is redrawn.
constexpr int kRefreshMs = 250;
// The time edits show seconds; the list uses ListTime's coarser minute format.
constexpr char kTimeFormat[] = "yyyy-MM-dd HH:mm:ss";

// Column order matches the header labels set in the constructor.
enum Column { kPttColumn, kFixesColumn, kFirstColumn, kLastColumn };

QDateTime UtcOf(std::int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

QString ListTime(std::int64_t seconds) {
    return UtcOf(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The colour depends on the track's index in the set, not on its PTT, so a PTT's swatch can change
// when a set with other PTTs is shown.
QIcon Swatch(std::size_t index) {
    const tracks::Rgb rgb = tracks::TrackColour(index);
    QPixmap pixmap(12, 12);
    pixmap.fill(QColor(rgb.red, rgb.green, rgb.blue));
    return QIcon(pixmap);
}

// Path text goes through the local 8-bit encoding in both directions, with ToPath as the inverse.
QString FromPath(const std::filesystem::path& path) {
    return QString::fromLocal8Bit(path.c_str());
}

std::filesystem::path ToPath(const QString& text) {
    return std::filesystem::path(text.toLocal8Bit().toStdString());
}

struct FormatChoice {
    exports::ExportFormat format;
    const char* filter;
    const char* extension;
};

// The filter strings double as keys: OnExportClicked matches the filter picked in the dialog
// against them, so each must be distinct. The first entry is the default.
constexpr FormatChoice kFormats[] = {
    {exports::ExportFormat::Movebank, "Movebank CSV (*.csv)", ".csv"},
    {exports::ExportFormat::GeoJson, "GeoJSON (*.geojson)", ".geojson"},
    {exports::ExportFormat::Gpx, "GPX (*.gpx)", ".gpx"},
    {exports::ExportFormat::Kml, "KML (*.kml)", ".kml"},
    {exports::ExportFormat::GeoPackage, "GeoPackage (*.gpkg)", ".gpkg"},
};

QDateTimeEdit* TimeEdit(const char* name, QWidget* parent) {
    auto* edit = new QDateTimeEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // With a UTC time spec, the edits read and give the same seconds that UtcOf produces, with no
    // local offset.
    edit->setTimeSpec(Qt::UTC);
    edit->setDisplayFormat(QString::fromLatin1(kTimeFormat));
    edit->setCalendarPopup(true);
    return edit;
}

}  // namespace

TracksWindow::TracksWindow(const tracks::RunFixes& run, QWidget* parent)
    : QWidget(parent, Qt::Window), run_(run), shown_(&run.Fixes()) {
    setObjectName(QStringLiteral("TracksWindow"));
    setWindowTitle(QStringLiteral("Tracks"));

    BtnOpen = new QPushButton(QStringLiteral("Open..."), this);
    BtnOpen->setObjectName(QStringLiteral("BtnOpen"));
    auto* openMenu = new QMenu(BtnOpen);
    openMenu->addAction(QStringLiteral("Report Files..."), this, &TracksWindow::OnOpenFiles);
    openMenu->addAction(QStringLiteral("Report Folder..."), this, &TracksWindow::OnOpenFolder);
    BtnOpen->setMenu(openMenu);
    BtnExport = new QPushButton(QStringLiteral("Export..."), this);
    BtnExport->setObjectName(QStringLiteral("BtnExport"));
    connect(BtnExport, &QPushButton::clicked, this, &TracksWindow::OnExportClicked);
    BtnFit = new QPushButton(QStringLiteral("Fit"), this);
    BtnFit->setObjectName(QStringLiteral("BtnFit"));
    connect(BtnFit, &QPushButton::clicked, this, &TracksWindow::Fit);
    auto* help = new QPushButton(QStringLiteral("Help"), this);
    help->setObjectName(QStringLiteral("BtnHelp"));
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpTopic(*this, kHelpTracks); });

    EditFrom = TimeEdit("EditFrom", this);
    EditTo = TimeEdit("EditTo", this);
    connect(EditFrom, &QDateTimeEdit::dateTimeChanged, this, [this] {
        // A change to From only reapplies the range; only To decides whether the range follows the
        // newest fix.
        if (!filling_) ApplyTimeRange();
    });
    connect(EditTo, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (filling_) return;
        // Putting To at its maximum makes the range follow the newest fix as a running run adds
        // more; any earlier end pins it in place.
        rangeFollowsEnd_ = EditTo->dateTime() >= EditTo->maximumDateTime();
        ApplyTimeRange();
    });

    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

    ListTracks = new QTreeWidget(this);
    ListTracks->setObjectName(QStringLiteral("ListTracks"));
    ListTracks->setRootIsDecorated(false);
    ListTracks->setHeaderLabels({QStringLiteral("PTT"), QStringLiteral("Fixes"), QStringLiteral("First fix (UTC)"),
                                 QStringLiteral("Last fix (UTC)")});
    ListTracks->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ListTracks->header()->setStretchLastSection(false);
    connect(ListTracks, &QTreeWidget::itemChanged, this, &TracksWindow::OnItemChanged);

    map_ = new TrackMap(this);
    const QString landFile = LandMapFile();
    // A land file that cannot be read leaves land_.problem set; the map gets the pointer either
    // way.
    land_ = tracks::LoadLandPolygons(ToPath(landFile));
    map_->SetLand(&land_);
    map_->SetFixes(shown_);

    auto* top = new QHBoxLayout;
    top->addWidget(BtnOpen);
    top->addWidget(BtnExport);
    top->addWidget(BtnFit);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("From"), this));
    top->addWidget(EditFrom);
    top->addWidget(new QLabel(QStringLiteral("To"), this));
    top->addWidget(EditTo);
    top->addStretch(1);
    top->addWidget(help);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(ListTracks);
    splitter->addWidget(map_);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({400, 700});

    auto* credit = new QLabel(QStringLiteral("Land: Made with Natural Earth"), this);
    credit->setObjectName(QStringLiteral("LabelCredit"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(LabelStatus, 1);
    bottom->addWidget(credit);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);
    resize(1120, 640);

    refreshTimer_ = new QTimer(this);
    // Single-shot, and RunRowsAdded starts it only when it is not already active, so a burst of
    // rows gives at most one Refresh every 250 ms.
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(kRefreshMs);
    connect(refreshTimer_, &QTimer::timeout, this, &TracksWindow::Refresh);
    if (!land_.problem.empty()) SetStatus(QStringLiteral("No land: %1").arg(QString::fromStdString(land_.problem)));
    Show(*shown_, true);
}

TracksWindow::~TracksWindow() = default;

void TracksWindow::ShowRun(bool running, std::vector<std::filesystem::path> written) {
    source_ = Source::Run;
    // Stopping the read first means a report read that is still going cannot replace the run's
    // fixes when it finishes; its result is dropped.
    loading_.Stop();
    loaded_.reset();
    reportFiles_.clear();
    Show(run_.Fixes(), true);
    // While the run goes on, its live fixes stay on screen; once it has ended with files written,
    // those files are read and shown instead.
    if (!running && !written.empty()) {
        reportFiles_ = written;
        ShowReports(std::move(written));
        // ShowReports marks the source as Opened, so it is set back to Run here to keep RunEnded
        // treating this view as the run's.
        source_ = Source::Run;
    }
}

void TracksWindow::RunRowsAdded() {
    // Only while the run's own fixes are on screen; the timer gathers the rows into a single
    // Refresh.
    if (source_ == Source::Run && shown_ == &run_.Fixes() && !refreshTimer_->isActive()) refreshTimer_->start();
}

void TracksWindow::RunEnded(std::vector<std::filesystem::path> written) {
    if (source_ == Source::Run) ShowRun(false, std::move(written));
}

void TracksWindow::ShowReports(std::vector<std::filesystem::path> paths) {
    source_ = Source::Opened;
    SetStatus(QStringLiteral("Reading reports..."));
    // Export stays off until the read ends: on success OnLoaded enables it through Show, and on
    // failure it comes back only if earlier report files are still known.
    BtnExport->setEnabled(false);
    // Start stops any read already going, and its callback runs OnLoaded on this window's thread.
    loading_.Start(std::move(paths), this, [this](std::shared_ptr<LoadedReports> loaded) { OnLoaded(loaded); });
}

void TracksWindow::OnLoaded(std::shared_ptr<LoadedReports> loaded) {
    // On failure the fixes shown before are kept; only the status changes.
    if (!loaded->problem.empty()) {
        SetStatus(QString::fromStdString(loaded->problem));
        BtnExport->setEnabled(!reportFiles_.empty());
        return;
    }
    // loaded_ keeps the set alive, because shown_ and the map both point into it.
    loaded_ = std::move(loaded);
    reportFiles_ = loaded_->files;
    Show(loaded_->fixes, true);
    Fit();
}

void TracksWindow::Show(const tracks::TrackSet& fixes, bool newSet) {
    // This Show already brings everything up to date, so a pending refresh would only repeat it.
    refreshTimer_->stop();
    shown_ = &fixes;
    map_->SetFixes(shown_);
    FillList(newSet);
    UpdateTimeRange(newSet);
    ApplyHidden();
    BtnExport->setEnabled(!reportFiles_.empty() && !exporting_);
    // While a read is going, its "Reading reports..." status is kept. Otherwise, for example, one
    // PTT with 12 fixes reads "12 fixes of 1 PTT".
    if (!Loading()) {
        const auto ptts = shown_->Tracks().size();
        SetStatus(QStringLiteral("%1 fixes of %2 %3")
                      .arg(shown_->FixCount())
                      .arg(ptts)
                      .arg(ptts == 1 ? QStringLiteral("PTT") : QStringLiteral("PTTs")));
    }
}

void TracksWindow::Refresh() {
    // The first fixes of a run are fitted; later ones leave the view as the user has it.
    const bool first = ListTracks->topLevelItemCount() == 0;
    Show(*shown_, false);
    if (first) Fit();
}

void TracksWindow::FillList(bool newSet) {
    filling_ = true;
    const auto& all = shown_->Tracks();
    // The list is rebuilt only for a new set or when the number of tracks changed; otherwise the
    // counts and times are updated in place, so the existing rows and their selection stay.
    if (newSet || ListTracks->topLevelItemCount() != static_cast<int>(all.size())) {
        ListTracks->clear();
        for (std::size_t i = 0; i < all.size(); ++i) {
            auto* item = new QTreeWidgetItem(ListTracks);
            item->setText(kPttColumn, QString::number(all[i].ptt));
            // The PTT is also stored as item data, so OnItemChanged and SetPttShown can find it
            // without parsing the text.
            item->setData(kPttColumn, Qt::UserRole, static_cast<uint>(all[i].ptt));
            item->setIcon(kPttColumn, Swatch(i));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // The check state comes from hiddenPtts_, so a PTT hidden in one set starts hidden in
            // the next.
            item->setCheckState(kPttColumn, hiddenPtts_.count(all[i].ptt) ? Qt::Unchecked : Qt::Checked);
            item->setTextAlignment(kFixesColumn, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        QTreeWidgetItem* item = ListTracks->topLevelItem(static_cast<int>(i));
        item->setText(kFixesColumn, QString::number(all[i].fixes.size()));
        // A track with no time span keeps whatever its time cells held, which is blank for a new
        // row.
        if (const auto span = tracks::TimeSpanOf(all[i])) {
            item->setText(kFirstColumn, ListTime(span->first));
            item->setText(kLastColumn, ListTime(span->last));
        }
    }
    listedRevision_ = shown_->Revision();
    filling_ = false;
}

void TracksWindow::UpdateTimeRange(bool newSet) {
    const auto span = tracks::TimeSpanOf(*shown_);
    filling_ = true;
    // With no fixes, both ends are the epoch, and the edits are disabled below.
    const QDateTime first = UtcOf(span ? span->first : 0);
    const QDateTime last = UtcOf(span ? span->last : 0);
    const QDateTime from = EditFrom->dateTime();
    const QDateTime to = EditTo->dateTime();
    EditFrom->setDateTimeRange(first, last);
    EditTo->setDateTimeRange(first, last);
    if (newSet) {
        EditFrom->setDateTime(first);
        EditTo->setDateTime(last);
        rangeFollowsEnd_ = true;
    } else {
        // The old From is kept if it is still inside the span; for example, a From earlier than
        // the new first fix moves up to that first fix.
        EditFrom->setDateTime(std::clamp(from, first, last));
        // A range that reached the newest fix goes on reaching it as fixes come.
        EditTo->setDateTime(rangeFollowsEnd_ ? last : std::clamp(to, first, last));
    }
    EditFrom->setEnabled(span.has_value());
    EditTo->setEnabled(span.has_value());
    filling_ = false;
    // filling_ kept the setDateTime signals from acting, so the range reaches the map once, here.
    ApplyTimeRange();
}

void TracksWindow::ApplyTimeRange() {
    // With no fixes the edits hold the epoch, so the map gets the widest possible range instead.
    if (tracks::TimeSpanOf(*shown_)) {
        map_->SetTimeRange(EditFrom->dateTime().toSecsSinceEpoch(), EditTo->dateTime().toSecsSinceEpoch());
    } else {
        map_->SetTimeRange(INT64_MIN, INT64_MAX);
    }
}

void TracksWindow::ApplyHidden() {
    std::vector<bool> hidden;
    // One flag per track index, in the order MapContent::Shows reads them.
    for (const auto& track : shown_->Tracks()) hidden.push_back(hiddenPtts_.count(track.ptt) > 0);
    map_->SetHidden(std::move(hidden));
}

void TracksWindow::OnItemChanged(QTreeWidgetItem* item) {
    // Changes made while the list is being filled come from this code, not from the user.
    if (filling_) return;
    const auto ptt = static_cast<std::uint32_t>(item->data(kPttColumn, Qt::UserRole).toUInt());
    if (item->checkState(kPttColumn) == Qt::Checked) {
        hiddenPtts_.erase(ptt);
    } else {
        hiddenPtts_.insert(ptt);
    }
    ApplyHidden();
}

void TracksWindow::SetPttShown(std::uint32_t ptt, bool shown) {
    for (int i = 0; i < ListTracks->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListTracks->topLevelItem(i);
        if (item->data(kPttColumn, Qt::UserRole).toUInt() == ptt) {
            // Setting the check state fires itemChanged, so OnItemChanged updates hiddenPtts_ and
            // the map; every row with that PTT changes.
            item->setCheckState(kPttColumn, shown ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void TracksWindow::SetTimeRange(std::int64_t from, std::int64_t to) {
    // These go through the edits' change signals, so the map follows; a To at the edit's maximum
    // also makes the range follow the newest fix. QDateTimeEdit clamps values that lie outside its
    // range.
    EditFrom->setDateTime(UtcOf(from));
    EditTo->setDateTime(UtcOf(to));
}

void TracksWindow::Fit() {
    map_->Fit();
}

QString TracksWindow::StatusText() const {
    return LabelStatus->text();
}

void TracksWindow::SetStatus(const QString& text) {
    LabelStatus->setText(text);
}

void TracksWindow::OnOpenFiles() {
    const QStringList files = QFileDialog::getOpenFileNames(this, QStringLiteral("Open Report Files"), QString(),
                                                            QStringLiteral("Reports (*.csv *.tsv);;All files (*)"));
    if (files.isEmpty()) return;
    std::vector<std::filesystem::path> paths;
    for (const QString& file : files) paths.push_back(ToPath(file));
    ShowReports(std::move(paths));
}

void TracksWindow::OnOpenFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Open Report Folder"));
    if (folder.isEmpty()) return;
    ShowReports({ToPath(folder)});
}

void TracksWindow::OnExportClicked() {
    QStringList filters;
    for (const FormatChoice& choice : kFormats) filters << QString::fromLatin1(choice.filter);
    // The first filter is preselected, and the dialog writes back the one the user picked.
    QString chosen = filters.front();
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Export"), QString(),
                                                filters.join(QStringLiteral(";;")), &chosen);
    if (file.isEmpty()) return;
    // Falls back to the first format when no filter matches.
    const FormatChoice* format = &kFormats[0];
    for (const FormatChoice& choice : kFormats) {
        if (chosen == QString::fromLatin1(choice.filter)) format = &choice;
    }
    // A name typed without a suffix gets the chosen format's extension; a name with any suffix is
    // kept as typed.
    if (QFileInfo(file).suffix().isEmpty()) file += QString::fromLatin1(format->extension);
    // The file dialog asked before an existing file is replaced.
    ExportShown(ToPath(file), format->format);
}

void TracksWindow::ExportShown(const std::filesystem::path& output, exports::ExportFormat format) {
    // A second export while one is running, or an export with no report files, is dropped.
    if (exporting_ || reportFiles_.empty()) return;
    exports::ExportRequest request;
    request.reports = reportFiles_;
    request.format = format;
    request.output = output;
    request.replace = true;
    const auto& all = shown_->Tracks();
    for (const auto& track : all) {
        // Only the PTTs shown in the current set are exported, and the time range applies only
        // when the set has fixes.
        if (!hiddenPtts_.count(track.ptt)) request.selection.ptts.push_back(track.ptt);
    }
    if (request.selection.ptts.empty()) {
        SetStatus(QStringLiteral("No PTT is shown: nothing to export."));
        return;
    }
    if (tracks::TimeSpanOf(*shown_)) {
        request.selection.from = EditFrom->dateTime().toSecsSinceEpoch();
        request.selection.to = EditTo->dateTime().toSecsSinceEpoch();
    }
    exporting_ = true;
    BtnExport->setEnabled(false);
    SetStatus(QStringLiteral("Exporting to %1...").arg(FromPath(output)));
    // The previous thread finished its work when it posted its result, so this join waits at most
    // for it to return before the new thread is assigned.
    if (exportThread_.joinable()) exportThread_.join();
    // The request is captured by value, so later changes in the window do not reach the running
    // export.
    exportThread_ = std::jthread([this, request](std::stop_token stop) {
        const exports::ExportResult result =
            exports::ExportReports(request, [&stop](const exports::ExportProgress&) { return !stop.stop_requested(); });
        // A stop request, such as the one jthread makes when it is destroyed, drops the result
        // without touching the window.
        if (stop.stop_requested()) return;
        QMetaObject::invokeMethod(
            this,
            [this, result, output = request.output] {
                // Runs on the window's thread; Export comes back only if report files are still
                // known.
                exporting_ = false;
                BtnExport->setEnabled(!reportFiles_.empty());
                if (result.status == exports::ExportResult::Status::Done) {
                    SetStatus(
                        QStringLiteral("%1 fixes exported to %2").arg(result.counts.exported).arg(FromPath(output)));
                } else {
                    SetStatus(QStringLiteral("Export failed: %1").arg(QString::fromStdString(result.problem)));
                }
            },
            Qt::QueuedConnection);
    });
}

}  // namespace tessel::gui
