/*
 * Runs the main window on a live receiver simulated by a pseudo-terminal. Settings name the slave
 * path as the KORU-400 port, lines written to the pair reach the window, and they fill the table
 * while the status turns lime. After silence the status returns to listening, and Stop closes the
 * port and writes the report. StatusRecorder logs every palette change on the status panel,
 * because the lime state can pass before a polling wait would see it. A second test names a port
 * path that does not exist and expects one warning from the injected box.
 */
#include <gtest/gtest.h>

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>

#include "gui/main_window.h"
#include "gui_fixture.h"
#include "support/pty_pair.h"

namespace tessel::test {
namespace {

using gui::MainWindow;

// Matches the PTT123456 entry written into the settings.
constexpr std::uint32_t kPttId = 123456;
const QColor kLime(0, 255, 0);

// One first fix plus two later fixes, so each message gives three table rows. shift moves the
// longitude so that the messages differ.
std::vector<std::uint8_t> ThreeFixMessage(std::int32_t shift) {
    msgenc::FixMessage m;
    m.format = 3;
    m.length = 19;
    m.longitude = 1234567 + shift;
    m.latitude = -456789;
    m.dayOfYear = 187;
    m.hour = 6;
    m.minute = 30;
    m.laterFixes = {msgenc::LaterFix{50, 50, 0, false}, msgenc::LaterFix{-50, 100, 3, false}};
    return msgenc::EncodeFixMessage(m);
}

// Every text and colour the status panel takes, as it takes them.
class StatusRecorder : public QObject {
public:
    // Installs itself as the panel's event filter for the recorder's lifetime.
    explicit StatusRecorder(QLabel* panel) : panel_(panel) { panel->installEventFilter(this); }
    std::vector<std::pair<QString, QColor>> seen;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Each palette change is recorded with the panel's text at that moment and its Window
        // colour.
        if (event->type() == QEvent::PaletteChange) {
            seen.emplace_back(panel_->text(), panel_->palette().color(QPalette::Window));
        }
        // Returning false lets the panel still handle every event.
        return false;
    }

private:
    QLabel* panel_;
};

TEST(LiveRun, KoruLinesFillTheTableAndTurnTheStatusLime) {
    PtyPair receiver;
    ASSERT_TRUE(receiver.Valid());
    GuiFixture fixture;
    WriteFile(fixture.SettingsPath(), "[DataSource]\nDevice=KORU-400\nComPort=" + receiver.SlavePath() +
                                          "\n[ReportProperties]\nFolder=" + fixture.ReportDir().string() +
                                          "\n[PTTProperties]\nPTT123456=USER,Yes,123456,0000000,30,minutes,0,0\n");
    SettingsStore settings(fixture.SettingsPath());
    MainWindow form(settings, 96);
    form.show();
    auto* status = form.findChild<QLabel*>("PanelStatus");
    auto* table = form.findChild<QTreeView*>("ListViewConvData");
    auto* memo = form.findChild<QPlainTextEdit*>("MemoSummary");
    EXPECT_EQ(form.findChild<QLabel*>("PanelDataSource")->text().toStdString(), "KORU-400 on " + receiver.SlavePath());
    StatusRecorder recorder(status);

    QTest::mouseClick(form.findChild<QPushButton*>("BtnStart"), Qt::LeftButton);
    EXPECT_EQ(status->text(), "Listening for Uplink data...");
    EXPECT_EQ(memo->toPlainText(), "COM Port opened.");
    EXPECT_TRUE(form.findChild<QPushButton*>("BtnStop")->isEnabled());

    constexpr int kMessages = 4;
    // Four messages, 60 s apart starting at kTx, each with a different longitude shift.
    for (int i = 0; i < kMessages; ++i) {
        ASSERT_TRUE(receiver.Send(
            msgenc::Koru400Line(kTx + 60 * static_cast<std::uint32_t>(i), kPttId, ThreeFixMessage(i * 100)) + "\r\n"));
    }
    // 12 rows, three fixes for each of the four messages.
    ASSERT_TRUE(WaitUntil([&] { return table->model()->rowCount() == 3 * kMessages; }));
    EXPECT_EQ(table->model()->index(0, 2).data().toString(), "123456");
    EXPECT_EQ(table->model()->index(0, 4).data().toString(), "Good");
    // Rows for later fixes leave the PTT column empty.
    EXPECT_EQ(table->model()->index(1, 2).data().toString(), "");  // a later fix of the same message
    // Row 9 is the first fix of the fourth message. Its time is kTx plus 180 s, so 06:58:58
    // becomes 07:01:58 with TZ set to UTC.
    EXPECT_EQ(table->model()->index(9, 0).data().toString(), "2009.07.06");
    EXPECT_EQ(table->model()->index(9, 1).data().toString(), "07:01:58");

    // The lime acquiring state is looked for in the recorded history, not the current state.
    const auto acquiring = std::find_if(recorder.seen.begin(), recorder.seen.end(), [](const auto& s) {
        return s.first == "Acquiring Uplink data..." && s.second == kLime;
    });
    EXPECT_NE(acquiring, recorder.seen.end());

    // Two seconds of silence: back to listening, in the button-face colour.
    ASSERT_TRUE(WaitUntil([&] { return status->text() == "Listening for Uplink data..."; }));
    // Back in listening, the panel takes the application's button colour.
    EXPECT_EQ(status->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    EXPECT_TRUE(form.Controller().IsRunActive());

    QTest::mouseClick(form.findChild<QPushButton*>("BtnStop"), Qt::LeftButton);
    // Stop is synchronous: the run is inactive as soon as the click returns.
    EXPECT_FALSE(form.Controller().IsRunActive());
    EXPECT_EQ(status->text(), "Waiting for Start");
    const QStringList summary = memo->toPlainText().split('\n');
    EXPECT_TRUE(summary.contains("COM port closed."));
    EXPECT_EQ(summary.back(), "12 Fixes written to 123456.csv");
    const std::string report = ReadFile(fixture.ReportDir() / "123456.csv");
    // One line per fix, each ending in a newline; the first carries kTx's date and time.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 12);
    EXPECT_TRUE(report.starts_with("2009.07.06,06:58:58,123456,1,Good,"));
}

TEST(LiveRun, APortThatDoesNotOpenIsAWarningBox) {
    GuiFixture fixture;
    WriteFile(fixture.SettingsPath(), "[DataSource]\nDevice=KORUB\nComPort=" + fixture.Path("no-such-tty").string() +
                                          "\n[ReportProperties]\nFolder=" + fixture.ReportDir().string() + "\n");
    SettingsStore settings(fixture.SettingsPath());
    MainWindow form(settings, 96);
    std::vector<QString> warnings;
    form.SetWarningBox([&](const QString& text) { warnings.push_back(text); });
    form.show();
    QTest::mouseClick(form.findChild<QPushButton*>("BtnStart"), Qt::LeftButton);
    // Exactly one warning with this text, and the run never becomes active.
    EXPECT_EQ(warnings, std::vector<QString>{"The specified COM port could not be opened"});
    EXPECT_EQ(form.findChild<QLabel*>("PanelStatus")->text(), "Waiting for Start");
    EXPECT_FALSE(form.Controller().IsRunActive());
}

}  // namespace
}  // namespace tessel::test
