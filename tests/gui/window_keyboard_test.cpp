// The main window as a desktop user meets it: narrowed, clicked into, copied from, with long paths
// in its panels.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <algorithm>

#include "gui/dpi_scaling.h"
#include "gui/elided_panel.h"
#include "gui/main_window.h"
#include "gui_fixture.h"

namespace tessel::test {
namespace {

using gui::MainWindow;

// Looks the object up by its object name among all descendants. A missing one records a non-fatal
// failure naming it, but the null pointer is still returned to the caller.
template <typename T>
T* Child(QWidget& form, const char* name) {
    T* child = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Report lines as the file holds them, without line ends.
QStringList FileLines(const std::filesystem::path& file) {
    // Splitting on "\r\n" expects the report file to end its lines that way. A final line end
    // leaves one empty element, which is dropped, so a 160-line file gives 160 entries and not
    // 161.
    QStringList lines = QString::fromStdString(ReadFile(file)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// Same trimming as FileLines, but split on a bare '\n'. The two lists can then be compared line
// for line, whichever line end each side uses.
QStringList ClipboardLines() {
    QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// QTest's key events go to the widget that has focus, and focus comes only with an active window,
// so the wait is needed. ASSERT_TRUE inside a void helper returns only from the helper, not from
// the calling test.
void Activate(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Runs at 96 and 120 dpi, each with a fresh window built from the same settings store.
TEST(DesktopWindow, ANarrowedWindowCutsTheToolbarOffAndKeepsEveryButtonWhole) {
    GuiFixture fixture;
    SettingsStore settings(fixture.SettingsPath());
    for (const int dpi : {96, 120}) {
        SCOPED_TRACE(dpi);
        MainWindow form(settings, dpi);
        form.show();
        auto* bar = Child<QWidget>(form, "ToolBar1");
        QList<QPushButton*> buttons = bar->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 10);
        // Re-sorts the captured button list by each button's x position within the bar on every
        // call, because a resize can move them; it returns a copy of the list.
        const auto sorted = [&] {
            std::sort(buttons.begin(), buttons.end(),
                      [&](auto* a, auto* b) { return a->mapTo(bar, QPoint()).x() < b->mapTo(bar, QPoint()).x(); });
            return buttons;
        };
        const QStringList order{"Data Source",
                                "Processing Options",
                                "Report Properties",
                                "PTT Properties",
                                "Tracks",
                                "Start",
                                "Stop",
                                "Help",
                                "About",
                                "Exit"};
        // Three widths in turn: the width at creation, two thirds of it (900 gives 600), and the
        // width of the window's minimum size hint.
        const int created = form.width();
        // Down to the narrowest the panels below allow.
        for (const int width : {created, created * 2 / 3, form.minimumSizeHint().width()}) {
            SCOPED_TRACE(width);
            form.resize(width, form.height());
            // Asserting the new width first makes sure the later checks measure the width that was
            // asked for.
            ASSERT_EQ(form.width(), width);
            EXPECT_LE(bar->width(), width);
            QStringList captions;
            QRect previous;
            for (QPushButton* button : sorted()) {
                captions << button->text();
                const QRect at(button->mapTo(bar, QPoint()), button->size());
                // Each button must be at least as wide as its caption in its own font, so no
                // caption is squeezed.
                EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
                    << button->text().toStdString();
                // A default QRect has right() of -1, so the first button only needs left >= 0.
                // Every later button must start strictly right of the one before it.
                EXPECT_GE(at.left(), previous.right() + 1) << button->text().toStdString() << " overlaps";
                // The button height is 25 passed through the same dpi scaling the window uses.
                EXPECT_EQ(at.height(), gui::ScaledPixels(25, dpi));
                previous = at;
            }
            EXPECT_EQ(captions, order);
            // The first button stays where it was; what does not fit lies past the bar's right end.
            EXPECT_EQ(sorted().front()->mapTo(bar, QPoint()).x(), gui::ScaledPixels(2, dpi));
        }
    }
}

// The parameter is the report type string; each instance gets its own GuiFixture.
class TableAndSummary : public ::testing::TestWithParam<const char*> {
protected:
    GuiFixture fixture;
};

// A click gives the table the keyboard: End and Page Down move through it, Ctrl+A and Ctrl+C put
// the rows on the clipboard as the lines of the report file, with its separator.
TEST_P(TableAndSummary, CtrlCCopiesTheSelectedRowsAsReportLines) {
    // "CSV" is written to FileType in the settings and, lowercased, becomes the report's
    // extension: 12345.csv.
    const std::string type = GetParam();
    fixture.WriteInput("a.ds", DsListing(12345, 40, kTx, 10));
    fixture.WriteSettings("FileType=" + type + "\n" + kManualPtt12345);
    SettingsStore settings(fixture.SettingsPath());
    MainWindow form(settings, 96);
    Activate(form);
    // The run is started by a real click, and the test then waits until the controller reports no
    // active run. FlushTable is called after that and before the table is read.
    QTest::mouseClick(Child<QPushButton>(form, "BtnStart"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !form.Controller().IsRunActive(); }));
    form.FlushTable();
    const QStringList report =
        FileLines(fixture.ReportDir() / ("12345." + QString::fromStdString(type).toLower().toStdString()));
    // The report has 160 lines and the table 160 rows, so row i is compared with line i below.
    ASSERT_EQ(report.size(), 160);

    auto* table = Child<QTreeView>(form, "ListViewConvData");
    ASSERT_EQ(table->model()->rowCount(), 160);
    // The table has no Tab focus, so the click below is how it gets the keyboard.
    EXPECT_FALSE(table->focusPolicy() & Qt::TabFocus);  // not a tab stop
    // Clicks the centre of row 1's first cell, which makes row 1 current.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 0)).center());
    EXPECT_TRUE(table->hasFocus());
    EXPECT_EQ(table->currentIndex().row(), 1);

    // Page Down moves the current row past 1 and scrolls the view.
    QTest::keyClick(table, Qt::Key_PageDown);
    EXPECT_GT(table->currentIndex().row(), 1);
    EXPECT_GT(table->verticalScrollBar()->value(), 0);
    // End goes to the last row, 159, and scrolls it fully into the viewport.
    QTest::keyClick(table, Qt::Key_End);
    EXPECT_EQ(table->currentIndex().row(), 159);
    EXPECT_TRUE(table->viewport()->rect().contains(table->visualRect(table->currentIndex())));

    // Rows 157 to 159 with Shift, then every row.
    QTest::keyClick(table, Qt::Key_Up, Qt::ShiftModifier);
    // Two Shift+Up presses from 159 extend the selection over 158 and 157, so the copy is the last
    // three report lines, report.mid(157).
    QTest::keyClick(table, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardLines(), report.mid(157));
    // Ctrl+A selects all 160 rows, so the clipboard must then equal the whole report.
    QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardLines(), report);

    // The summary box: a click, Ctrl+A, Ctrl+C.
    auto* memo = Child<QPlainTextEdit>(form, "MemoSummary");
    // The summary is not a tab stop either; the click at (4, 4), near the viewport's top-left
    // corner, gives it focus.
    EXPECT_FALSE(memo->focusPolicy() & Qt::TabFocus);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_TRUE(memo->hasFocus());
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), memo->toPlainText());
    // For CSV the summary must end with "160 Fixes written to 12345.csv".
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("160 Fixes written to 12345.") +
                                                              QString::fromStdString(type).toLower()));
}

// Two instances, "CSV" and "TSV", each supplied through GetParam.
INSTANTIATE_TEST_SUITE_P(ReportTypes, TableAndSummary, ::testing::Values("CSV", "TSV"));

TEST(DesktopWindow, LongPathsInThePanelsLoseTheirMiddleAndShowWholeInTheTooltip) {
    GuiFixture fixture;
    const std::string longFolder =
        "/home/field-station/telemetry/argos/2024/season-north/collars/retrieved/processed/reports";
    // The data source is the folder /srv/in and the report folder is the long path.
    WriteFile(fixture.SettingsPath(),
              "[DataSource]\nDevice=FOLDER\nFolder=/srv/in\n[ReportProperties]\nFolder=" + longFolder + "\n");
    SettingsStore settings(fixture.SettingsPath());
    MainWindow form(settings, 96);
    form.show();
    auto* panel = Child<gui::ElidedPanel>(form, "PanelReportDest");
    panel->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));

    EXPECT_EQ(panel->text().toStdString(), longFolder);  // the text stays whole
    // DisplayedText is what the panel draws. It must keep the first folder and the last name, put
    // the ellipsis between slashes, and fit the panel's content width in the panel's own font
    // metrics.
    const QString shown = panel->DisplayedText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/home/"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/reports"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("/\u2026/"))) << shown.toStdString();
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(shown), panel->contentsRect().width());
    EXPECT_EQ(panel->toolTip().toStdString(), longFolder);

    // A short path is shown whole, without a tooltip.
    auto* source = Child<gui::ElidedPanel>(form, "PanelDataSource");
    EXPECT_EQ(source->DisplayedText(), "/srv/in/*.*");
    EXPECT_EQ(source->DisplayedText(), source->text());
    EXPECT_TRUE(source->toolTip().isEmpty());

    // Narrower, less of the middle; the ends stay.
    form.resize(form.width() / 2 + 40, form.height());
    const QString narrower = panel->DisplayedText();
    EXPECT_LT(narrower.size(), shown.size());
    EXPECT_TRUE(narrower.endsWith(QStringLiteral("/reports"))) << narrower.toStdString();
    EXPECT_EQ(panel->toolTip().toStdString(), longFolder);
}

// Widths counted in characters of a fixed-width font.
TEST(DesktopWindow, PathsLoseWholeFolderNamesFromTheirMiddle) {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const auto room = [&](int chars) { return metrics.horizontalAdvance(QString(chars, QLatin1Char('x'))); };
    // The character counts in the cases below only add up if "/…/" is exactly three characters
    // wide, as it is in a font where every glyph is equally wide.
    ASSERT_EQ(metrics.horizontalAdvance(QStringLiteral("/\u2026/")), room(3));
    // Worked sizes: "/home/…/reports" is 6+1+8 = 15 characters and fits in 16, while adding
    // "2024/" would make 20. "/home/…/2024/reports" is 20 and fits in 24.
    // "/home/user/…/2024/reports" is 25 and fits in 28. "data/…/x.ds" is 11 and fits in 13. The
    // last case needs at least 30 characters, more than its room.
    const struct {
        const char* path;
        int chars;
        const char* shown;
    } cases[] = {
        {"/home/user/reports", 18, "/home/user/reports"},  // fits
        {"/home/user/argos/2024/reports", 16, "/home/\u2026/reports"},
        {"/home/user/argos/2024/reports", 24, "/home/\u2026/2024/reports"},
        {"/home/user/argos/2024/reports", 28, "/home/user/\u2026/2024/reports"},
        {"data/in/2024/06/x.ds", 13, "data/\u2026/x.ds"},         // a relative path keeps its first name
        {"/home/user/argos/reports-of-the-season", 20, nullptr},  // too long for whole names
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.path);
        // ElidePath takes its room in pixels; room() turns a count of characters into pixels.
        const QString shown = gui::ElidePath(QString::fromUtf8(t.path), metrics, room(t.chars));
        // Whatever ElidePath returns must fit the room, including the fallback.
        EXPECT_LE(metrics.horizontalAdvance(shown), room(t.chars));
        if (t.shown) {
            EXPECT_EQ(shown, QString::fromUtf8(t.shown));
        } else {
            // When even the shortest form keeping whole names does not fit, the result must be
            // Qt's own character-level middle elision.
            EXPECT_EQ(shown, metrics.elidedText(QString::fromUtf8(t.path), Qt::ElideMiddle, room(t.chars)));
        }
    }
}

}  // namespace
}  // namespace tessel::test
