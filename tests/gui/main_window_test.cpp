/*
 * Tests the main window through widgets looked up by object name: its first state without a
 * settings file, the layout of toolbar, table and summary, sizes scaled by dots per inch, and the
 * table as a run drives it. Each test builds a GuiFixture, a SettingsStore on the fixture's
 * settings path and a MainWindow at a given dpi, and shows the window before checking it. At 96
 * dpi sizes come out unscaled, so most pixel checks are made there.
 */
#include "gui/main_window.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>

#include "gui/conv_data_model.h"
#include "gui/dpi_scaling.h"
#include "gui_fixture.h"

namespace tessel::test {
namespace {

using gui::MainWindow;

// Looks up a descendant of type T with that object name anywhere under the form; a missing one is
// reported as a failure naming it, and the null pointer is still returned to the caller.
template <typename T>
T* Child(QWidget& form, const char* name) {
    T* child = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

QString PanelText(MainWindow& form, const char* name) {
    return Child<QLabel>(form, name)->text();
}

TEST(MainWindow, FreshSettingsWaitForDataSourceAndReportDestination) {
    GuiFixture fixture;
    SettingsStore settings(fixture.SettingsPath());  // no file yet
    MainWindow form(settings, 96);
    form.show();

    EXPECT_EQ(form.windowTitle(), "Tessel");
    EXPECT_EQ(PanelText(form, "PanelStatus"), "Waiting for Data Source and Report Destination");
    EXPECT_EQ(PanelText(form, "PanelDataSource"), "");
    EXPECT_EQ(PanelText(form, "PanelReportDest"), "");
    EXPECT_EQ(PanelText(form, "PanelReportFileMode"), "Append to existing files");
    // Both stay disabled while data source and report destination are unset and no run is going,
    // which matches the status text above.
    EXPECT_FALSE(Child<QPushButton>(form, "BtnStart")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(form, "BtnStop")->isEnabled());
    for (const char* name : {"BtnDataSource", "BtnProcOptions", "BtnReportProperties", "BtnPTTProperties", "BtnTracks",
                             "BtnHelp", "BtnAbout", "BtnExit"}) {
        EXPECT_TRUE(Child<QPushButton>(form, name)->isEnabled()) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(fixture.SettingsPath()));  // reading writes nothing
}

TEST(MainWindow, ToolbarTableAndSummaryAsDesigned) {
    GuiFixture fixture;
    SettingsStore settings(fixture.SettingsPath());
    MainWindow form(settings, 96);
    form.show();

    // Toolbar captions left to right, whole, on buttons of one height inside the bar.
    QStringList captions;
    auto* bar = Child<QWidget>(form, "ToolBar1");
    QList<QPushButton*> buttons = bar->findChildren<QPushButton*>();
    // findChildren gives no on-screen order, so the buttons are sorted by x to compare captions as
    // read left to right.
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    for (QPushButton* button : buttons) {
        captions << button->text();
        EXPECT_EQ(button->height(), buttons.front()->height()) << button->text().toStdString();
        // A button's geometry is in its parent's coordinates, so this holds only for buttons
        // placed directly on the bar.
        EXPECT_TRUE(bar->rect().contains(button->geometry())) << button->text().toStdString();
        // The button is at least as wide as its caption's advance, so no caption is clipped.
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
            << button->text().toStdString();
    }
    EXPECT_EQ(captions, (QStringList{"Data Source", "Processing Options", "Report Properties", "PTT Properties",
                                     "Tracks", "Start", "Stop", "Help", "About", "Exit"}));
    // The settings buttons and Tracks are 100 pixels wide at 96 dpi, Start to Exit 53.
    EXPECT_EQ(Child<QPushButton>(form, "BtnTracks")->width(),
              std::max(100, Child<QPushButton>(form, "BtnTracks")->fontMetrics().horizontalAdvance("Tracks") + 12));
    // Tracks starts exactly where PTT Properties ends: no gap between them.
    EXPECT_EQ(Child<QPushButton>(form, "BtnTracks")->x(), Child<QPushButton>(form, "BtnPTTProperties")->x() +
                                                              Child<QPushButton>(form, "BtnPTTProperties")->width());

    // The table's nine columns and alignments; each column holds its caption and its widest text.
    auto* table = Child<QTreeView>(form, "ListViewConvData");
    // The leading space in " Fix Date" is part of the header text and is compared as it stands.
    const QStringList expected{"Tx Date",   "Tx Time",  "PTT ID",    "Fix #",   "Fix Status",
                               " Fix Date", "Fix Time", "Longitude", "Latitude"};
    // The longest text each column must show, so every section is checked against both its caption
    // and its data.
    const QStringList widest{"2009.07.06", "06:58:58", "123456",    "6",       "Unavailable",
                             "2009.07.06", "06:40",    "179.9999W", "90.0000S"};
    const Qt::Alignment horizontal[] = {Qt::AlignLeft,    Qt::AlignLeft,  Qt::AlignRight,
                                        Qt::AlignHCenter, Qt::AlignLeft,  Qt::AlignLeft,
                                        Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight};
    // ASSERT stops the test before the loop indexes nine entries of a model with a different
    // column count.
    ASSERT_EQ(table->model()->columnCount(), 9);
    // Cells are measured in the table's font; captions are measured in the header's own font,
    // which can differ.
    const QFontMetrics cells(table->font());
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(table->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), expected[c]);
        EXPECT_GE(table->header()->sectionSize(c), table->header()->fontMetrics().horizontalAdvance(expected[c])) << c;
        EXPECT_GE(table->header()->sectionSize(c), cells.horizontalAdvance(widest[c])) << c;
        const auto alignment =
            table->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
        // Vertical flags are masked off so only the horizontal alignment is compared.
        EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, horizontal[c]) << c;
    }
    // Digits line up from row to row, and so do the decimal points of right-aligned coordinates:
    // every digit and hemisphere letter is as wide as the others.
    for (const QChar c : QStringLiteral("123456789ENSW")) {
        // With every digit and hemisphere letter as wide as '0', right-aligned values like
        // 12.5000E and 179.9999W put their decimal points in one column.
        EXPECT_EQ(cells.horizontalAdvance(c), cells.horizontalAdvance(QLatin1Char('0'))) << c.toLatin1();
    }

    auto* memo = Child<QPlainTextEdit>(form, "MemoSummary");
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(Child<QLabel>(form, "LabelSummary")->text(), "Summary");
    for (const char* caption : {"Data Source", "Report Destination", "Report File Mode", "Status"}) {
        bool found = false;
        // The captions carry no checked object names, so every label is searched by its text.
        for (QLabel* label : form.findChildren<QLabel*>()) found = found || label->text() == caption;
        EXPECT_TRUE(found) << caption;
    }
    EXPECT_EQ(Child<QLabel>(form, "PanelStatus")->palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Button));
}

TEST(MainWindow, SizesFollowTheDotsPerInch) {
    // 100 * 120 / 96 = 125; for 53 the exact value is 66.25, which comes out as 66.
    EXPECT_EQ(gui::ScaledPixels(100, 120), 125);
    EXPECT_EQ(gui::ScaledPixels(53, 120), 66);
    EXPECT_EQ(gui::ScaledPixels(53, 96), 53);

    GuiFixture fixture;
    SettingsStore settings(fixture.SettingsPath());
    MainWindow form(settings, 120);
    form.show();
    EXPECT_EQ(Child<QPushButton>(form, "BtnDataSource")->width(), 125);
    EXPECT_EQ(Child<QPushButton>(form, "BtnStart")->width(), 66);
    EXPECT_EQ(Child<QPushButton>(form, "BtnStop")->width(), 66);
    EXPECT_EQ(Child<QPushButton>(form, "BtnStart")->height(), 31);

    // Taller and narrower, not wider.
    const QSize created = form.size();
    // The created window is at least 692 * 120 / 96 = 865 pixels wide.
    EXPECT_GE(created.width(), 692 * 120 / 96);
    // The maximum width is pinned to the width the window was created with, so the resize below
    // cannot widen it.
    EXPECT_EQ(form.maximumWidth(), created.width());
    form.resize(created.width() + 200, created.height() + 200);
    EXPECT_EQ(form.width(), created.width());
    EXPECT_EQ(form.height(), created.height() + 200);
    // Shrinking the width is still allowed.
    form.resize(created.width() - 100, created.height());
    EXPECT_EQ(form.width(), created.width() - 100);
}

// The table as a live run drives it at its capacity: the oldest message's rows go, the newest
// row comes into view.
TEST(MainWindow, TableDropsItsOldestRowsAndShowsTheNewest) {
    GuiFixture fixture;
    SettingsStore settings(fixture.SettingsPath());
    MainWindow form(settings, 96);
    form.show();
    // The table is driven through the RunView interface, the same calls a run makes.
    RunView& view = form;
    auto* table = Child<QTreeView>(form, "ListViewConvData");

    // A row that starts a message carries transmit date, time and PTT; the rows after it leave
    // them empty, so column 2 holds a PTT only on first rows. Fix numbers cycle 1 to 6.
    const auto row = [](int n, bool first) {
        ConvertedRow r;
        if (first) {
            r.txDate = "2009.07.06";
            r.txTime = "06:58:58";
            r.pttId = std::to_string(n);
        }
        r.fixNumber = static_cast<std::uint16_t>(n % 6 + 1);
        r.status = "Good";
        return r;
    };
    // Every third row starts a message, so rows 0, 3, 6 and so on show PTT 0, 3, 6.
    for (int n = 0; n < static_cast<int>(RunEngine::kTableCapacity); ++n) view.AppendTableRow(row(n, n % 3 == 0));
    // Drops rows 0 to 2, the first message, so the new top row is the one with PTT 3.
    view.RemoveFirstTableRows(3);
    view.AppendTableRow(row(99999, true));
    view.ScrollTableToEnd();
    // The count is the capacity less the three removed plus the one appended; the wait is there
    // because the model may catch up after the calls return.
    ASSERT_TRUE(WaitUntil([&] { return table->model()->rowCount() == 19998; }));
    EXPECT_EQ(table->model()->index(0, 2).data().toString(), "3");
    const QModelIndex last = table->model()->index(19997, 2);
    EXPECT_EQ(last.data().toString(), "99999");
    // Waits for the scroll to finish, until the last row's rectangle lies fully inside the
    // viewport.
    ASSERT_TRUE(WaitUntil([&] { return table->viewport()->rect().contains(table->visualRect(last)); }));

    view.ClearTable();
    // Clearing takes effect at once, with no wait.
    EXPECT_EQ(table->model()->rowCount(), 0);
}

}  // namespace
}  // namespace tessel::test
