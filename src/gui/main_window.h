#pragma once
// The main window: toolbar, converted-data table, the four panels and the summary box. It is the
// run engine's view; the run itself (Start, Stop, events, panels' texts) is RunEngine's.
//
// Here and in the dialogs, classes have Qt names, while every widget keeps the object name of the
// window's design (BtnStart, PanelStatus, ListViewConvData, EditFolder, ...), so that tests, and
// anyone reading a window against its design, find it by that name.

#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/run/run_engine.h"
#include "core/run/run_view.h"
#include "core/tracks/run_fixes.h"
#include "gui/dialogs/dialog_hooks.h"
#include "gui/qt_event_loop.h"

class QPlainTextEdit;
class QPushButton;

namespace tessel {
class SettingsStore;
}

namespace tessel::gui {

class ConvDataModel;
class ConvDataView;
class DataSourceDialog;
class ElidedPanel;
class TracksWindow;

class MainWindow final : public QMainWindow, public RunView {
    Q_OBJECT

public:
    // Message boxes of a run; tests put their own answers in. The warnings of a run's start come
    // in one box, and so do those that come later in the run, once it has ended (a box per file
    // that could not be moved would have to be closed one by one).
    using WarningBox = std::function<void(const QString& text)>;
    using QuestionBox = std::function<bool(const QString& text)>;

    // Unattended (a picture of a run, nobody at the screen): a message box goes to stderr and a
    // question takes its default answer, No.
    enum class Attendance { Attended, Unattended };

    // `dotsPerInch` 0: the screen's logical dots per inch.
    explicit MainWindow(SettingsStore& settings, int dotsPerInch = 0, QWidget* parent = nullptr,
                        Attendance attendance = Attendance::Attended);
    ~MainWindow() override;

    RunEngine& Controller() { return *controller_; }
    SettingsStore& Settings() { return settings_; }
    void SetWarningBox(WarningBox box) { warningBox_ = std::move(box); }
    void SetQuestionBox(QuestionBox box) { questionBox_ = std::move(box); }
    // The stock dialogs and message boxes of the settings dialogs; tests put their own answers in.
    void SetDialogHooks(DialogHooks hooks);
    // The data source dialog, made with the window and kept: its file list outlives each showing.
    DataSourceDialog& DataSource() { return *dataSource_; }
    // Fills the data source dialog's list of user-chosen files.
    void SetFileList(const std::vector<std::string>& files);
    // Shows the rows that wait for the next batch at once.
    void FlushTable();

    void OnDataSourceClicked();
    void OnProcOptionsClicked();
    void OnReportPropertiesClicked();
    void OnPTTPropertiesClicked();
    void OnTracksClicked();
    // The Tracks window, made at its first showing (or here) and kept.
    TracksWindow& Tracks();
    void Start();
    void Stop();
    void OnHelpClicked();
    void OnAboutClicked();
    void OnExitClicked();

    // RunView
    void AddSummaryLine(std::string_view line) override;
    void ClearSummary() override;
    void SetPanelText(Panel panel, std::string_view text) override;
    void SetStatusColour(StatusColour colour) override;
    void SetButtonEnabled(ToolButton button, bool enabled) override;
    void ClearTable() override;
    void AppendTableRow(const ConvertedRow& row) override;
    void RemoveFirstTableRows(std::size_t count) override;
    void ScrollTableToEnd() override;
    void ShowWarning(std::string_view text) override;
    bool AskYesNo(std::string_view text) override;
    std::vector<std::string> FileList() const override;
    void ClearFileList() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A toolbar button and its width at 96 dots per inch.
    struct ToolBarEntry {
        QPushButton* button;
        int width;
    };

    QWidget* CreateToolBar();
    QWidget* CreateClientPanel();
    void SetUp();
    void FormShow();
    QPushButton* ToolBarButton(const char* name, const char* caption, int width, void (MainWindow::*handler)());
    // The field separator of the report files, as the next run would write them.
    QString ReportSeparator() const;
    // Shows the held warnings in one box, unless a run is still going (or `evenDuringRun`).
    void ShowHeldWarnings(bool evenDuringRun = false);
    // Tells the Tracks window when a run has ended, and which reports it wrote.
    void NoteRunEnd();
    std::vector<std::filesystem::path> WrittenReports() const;

    SettingsStore& settings_;
    int dotsPerInch_;

    QPushButton* BtnDataSource = nullptr;
    QPushButton* BtnProcOptions = nullptr;
    QPushButton* BtnReportProperties = nullptr;
    QPushButton* BtnPTTProperties = nullptr;
    QPushButton* BtnTracks = nullptr;
    QPushButton* BtnStart = nullptr;
    QPushButton* BtnStop = nullptr;
    QPushButton* BtnHelp = nullptr;
    QPushButton* BtnAbout = nullptr;
    QPushButton* BtnExit = nullptr;
    // Left to right; groups of buttons are set apart by separators.
    std::vector<ToolBarEntry> toolButtons_;

    ConvDataModel* model_ = nullptr;
    ConvDataView* ListViewConvData = nullptr;
    ElidedPanel* PanelDataSource = nullptr;
    ElidedPanel* PanelReportDest = nullptr;
    ElidedPanel* PanelReportFileMode = nullptr;
    ElidedPanel* PanelStatus = nullptr;
    QPlainTextEdit* MemoSummary = nullptr;

    // Batches table rows: a run adds them far faster than anyone reads them.
    QTimer tableFlushTimer_;
    bool scrollToEnd_ = false;

    DialogHooks dialogHooks_;
    DataSourceDialog* dataSource_ = nullptr;
    WarningBox warningBox_;
    QuestionBox questionBox_;
    QStringList heldWarnings_;
    bool holdWarnings_ = false;     // while Start runs
    bool showingWarnings_ = false;  // while the box is open

    // The run's Good fixes as the table gets them, for the Tracks window.
    tracks::RunFixes runFixes_;
    TracksWindow* tracksWindow_ = nullptr;
    bool runWasActive_ = false;

    // Declared last: the controller's threads post to the loop until the controller is gone.
    QtEventLoop loop_;
    std::unique_ptr<RunEngine> controller_;
};

}  // namespace tessel::gui
