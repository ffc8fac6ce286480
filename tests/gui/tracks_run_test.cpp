// The Tracks window of the main window: it follows a run's rows as they come, then shows the
// reports the run wrote, as `tessel export` reads them; and its picture for the documentation.

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "core/export/fix_collection.h"
#include "core/export/report_export.h"
#include "core/tracks/track_palette.h"
#include "gui/about_box.h"
#include "gui/main_window.h"
#include "gui/tracks/tracks_screenshot.h"
#include "gui/tracks/tracks_window.h"
#include "gui_fixture.h"
#include "support/table_rows.h"

namespace tessel::test {
namespace {

using gui::MainWindow;
using gui::TracksWindow;

// The distinct Good fixes the export module collects of the reports.
std::size_t ExportedFixes(const std::vector<std::filesystem::path>& reports) {
    return exports::CollectFixes(exports::ListReportFiles(reports), {}, {}).fixes.size();
}

ConvertedRow TableRow(const char* ptt, std::uint16_t number, const char* fixTime, const char* longitude) {
    return test::TableRow(ptt, number, "Good", fixTime, longitude, "10.0000N");
}

TEST(TracksWindow, TheToolbarButtonOpensTheWindowOnceAndItFollowsTheRowsOfARun) {
    GuiFixture fixture;
    SettingsStore settings(fixture.SettingsPath());
    MainWindow form(settings, 96);
    form.show();
    form.findChild<QPushButton*>(QStringLiteral("BtnTracks"))->click();
    TracksWindow& window = form.Tracks();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Tracks");
    EXPECT_TRUE(window.Fixes().Empty());

    // Rows as the run engine hands them to the table.
    form.ClearTable();
    form.AppendTableRow(TableRow("12345", 1, "11:00", "10.0000E"));
    form.AppendTableRow(TableRow("", 2, "10:00", "11.0000E"));
    form.AppendTableRow(TableRow("12345", 1, "11:00", "10.0000E"));  // a later message repeats it
    form.AppendTableRow(TableRow("54321", 1, "09:00", "20.0000W"));
    ASSERT_EQ(window.Fixes().Tracks().size(), 2u);
    EXPECT_EQ(window.Fixes().FixCount(), 3u);
    EXPECT_EQ(window.Fixes().Tracks()[0].fixes[1].seen, 2u);
    // The map and the list catch up in a batch.
    ASSERT_TRUE(WaitUntil([&] { return window.StatusText() == "3 fixes of 2 PTTs"; }));

    // A new run starts empty; the window stays the one window.
    form.ClearTable();
    EXPECT_TRUE(window.Fixes().Empty());
    form.findChild<QPushButton*>(QStringLiteral("BtnTracks"))->click();
    EXPECT_EQ(&form.Tracks(), &window);
}

TEST(TracksWindow, AfterARunItShowsTheReportsItWroteAsTheExportReadsThem) {
    GuiFixture fixture;
    fixture.WriteInput("a.ds", DsListing(12345, 3, kTx, 10));
    fixture.WriteSettings(kManualPtt12345);
    SettingsStore settings(fixture.SettingsPath());
    MainWindow form(settings, 96);
    form.show();
    TracksWindow& window = form.Tracks();
    window.show();
    form.Start();
    ASSERT_TRUE(WaitUntil([&] { return !form.Controller().IsRunActive() && !window.Loading(); }));
    const std::vector<std::filesystem::path> reports{fixture.ReportDir() / "12345.csv"};
    EXPECT_EQ(window.ReportFiles(), reports);
    const std::size_t once = ExportedFixes(reports);
    ASSERT_GT(once, 0u);
    EXPECT_EQ(window.Fixes().FixCount(), once);
    const std::uint32_t seenOnce = window.Fixes().Tracks()[0].fixes[0].seen;

    // Export... of what is shown writes what `tessel export` writes for the same selection.
    for (const auto format : {exports::ExportFormat::GeoJson, exports::ExportFormat::Movebank}) {
        const auto output = fixture.Path(format == exports::ExportFormat::GeoJson ? "shown.geojson" : "shown.csv");
        window.ExportShown(output, format);
        ASSERT_TRUE(WaitUntil([&] { return !window.Exporting(); }));
        exports::ExportRequest request;
        request.reports = reports;
        request.format = format;
        request.output = fixture.Path("cli-" + output.filename().string());
        request.selection.ptts = {12345};
        const auto span = tracks::TimeSpanOf(window.Fixes());
        request.selection.from = span->first;
        request.selection.to = span->last;
        ASSERT_EQ(exports::ExportReports(request).status, exports::ExportResult::Status::Done);
        EXPECT_EQ(ReadFile(output), ReadFile(request.output)) << output;
    }

    // The same input again, appended to the same report: its fixes are seen twice.
    fixture.WriteInput("a.ds", DsListing(12345, 3, kTx, 10));
    form.Start();
    ASSERT_TRUE(WaitUntil([&] { return !form.Controller().IsRunActive() && !window.Loading(); }));
    EXPECT_EQ(window.Fixes().FixCount(), once);
    EXPECT_EQ(window.Fixes().Tracks()[0].fixes[0].seen, 2 * seenOnce);
}

TEST(TracksWindow, TheScreenshotConvertsAndPicturesTheFittedTracks) {
    GuiFixture fixture;
    fixture.WriteInput("a.ds", DsListing(12345, 3, kTx, 10));
    fixture.WriteSettings(kManualPtt12345);
    SettingsStore settings(fixture.SettingsPath());
    MainWindow form(settings, 0, nullptr, MainWindow::Attendance::Unattended);
    const QString picture = QString::fromStdString(fixture.Path("tracks.png").string());
    ASSERT_TRUE(gui::SaveTracksScreenshot(form, {}, picture));
    const QImage image(picture);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(form.Tracks().Fixes().FixCount(), ExportedFixes({fixture.ReportDir()}));
    // Fitted: the track's colour is in the picture.
    const tracks::Rgb rgb = tracks::TrackColour(0);
    bool found = false;
    for (int y = 0; y < image.height() && !found; ++y) {
        for (int x = 0; x < image.width() && !found; ++x)
            found = image.pixelColor(x, y) == QColor(rgb.red, rgb.green, rgb.blue);
    }
    EXPECT_TRUE(found);
}

TEST(TracksWindow, TheAboutBoxCreditsNaturalEarth) {
    GuiFixture fixture;
    SettingsStore settings(fixture.SettingsPath());
    gui::AboutBox box(settings);
    auto* credit = box.findChild<QLabel*>(QStringLiteral("LabelMapCredit"));
    ASSERT_NE(credit, nullptr);
    EXPECT_TRUE(credit->text().contains("Made with Natural Earth", Qt::CaseInsensitive))
        << credit->text().toStdString();
    EXPECT_TRUE(credit->text().contains("naturalearthdata.com"));
}

}  // namespace
}  // namespace tessel::test
