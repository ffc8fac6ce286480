// What a run tells the user in the window when something is wrong: a data-source folder that is
// not there, input files that could not be moved.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include "gui/main_window.h"
#include "gui/warning_box.h"
#include "gui_fixture.h"

namespace tessel::test {
namespace {

using gui::MainWindow;

// Splits the summary memo's text into lines, so callers can check single lines and the last one.
QStringList Summary(MainWindow& form) {
    return form.findChild<QPlainTextEdit*>("MemoSummary")->toPlainText().split(QLatin1Char('\n'));
}

TEST(RunFeedback, AMissingDataSourceFolderIsSaidInTheSummary) {
    GuiFixture fixture;
    const std::string missing = fixture.Path("gone").string();
    // The data source is a folder at a path that is never created, the report goes to the
    // fixture's report folder, and a manual PTT is added.
    WriteFile(fixture.SettingsPath(), "[DataSource]\nDevice=FOLDER\nFolder=" + missing +
                                          "\n[ReportProperties]\nFolder=" + fixture.ReportDir().string() + "\n" +
                                          kManualPtt12345);
    SettingsStore settings(fixture.SettingsPath());
    MainWindow form(settings, 96);
    std::vector<QString> warnings;
    // A recorder replaces the warning box, so no modal dialog blocks the test and each warning's
    // text can be checked.
    form.SetWarningBox([&](const QString& text) { warnings.push_back(text); });
    form.show();
    // The run is started by clicking Start, and the test waits until the controller reports it is
    // no longer active.
    QTest::mouseClick(form.findChild<QPushButton*>("BtnStart"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !form.Controller().IsRunActive(); }));

    // The words of `tessel convert`.
    const QStringList summary = Summary(form);
    ASSERT_GE(summary.size(), 3);
    EXPECT_EQ(summary[0], "Starting conversion...");
    EXPECT_EQ(summary[1].toStdString(), "The folder " + missing + " cannot be read: No such file or directory");
    EXPECT_EQ(summary[2], "Conversion complete.");
    // The unreadable folder goes to the summary only: no warning box, but one input failure is
    // counted.
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(form.Controller().InputFailures(), 1u);
}

// Three files whose processed folder is not there: one box for the run, the usual
// "could not be moved" line first, each file with the system's reason.
TEST(RunFeedback, FilesThatCouldNotBeMovedComeInOneBoxPerRun) {
    GuiFixture fixture;
    for (const char* name : {"a.ds", "b.ds", "c.ds"}) fixture.WriteInput(name, DsListing(12345, 1, kTx, 10));
    const std::string done = fixture.Path("done").string();
    // Processed files are to be moved into a folder that is never created, so the move fails for
    // each of the three inputs.
    fixture.WriteSettings(std::string(kManualPtt12345) + "[Options]\nMoveProcFiles=Yes\nProcFileFolder=" + done + "\n");
    SettingsStore settings(fixture.SettingsPath());
    MainWindow form(settings, 96);
    std::vector<QString> warnings;
    form.SetWarningBox([&](const QString& text) { warnings.push_back(text); });
    form.show();
    // Two runs: each adds exactly one box, and since the files stay in the input folder the second
    // run fails in the same way.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        QTest::mouseClick(form.findChild<QPushButton*>("BtnStart"), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return !form.Controller().IsRunActive(); }));
        ASSERT_EQ(warnings.size(), static_cast<std::size_t>(run));
        QString expected;
        for (const char* name : {"a.ds", "b.ds", "c.ds"}) {
            // A blank line separates one file's message from the next.
            if (!expected.isEmpty()) expected += "\n\n";
            expected += QString::fromStdString("File " + (fixture.InputDir() / name).string() +
                                               " could not be moved after processing.\nNo such file or directory");
        }
        EXPECT_EQ(warnings.back(), expected);
        // Failed moves do not stop the report: the last summary line still counts the fixes
        // written.
        EXPECT_EQ(Summary(form).back(), "12 Fixes written to 12345.csv");
    }
    for (const char* name : {"a.ds", "b.ds", "c.ds"}) EXPECT_TRUE(std::filesystem::exists(fixture.InputDir() / name));
}

TEST(RunFeedback, ALongWarningShowsItsFirstLinesAndKeepsTheRestInTheDetails) {
    const auto lines = [](int count) {
        QStringList text;
        for (int i = 1; i <= count; ++i) text << QStringLiteral("line %1").arg(i);
        return text.join(QLatin1Char('\n'));
    };
    const struct {
        int lines;
        bool split;
    } cases[] = {{1, false}, {16, false}, {17, true}, {600, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        const QString warning = lines(c.lines);
        const gui::WarningBoxText box = gui::SplitLongWarning(warning, 16);
        if (!c.split) {
            EXPECT_EQ(box.text, warning);
            EXPECT_TRUE(box.details.isEmpty());
            continue;
        }
        // A split box shows the first 16 lines and then a line holding only an ellipsis, while the
        // details keep the whole warning.
        EXPECT_EQ(box.text, lines(16) + QStringLiteral("\n\u2026"));
        EXPECT_EQ(box.details, warning);
    }
}

}  // namespace
}  // namespace tessel::test
