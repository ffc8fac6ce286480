/*
 * The main window: a toolbar of fixed-size buttons, the table of converted rows, four text panels
 * and the summary memo. A RunEngine is handed the window itself and calls back into it to set
 * panel texts, add table rows, warn and ask yes/no questions. The widgets are built first and the
 * engine after them; SetUp then sizes everything from the dots-per-inch value. Table rows are
 * batched by a single-shot timer. Warnings collect in a list and are shown together once no run is
 * active and no warning box is already open; an unattended window prints warnings and questions to
 * stderr instead.
 */
#include "gui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "core/registry/settings_store.h"
#include "gui/about_box.h"
#include "gui/application_title.h"
#include "gui/conv_data_model.h"
#include "gui/conv_data_view.h"
#include "gui/dialogs/data_source_dialog.h"
#include "gui/dialogs/processing_options_dialog.h"
#include "gui/dialogs/ptt_properties_dialog.h"
#include "gui/dialogs/report_properties_dialog.h"
#include "gui/dpi_scaling.h"
#include "gui/elided_panel.h"
#include "gui/help_router.h"
#include "gui/tracks/tracks_window.h"
#include "gui/warning_box.h"

namespace tessel::gui {
namespace {

// Design sizes in pixels at 96 dpi; each use goes through ScaledPixels with dotsPerInch_, e.g. 692
// at 144 dpi is 1038.
constexpr int kClientWidth = 692;
constexpr int kClientHeight = 434;
constexpr int kToolBarHeight = 31;
constexpr int kToolButtonHeight = 25;
constexpr int kToolBarMargin = 2;
constexpr int kSeparatorWidth = 8;
// Room beside a caption inside its button's frame.
constexpr int kCaptionPadding = 12;
constexpr int kTableHeight = 271;
constexpr int kPanelWidth = 281;
constexpr int kPanelHeight = 17;
constexpr int kMemoHeight = 90;
constexpr int kTableFontPoints = 9;
// Rows wait at most this long before the table shows them.
constexpr int kTableFlushMs = 40;

// The Status panel's background while StatusColour::Lime is set.
const QColor kLimeGreen(0, 255, 0);

QString ApplicationTitle() {
    return QString::fromLatin1(kApplicationTitle);
}

QString FromStd(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Without a primary screen the design's 96 dpi is used, so sizes stay as designed; a fractional
// logical value is truncated, e.g. 119.8 becomes 119.
int ScreenDotsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(screen->logicalDotsPerInch()) : kDesignDotsPerInch;
}

ElidedPanel* TextPanel(const char* name, QWidget* parent) {
    auto* panel = new ElidedPanel(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel->setAutoFillBackground(true);
    panel->setTextInteractionFlags(Qt::NoTextInteraction);
    // Ignored horizontally: the panel takes whatever width the grid gives it, and ElidedPanel
    // shortens the path to fit.
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return panel;
}

}  // namespace

// A dotsPerInch of zero or less takes the primary screen's logical value.
MainWindow::MainWindow(SettingsStore& settings, int dotsPerInch, QWidget* parent, Attendance attendance)
    : QMainWindow(parent),
      settings_(settings),
      dotsPerInch_(dotsPerInch > 0 ? dotsPerInch : ScreenDotsPerInch()),
      dialogHooks_(DefaultDialogHooks()),
      warningBox_([this](const QString& text) { ShowWarningBox(this, text); }),
      questionBox_([this](const QString& text) {
          return QMessageBox::question(this, ApplicationTitle(), text, QMessageBox::Yes | QMessageBox::No,
                                       QMessageBox::No) == QMessageBox::Yes;
      }) {
    // These replacements overwrite both boxes set in the initialiser list, so an unattended window
    // never opens a warning or question box.
    if (attendance == Attendance::Unattended) {
        // A line for each warning of the box.
        warningBox_ = [](const QString& text) {
            // ShowHeldWarnings joins warnings with a blank line; splitting there gives one stderr
            // line per warning, with any inner line breaks turned into spaces.
            for (const QString& warning : text.split(QStringLiteral("\n\n"))) {
                std::fprintf(stderr, "tessel-gui: %s\n",
                             qPrintable(QString(warning).replace(QLatin1Char('\n'), QLatin1Char(' '))));
            }
        };
        // Every question is answered No, and the printed line ends with that answer.
        questionBox_ = [](const QString& text) {
            std::fprintf(stderr, "tessel-gui: %s No\n",
                         qPrintable(QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
            return false;
        };
    }
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ApplicationTitle());
    // No maximise button; SetUp also caps the width.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CreateToolBar());
    layout->addWidget(CreateClientPanel(), 1);
    setCentralWidget(client);

    // Single-shot: the first row of a batch starts it, and FlushTable runs once per batch.
    tableFlushTimer_.setSingleShot(true);
    tableFlushTimer_.setInterval(kTableFlushMs);
    connect(&tableFlushTimer_, &QTimer::timeout, this, &MainWindow::FlushTable);

    // Both handlers let the engine act first, then check whether the run has just ended, for the
    // Tracks window, and show any warnings that were held while it ran.
    loop_.SetHandlers({[this](const RunEvent& e) {
                           controller_->HandleEvent(e);
                           NoteRunEnd();
                           ShowHeldWarnings();
                       },
                       [this] {
                           controller_->OnSilenceTimeout();
                           NoteRunEnd();
                           ShowHeldWarnings();
                       }});
    // File requests are served on this thread: each costs microseconds on a local disk, while a
    // hand-over to a sleeping worker and back costs more than the work (the window still paints
    // between events, which arrive posted one at a time). A request that has to
    // wait (another program's lock, a pipe) and the moves of processed files go to a worker.
    controller_ = std::make_unique<RunEngine>(
        settings_, *this, loop_, [] { return std::time(nullptr); }, FileWorker::Mode::CallerThreadUnlessWaiting);
    // The PTT list is there for the dialogs from the start; a run loads it again at its start.
    controller_->Registry().Load();
    SetUp();
    // Made once and kept, unlike the dialogs made for each click, so the file list set through
    // SetFileList stays in it between openings.
    dataSource_ = new DataSourceDialog(settings_, dialogHooks_, this);
}

MainWindow::~MainWindow() = default;

// The design width is stored with the button, and SetUp fixes the final size. TabFocus means a
// click does not take the keyboard focus.
QPushButton* MainWindow::ToolBarButton(const char* name, const char* caption, int width,
                                       void (MainWindow::*handler)()) {
    auto* button = new QPushButton(QString::fromLatin1(caption), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QPushButton::clicked, this, handler);
    toolButtons_.push_back({button, width});
    return button;
}

QWidget* MainWindow::CreateToolBar() {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    // E.g. 31 pixels at 120 dpi is 31 * 120 / 96 = 38, with the remainder dropped.
    bar->setFixedHeight(ScaledPixels(kToolBarHeight, dotsPerInch_));
    // A narrowed window cuts the toolbar off at its right end.
    bar->setMinimumWidth(1);
    bar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    BtnDataSource = ToolBarButton("BtnDataSource", "Data Source", 100, &MainWindow::OnDataSourceClicked);
    BtnProcOptions = ToolBarButton("BtnProcOptions", "Processing Options", 100, &MainWindow::OnProcOptionsClicked);
    BtnReportProperties =
        ToolBarButton("BtnReportProperties", "Report Properties", 100, &MainWindow::OnReportPropertiesClicked);
    BtnPTTProperties = ToolBarButton("BtnPTTProperties", "PTT Properties", 100, &MainWindow::OnPTTPropertiesClicked);
    BtnTracks = ToolBarButton("BtnTracks", "Tracks", 100, &MainWindow::OnTracksClicked);
    BtnStart = ToolBarButton("BtnStart", "Start", 53, &MainWindow::Start);
    BtnStop = ToolBarButton("BtnStop", "Stop", 53, &MainWindow::Stop);
    BtnHelp = ToolBarButton("BtnHelp", "Help", 53, &MainWindow::OnHelpClicked);
    BtnAbout = ToolBarButton("BtnAbout", "About", 53, &MainWindow::OnAboutClicked);
    BtnExit = ToolBarButton("BtnExit", "Exit", 53, &MainWindow::OnExitClicked);
    // Start and Stop stay disabled until SetButtonEnabled turns them on.
    BtnStart->setEnabled(false);
    BtnStop->setEnabled(false);

    // The buttons sit on a strip of their own full width: a narrower window cuts the strip off
    // at the bar's right end, where a layout of the bar itself would push the buttons over one
    // another.
    auto* strip = new QWidget(bar);
    strip->setObjectName(QStringLiteral("ToolBarButtons"));
    auto* row = new QHBoxLayout(strip);
    // SetFixedSize makes the strip exactly as wide as its buttons and separators together.
    row->setSizeConstraint(QLayout::SetFixedSize);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const std::initializer_list<std::initializer_list<QPushButton*>> groups = {
        {BtnDataSource, BtnProcOptions, BtnReportProperties, BtnPTTProperties, BtnTracks},
        {BtnStart, BtnStop},
        {BtnHelp, BtnAbout, BtnExit}};
    // A sunken vertical line goes before every group except the first, so three groups get two
    // lines.
    for (const auto& group : groups) {
        if (row->count() > 0) {
            auto* line = new QFrame(strip);
            line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
            line->setFixedSize(ScaledPixels(kSeparatorWidth, dotsPerInch_),
                               ScaledPixels(kToolButtonHeight, dotsPerInch_));
            row->addWidget(line);
        }
        for (QPushButton* button : group) {
            // The buttons were created with the window as parent; they move onto the strip so that
            // its layout places them.
            button->setParent(strip);
            row->addWidget(button);
        }
    }
    auto* layout = new QHBoxLayout(bar);
    const int margin = ScaledPixels(kToolBarMargin, dotsPerInch_);
    layout->setContentsMargins(margin, 0, margin, 0);
    layout->setSpacing(0);
    layout->addWidget(strip, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // The stretch keeps the strip at the bar's left end when the window is wider than the buttons.
    layout->addStretch(1);
    return bar;
}

QWidget* MainWindow::CreateClientPanel() {
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    model_ = new ConvDataModel(this);
    // The separator is passed as a function that reads the setting when called, not as a fixed
    // value.
    ListViewConvData = new ConvDataView(
        *model_, [this] { return ReportSeparator(); }, panel);
    ListViewConvData->setObjectName(QStringLiteral("ListViewConvData"));
    ListViewConvData->setRootIsDecorated(false);
    ListViewConvData->setItemsExpandable(false);
    ListViewConvData->setUniformRowHeights(true);
    ListViewConvData->setAllColumnsShowFocus(true);
    ListViewConvData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Cell text is clipped at its column's edge rather than given an ellipsis.
    ListViewConvData->setTextElideMode(Qt::ElideNone);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(kTableFontPoints);
    ListViewConvData->setFont(fixed);
    ListViewConvData->header()->setStretchLastSection(false);
    ListViewConvData->header()->setSectionsMovable(false);
    // Column widths are the model's design widths, scaled; e.g. a 60-pixel column at 120 dpi
    // becomes 75.
    for (int column = 0; column < ConvDataModel::kColumnCount; ++column) {
        ListViewConvData->header()->resizeSection(column,
                                                  ScaledPixels(ConvDataModel::ColumnAt(column).width, dotsPerInch_));
    }
    // The table may shrink to a third of its design height: 271 at 96 dpi gives 90.
    ListViewConvData->setMinimumHeight(ScaledPixels(kTableHeight, dotsPerInch_) / 3);

    PanelDataSource = TextPanel("PanelDataSource", panel);
    PanelReportDest = TextPanel("PanelReportDest", panel);
    PanelReportFileMode = TextPanel("PanelReportFileMode", panel);
    PanelStatus = TextPanel("PanelStatus", panel);
    // At least one line of the window's font plus 2 pixels, so a large desktop font is not cut
    // off; e.g. at 96 dpi a font height of 19 gives max(17, 21) = 21.
    const int panelHeight = std::max(ScaledPixels(kPanelHeight, dotsPerInch_), fontMetrics().height() + 2);

    MemoSummary = new QPlainTextEdit(panel);
    MemoSummary->setObjectName(QStringLiteral("MemoSummary"));
    MemoSummary->setReadOnly(true);
    // Not a tab stop; a click gives it the keyboard for Ctrl+A and Ctrl+C, and the keyboard's
    // cursor scrolls it.
    MemoSummary->setFocusPolicy(Qt::ClickFocus);
    MemoSummary->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    MemoSummary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoSummary->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoSummary->setFixedHeight(ScaledPixels(kMemoHeight, dotsPerInch_));
    // Ignored horizontally: its width comes from the grid's column stretch, not from its text.
    MemoSummary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(ScaledPixels(8, dotsPerInch_));
    grid->setVerticalSpacing(0);
    const std::pair<const char*, ElidedPanel*> panels[] = {{"Data Source", PanelDataSource},
                                                           {"Report Destination", PanelReportDest},
                                                           {"Report File Mode", PanelReportFileMode},
                                                           {"Status", PanelStatus}};
    auto* summaryLabel = new QLabel(QStringLiteral("Summary"), panel);
    summaryLabel->setObjectName(QStringLiteral("LabelSummary"));
    // Row 0 holds only the Summary caption above the memo; row 1 holds the label column, the panel
    // column and the memo side by side.
    grid->addWidget(summaryLabel, 0, 2, Qt::AlignLeft | Qt::AlignBottom);
    auto* panelColumn = new QVBoxLayout;
    panelColumn->setSpacing(0);
    auto* labelColumn = new QVBoxLayout;
    labelColumn->setSpacing(0);
    // Each label and its panel share the same fixed height and get a stretch above them, so labels
    // stay level with their panels as the memo's height is shared out.
    for (const auto& [caption, text] : panels) {
        text->setFixedHeight(panelHeight);
        text->setMinimumWidth(ScaledPixels(kPanelWidth, dotsPerInch_) / 2);
        auto* label = new QLabel(QString::fromLatin1(caption), panel);
        label->setFixedHeight(panelHeight);
        labelColumn->addStretch(1);
        labelColumn->addWidget(label);
        panelColumn->addStretch(1);
        panelColumn->addWidget(text);
    }
    grid->addLayout(labelColumn, 1, 0);
    grid->addLayout(panelColumn, 1, 1);
    grid->addWidget(MemoSummary, 1, 2);
    // Spare width is split evenly between the panels and the memo; the label column keeps its
    // natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(panel);
    const int margin = ScaledPixels(6, dotsPerInch_);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(ScaledPixels(4, dotsPerInch_));
    layout->addWidget(ListViewConvData, 1);
    layout->addLayout(grid);
    return panel;
}

void MainWindow::SetUp() {
    // Each button's width is the larger of its scaled design width and its caption plus padding;
    // e.g. with a design width of 100 at 96 dpi, a 110-pixel caption gives 110 + 12 = 122.
    for (const auto& [button, width] : toolButtons_) {
        // A desktop font wider than the design's gets room for the whole caption.
        const int caption =
            button->fontMetrics().horizontalAdvance(button->text()) + ScaledPixels(kCaptionPadding, dotsPerInch_);
        button->setFixedSize(std::max(ScaledPixels(width, dotsPerInch_), caption),
                             ScaledPixels(kToolButtonHeight, dotsPerInch_));
    }
    QWidget* bar = findChild<QWidget*>(QStringLiteral("ToolBar1"));
    // The strip's layout is activated before the bar's, whose minimum width depends on it, and
    // both before showing, so the fixed button sizes just set are counted.
    toolButtons_.front().button->parentWidget()->layout()->activate();
    bar->layout()->activate();
    // The window is at least as wide as the whole toolbar, so every button is visible at first.
    resize(std::max(ScaledPixels(kClientWidth, dotsPerInch_), bar->layout()->minimumSize().width()),
           ScaledPixels(kClientHeight, dotsPerInch_));
    // Taller and narrower, never wider.
    setMaximumWidth(width());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centred on the primary screen's available area, which leaves out panels and task bars.
        move(screen->availableGeometry().center() - rect().center());
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, as after un-minimising; only the
    // program's own show() refreshes the panels.
    if (!event->spontaneous()) FormShow();
}

void MainWindow::FormShow() {
    controller_->RefreshPanels();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The engine decides whether the window may close; ignoring the event keeps it open. The Exit
    // button's close() passes through here too.
    if (controller_->CanClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::SetDialogHooks(DialogHooks hooks) {
    dialogHooks_ = std::move(hooks);
    // The kept Data Source dialog gets the new hooks as well; the other dialogs take dialogHooks_
    // when they are made.
    dataSource_->SetHooks(dialogHooks_);
}

void MainWindow::SetFileList(const std::vector<std::string>& files) {
    dataSource_->SetFileList(files);
}

std::vector<std::string> MainWindow::FileList() const {
    return dataSource_->FileList();
}

void MainWindow::ClearFileList() {
    dataSource_->ClearFileList();
}

void MainWindow::OnDataSourceClicked() {
    dataSource_->SetTag(0);
    dialogHooks_.execDialog(*dataSource_);
    // The panels are refreshed after the dialog closes, whatever its result.
    controller_->RefreshPanels();
}

void MainWindow::OnProcOptionsClicked() {
    ProcessingOptionsDialog dialog(settings_, dialogHooks_, this);
    dialogHooks_.execDialog(dialog);
}

void MainWindow::OnReportPropertiesClicked() {
    {
        ReportPropertiesDialog dialog(settings_, dialogHooks_, this);
        dialogHooks_.execDialog(dialog);
    }
    controller_->RefreshPanels();
}

void MainWindow::OnPTTPropertiesClicked() {
    PttPropertiesDialog dialog(settings_, dialogHooks_, this);
    // The dialog is given the engine's PTT list, which the constructor has already loaded.
    dialog.SetRegistry(&controller_->Registry());
    dialogHooks_.execDialog(dialog);
}

void MainWindow::OnTracksClicked() {
    TracksWindow& window = Tracks();
    window.show();
    window.raise();
    window.activateWindow();
}

// Created on first use and kept. Opened during a run it is given no report files; otherwise it
// gets the files the last run wrote.
TracksWindow& MainWindow::Tracks() {
    if (!tracksWindow_) {
        tracksWindow_ = new TracksWindow(runFixes_, this);
        // The reports of a run that has ended hold all its fixes; the table may have had room for
        // only some of them.
        const bool running = controller_->IsRunActive();
        tracksWindow_->ShowRun(running, running ? std::vector<std::filesystem::path>{} : WrittenReports());
    }
    return *tracksWindow_;
}

std::vector<std::filesystem::path> MainWindow::WrittenReports() const {
    std::vector<std::filesystem::path> paths;
    // The folder is the Report Destination panel's text as the engine holds it; each written
    // report name is joined onto it.
    const std::filesystem::path folder(controller_->PanelText(Panel::ReportDest));
    for (const std::string& name : runFixes_.WrittenReports()) paths.push_back(folder / name);
    return paths;
}

// The Tracks window is told only on the change from active to inactive; runWasActive_ then follows
// the engine, so later calls do nothing until the next start.
void MainWindow::NoteRunEnd() {
    const bool active = controller_->IsRunActive();
    if (runWasActive_ && !active && tracksWindow_) tracksWindow_->RunEnded(WrittenReports());
    runWasActive_ = active;
}

void MainWindow::Start() {
    // While holdWarnings_ is set, warnings raised inside Start stay in the list. Setting
    // runWasActive_ afterwards means a run that has already ended inside Start still reaches the
    // Tracks window.
    holdWarnings_ = true;
    controller_->Start();
    runWasActive_ = true;
    NoteRunEnd();
    holdWarnings_ = false;
    // The warnings of the start (the PTT list, the data source, the port) come at once.
    ShowHeldWarnings(true);
}

void MainWindow::Stop() {
    controller_->Stop();
    NoteRunEnd();
    ShowHeldWarnings();
}

QString MainWindow::ReportSeparator() const {
    // The rule of the run engine: any type other than "CSV" is TSV.
    return settings_.ReadString("ReportProperties", "FileType", "CSV") == "CSV" ? QStringLiteral(",")
                                                                                : QStringLiteral("\t");
}

void MainWindow::OnHelpClicked() {
    ShowHelpTopic(*this, kHelpContents);
}

void MainWindow::OnAboutClicked() {
    AboutBox box(settings_, this);
    box.exec();
}

void MainWindow::OnExitClicked() {
    close();
}

void MainWindow::AddSummaryLine(std::string_view line) {
    runFixes_.AddSummaryLine(line);
    MemoSummary->appendPlainText(FromStd(line));
    // Keeps the newest line in view after each append.
    MemoSummary->verticalScrollBar()->setValue(MemoSummary->verticalScrollBar()->maximum());
}

void MainWindow::ClearSummary() {
    // Only the memo is cleared; runFixes_ is left as it is here.
    MemoSummary->clear();
}

void MainWindow::SetPanelText(Panel panel, std::string_view text) {
    // Indexed by the Panel value, so this order must match Panel's enumerators; CreateClientPanel
    // lists the panels in the same order.
    ElidedPanel* const panels[] = {PanelDataSource, PanelReportDest, PanelReportFileMode, PanelStatus};
    panels[static_cast<std::size_t>(panel)]->SetFullText(FromStd(text));
}

void MainWindow::SetStatusColour(StatusColour colour) {
    QPalette palette = PanelStatus->palette();
    // Any colour other than Lime puts back the application's button colour.
    palette.setColor(QPalette::Window,
                     colour == StatusColour::Lime ? kLimeGreen : QApplication::palette().color(QPalette::Button));
    PanelStatus->setPalette(palette);
}

void MainWindow::SetButtonEnabled(ToolButton button, bool enabled) {
    // Indexed by ToolButton; Tracks, Help, About and Exit are not in this array and cannot be
    // switched through this method.
    QPushButton* const buttons[] = {BtnDataSource,    BtnProcOptions, BtnReportProperties,
                                    BtnPTTProperties, BtnStart,       BtnStop};
    buttons[static_cast<std::size_t>(button)]->setEnabled(enabled);
}

void MainWindow::ClearTable() {
    // A pending flush is dropped along with the rows, and the Tracks window starts over too.
    tableFlushTimer_.stop();
    scrollToEnd_ = false;
    model_->Clear();
    // A new run.
    runFixes_.Clear();
    if (tracksWindow_) tracksWindow_->RunStarted();
}

void MainWindow::AppendTableRow(const ConvertedRow& row) {
    model_->Append(row);
    // The first row of a batch starts the timer, so rows appended within the next 40 ms are
    // flushed together.
    if (!tableFlushTimer_.isActive()) tableFlushTimer_.start();
    // The Tracks window is told only when runFixes_.AddRow returns true.
    if (runFixes_.AddRow(row) && tracksWindow_) tracksWindow_->RunRowsAdded();
}

void MainWindow::RemoveFirstTableRows(std::size_t count) {
    // Repainting waits for the next batch anyway; the removal itself is one model change.
    model_->RemoveFirstRows(count);
}

// Scrolling waits for the flush, so the view scrolls only once the new rows are in it.
void MainWindow::ScrollTableToEnd() {
    scrollToEnd_ = true;
    if (!tableFlushTimer_.isActive()) tableFlushTimer_.start();
}

void MainWindow::FlushTable() {
    // Also called directly, not only by the timer, so a running timer is stopped first.
    tableFlushTimer_.stop();
    model_->Flush();
    if (scrollToEnd_) {
        scrollToEnd_ = false;
        ListViewConvData->scrollToBottom();
    }
}

void MainWindow::ShowWarning(std::string_view text) {
    // Every warning goes through the held list, so one that arrives while a box is open or a run
    // is active waits like the others.
    heldWarnings_ << FromStd(text);
    ShowHeldWarnings();
}

void MainWindow::ShowHeldWarnings(bool evenDuringRun) {
    // A box runs its own event loop, in which the run goes on and may warn again: those warnings
    // wait for this box to close, and for the run's end.
    if (showingWarnings_) return;
    showingWarnings_ = true;
    // Loops because warnings may arrive while a box is open. evenDuringRun applies only to the
    // first box; later ones wait for the run's end. A null controller_ covers warnings raised
    // before the engine exists.
    while (!heldWarnings_.isEmpty() && !holdWarnings_ &&
           (evenDuringRun || !controller_ || !controller_->IsRunActive())) {
        evenDuringRun = false;
        // All warnings held so far go into one box, separated by a blank line.
        const QString text = heldWarnings_.join(QStringLiteral("\n\n"));
        heldWarnings_.clear();
        warningBox_(text);
    }
    showingWarnings_ = false;
}

bool MainWindow::AskYesNo(std::string_view text) {
    // In an unattended window the answer is always No.
    return questionBox_(FromStd(text));
}

}  // namespace tessel::gui
