/*
 * Drives the real main window through file-based runs. Each test writes input listings and
 * settings with GuiFixture, builds a MainWindow on a SettingsStore, clicks Start, and serves the
 * event loop until the controller reports no active run. Results are read back from named child
 * widgets: the status and data-source panels, the conversion table and the summary memo. The first
 * test checks the window against EngineRun on the same inputs; the others cover file lists, Stop,
 * closing during a run and a report lock held by another process. WriteLongInput makes runs long
 * enough for a test to act while they are still active.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <ctime>

#include "gui/main_window.h"
#include "gui_fixture.h"

namespace tessel::test {
namespace {

using gui::MainWindow;

class FileRun : public ::testing::Test {
protected:
    template <typename T>
    T* Child(MainWindow& form, const char* name) {
        // findChild searches all descendants by object name and gives null when none matches.
        return form.findChild<T*>(QString::fromLatin1(name));
    }

    // The ASSERT macros return only from this helper, so a failed Click marks the test failed
    // while the calling test goes on.
    void Click(MainWindow& form, const char* button) {
        QPushButton* b = Child<QPushButton>(form, button);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    std::vector<std::string> Summary(MainWindow& form) {
        std::vector<std::string> lines;
        const QString text = Child<QPlainTextEdit>(form, "MemoSummary")->toPlainText();
        // QString::split on an empty text would yield one empty line; returning early gives an
        // empty vector instead.
        if (text.isEmpty()) return lines;
        for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
        return lines;
    }

    bool WaitForRunEnd(MainWindow& form) {
        // Uses the kWaitMs default and returns false if the run is still active when that runs
        // out.
        return WaitUntil([&] { return !form.Controller().IsRunActive(); });
    }

    // Many messages in three files: a run that lasts while the test acts on it.
    void WriteLongInput() {
        // Three files of 300 messages each. At four fixes per message, that is the 3600 fixes the
        // later tests expect.
        for (const char* name : {"1.ds", "2.ds", "3.ds"}) fixture.WriteInput(name, DsListing(12345, 300, kTx, 10));
    }

    GuiFixture fixture;
};

TEST_F(FileRun, StartConvertsWhatTheEngineConverts) {
    fixture.WriteInput("a.ds", DsListing(12345, 3, kTx, 10));
    // 54321 has no PTTProperties entry, so its messages count as examined but give no report file.
    fixture.WriteInput("b.ds", DsListing(54321, 2, kTx, 10));  // not declared: examined, not converted
    fixture.WriteInput("c.txt", {"Dear diary,", "nothing here is a transmission."});
    fixture.WriteInput("d.ds", DsListing(12345, 1, kTx, 10));
    // The engine writes into engine-reports so its CSV cannot be mistaken for the window's. The
    // folder must exist before the run.
    fixture.WriteSettings(kManualPtt12345, fixture.Path("engine-reports"));
    std::filesystem::create_directories(fixture.Path("engine-reports"));
    const RecordingView engine = EngineRun(fixture.SettingsPath());
    // 16 rows come from four 12345 messages, three in a.ds and one in d.ds, at four fixes each;
    // c.txt adds none.
    ASSERT_EQ(engine.table.size(), 16u);

    // Rewritten with the default report folder, which is the one the window writes to.
    fixture.WriteSettings(kManualPtt12345);
    SettingsStore settings(fixture.SettingsPath());
    MainWindow form(settings, 96);
    form.show();
    EXPECT_EQ(Child<QLabel>(form, "PanelStatus")->text(), "Waiting for Start");
    EXPECT_EQ(Child<QLabel>(form, "PanelDataSource")->text().toStdString(), fixture.InputDir().string() + "/*.*");
    Click(form, "BtnStart");
    ASSERT_TRUE(WaitForRunEnd(form));

    auto* table = Child<QTreeView>(form, "ListViewConvData");
    // The table can fill after the run ends, so the row count gets its own wait.
    ASSERT_TRUE(WaitUntil([&] { return table->model()->rowCount() == static_cast<int>(engine.table.size()); }));
    for (int r = 0; r < table->model()->rowCount(); ++r) {
        const ConvertedRow& e = engine.table[static_cast<std::size_t>(r)];
        // The nine columns, in table order, that each row is compared on.
        const std::string expected[] = {e.txDate,  e.txTime,  e.pttId,   std::to_string(e.fixNumber),
                                        e.status,  e.fixDate, e.fixTime, e.longitude,
                                        e.latitude};
        for (int c = 0; c < 9; ++c) {
            EXPECT_EQ(table->model()->index(r, c).data().toString().toStdString(), expected[c]) << r << "," << c;
        }
    }
    EXPECT_EQ(Summary(form), engine.summary);
    EXPECT_EQ(Summary(form).back(), "16 Fixes written to 12345.csv");
    EXPECT_EQ(ReadFile(fixture.ReportDir() / "12345.csv"), ReadFile(fixture.Path("engine-reports") / "12345.csv"));
    EXPECT_FALSE(std::filesystem::exists(fixture.ReportDir() / "54321.csv"));
    EXPECT_EQ(Child<QLabel>(form, "PanelStatus")->text(), "Waiting for Start");
    EXPECT_TRUE(Child<QPushButton>(form, "BtnStart")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(form, "BtnStop")->isEnabled());
}

TEST_F(FileRun, AFileListRunTakesTheWindowsList) {
    fixture.WriteInput("a.ds", DsListing(12345, 2, kTx, 10));
    // A FILELIST source reads no folder; the files come from SetFileList below.
    WriteFile(fixture.SettingsPath(), "[DataSource]\nDevice=FILELIST\n[ReportProperties]\nFolder=" +
                                          fixture.ReportDir().string() + "\n" + kManualPtt12345);
    SettingsStore settings(fixture.SettingsPath());
    MainWindow form(settings, 96);
    const std::string path = (fixture.InputDir() / "a.ds").string();
    form.SetFileList({path});
    form.show();
    EXPECT_EQ(Child<QLabel>(form, "PanelDataSource")->text().toStdString(), path);
    Click(form, "BtnStart");
    ASSERT_TRUE(WaitForRunEnd(form));
    // One file of two messages gives eight fixes.
    EXPECT_EQ(Summary(form).back(), "8 Fixes written to 12345.csv");
    // Once the run has taken the list, the status falls back to waiting for a data source.
    EXPECT_TRUE(form.FileList().empty());  // a run takes the list
    EXPECT_EQ(Child<QLabel>(form, "PanelStatus")->text(), "Waiting for Data Source");
}

TEST_F(FileRun, StopEndsTheRunWithProcessingAborted) {
    WriteLongInput();
    fixture.WriteSettings(kManualPtt12345);
    SettingsStore settings(fixture.SettingsPath());
    MainWindow form(settings, 96);
    form.show();
    Click(form, "BtnStart");
    // Checked right after the click: Start changes the status and disables Start and Data Source
    // synchronously.
    EXPECT_EQ(Child<QLabel>(form, "PanelStatus")->text(), "Processing...");
    EXPECT_FALSE(Child<QPushButton>(form, "BtnStart")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(form, "BtnDataSource")->isEnabled());
    // Stop is clicked while the long input is still being read, and Stop disables itself at once.
    Click(form, "BtnStop");
    EXPECT_FALSE(Child<QPushButton>(form, "BtnStop")->isEnabled());
    ASSERT_TRUE(WaitForRunEnd(form));

    const auto summary = Summary(form);
    ASSERT_GE(summary.size(), 4u);
    const auto aborted = std::find(summary.begin(), summary.end(), "Processing aborted.");
    ASSERT_NE(aborted, summary.end());
    ASSERT_NE(aborted + 1, summary.end());
    // The line after "Processing aborted." reports how many transmissions were examined. The count
    // varies with timing, so only its ending is checked.
    EXPECT_TRUE((aborted + 1)->ends_with(" Transmissions examined."));
    EXPECT_EQ(std::find(summary.begin(), summary.end(), "Conversion complete."), summary.end());
    EXPECT_EQ(Child<QLabel>(form, "PanelStatus")->text(), "Waiting for Start");
}

TEST_F(FileRun, ClosingDuringARunAsksAndNoKeepsItGoing) {
    WriteLongInput();
    fixture.WriteSettings(kManualPtt12345);
    SettingsStore settings(fixture.SettingsPath());
    MainWindow form(settings, 96);
    std::vector<QString> questions;
    // The injected question box records the text and answers No, with no modal box shown.
    form.SetQuestionBox([&](const QString& text) {
        questions.push_back(text);
        return false;
    });
    form.show();
    Click(form, "BtnStart");

    // close() returns false because the window refuses the close event when the answer is No.
    EXPECT_FALSE(form.close());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Data processing is still active.\nDo you really want to exit?");
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.Controller().IsRunActive());

    ASSERT_TRUE(WaitForRunEnd(form));
    const auto summary = Summary(form);
    EXPECT_NE(std::find(summary.begin(), summary.end(), "Conversion complete."), summary.end());
    // The refused close left the run alone, so all 3600 fixes are still written.
    EXPECT_EQ(summary.back(), "3600 Fixes written to 12345.csv");

    // Idle: the window closes without asking.
    EXPECT_TRUE(form.close());
    // Still one question: once idle, the window closes without asking.
    EXPECT_EQ(questions.size(), 1u);
}

TEST_F(FileRun, TheClosingQuestionIsAMessageBoxCaptionedTessel) {
    WriteLongInput();
    fixture.WriteSettings(kManualPtt12345);
    SettingsStore settings(fixture.SettingsPath());
    MainWindow form(settings, 96);
    form.show();
    Click(form, "BtnStart");

    QString title;
    QString text;
    // With no injected box, close() opens a real modal QMessageBox and blocks in its loop. This
    // timer polls every 10 ms from inside that loop, stops on the first box it finds, records it
    // and presses No.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        answer.stop();
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::No)->click();
    });
    answer.start(10);
    EXPECT_FALSE(form.close());
    EXPECT_EQ(title, "Tessel");
    EXPECT_EQ(text, "Data processing is still active.\nDo you really want to exit?");
    EXPECT_TRUE(form.isVisible());
    ASSERT_TRUE(WaitForRunEnd(form));
    EXPECT_EQ(Summary(form).back(), "3600 Fixes written to 12345.csv");
}

// Another program holds the report file's lock for 3 s: the window goes on handling its events
// meanwhile, and the lines arrive once the lock is let go.
TEST_F(FileRun, TheWindowNeverWaitsForAReportLock) {
    fixture.WriteInput("a.ds", DsListing(12345, 1, kTx, 10));
    fixture.WriteSettings(kManualPtt12345);
    const auto report = fixture.ReportDir() / "12345.csv";
    // The report must exist before the child can open it read-only to take the lock.
    WriteFile(report, "");
    // The pipe lets the parent wait until the child really holds the lock before starting the run.
    int locked[2];
    ASSERT_EQ(::pipe(locked), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int fd = ::open(report.c_str(), O_RDONLY);
        // Any failure makes the child exit with 1, and the parent's waitpid check then fails the
        // test.
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(locked[1], "L", 1) != 1) ::_exit(1);
        const timespec threeSeconds{3, 0};
        ::nanosleep(&threeSeconds, nullptr);
        ::_exit(0);
    }
    char byte = 0;
    // Blocks until the child's "L" arrives, so the lock is held from this point.
    ASSERT_EQ(::read(locked[0], &byte, 1), 1);
    ::close(locked[0]);
    ::close(locked[1]);

    SettingsStore settings(fixture.SettingsPath());
    MainWindow form(settings, 96);
    form.show();
    Click(form, "BtnStart");
    bool handledWhileLocked = false;
    // The timer fires only if the window is serving events. Finding the report still empty 100 ms
    // after Start shows that events were handled while the lock kept the write out.
    QTimer::singleShot(100, [&] { handledWhileLocked = std::filesystem::file_size(report) == 0; });
    // Allows 20 s, well beyond the child's three seconds of holding the lock.
    ASSERT_TRUE(WaitUntil([&] { return !form.Controller().IsRunActive(); }, 20000));
    EXPECT_TRUE(handledWhileLocked);
    // One message gives four fixes, written once the lock is released.
    EXPECT_EQ(Summary(form).back(), "4 Fixes written to 12345.csv");
    int status = 0;
    ::waitpid(holder, &status, 0);
    // Status 0 means the child opened, locked and signalled as planned.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace tessel::test
