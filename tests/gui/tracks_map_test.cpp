// The Tracks window's map, drawn offscreen and read back pixel by pixel: the report files are real
// files in a temporary folder, read by the window as it reads any others.

#include <gtest/gtest.h>

#include <QImage>
#include <QLayout>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/tracks/track_palette.h"
#include "gui/tracks/land_map_file.h"
#include "gui/tracks/track_map.h"
#include "gui/tracks/tracks_window.h"
#include "gui_fixture.h"

namespace tessel::test {
namespace {

using gui::TracksWindow;

constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 520;

QColor ColourOf(tracks::Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// "2025.07.01,12:00:00,12345,1,Good,2025.07.01,10:00,147.5217W,65.2380N"
std::string Line(std::uint32_t ptt, const char* day, const char* time, const char* longitude, const char* latitude,
                 const char* status = "Good") {
    return std::string("2025.07.01,12:00:00,") + std::to_string(ptt) + ",1," + status + ",2025.07." + day + "," + time +
           "," + longitude + "," + latitude + "\r\n";
}

class TracksMap : public ::testing::Test {
protected:
    // Writes the report, shows it in a Tracks window whose map shows the whole world.
    TracksWindow& Show(const std::string& name, const std::string& lines) {
        WriteFile(dir_ / name, lines);
        window_ = std::make_unique<TracksWindow>(run_);
        window_->ShowReports({dir_.Path()});
        EXPECT_TRUE(WaitUntil([&] { return !window_->Loading(); }));
        // The window's layout gives the map its size first.
        window_->resize(kWindowWidth, kWindowHeight);
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        window_->Map().SetView(tracks::WorldView(window_->Map().width(), window_->Map().height()));
        return *window_;
    }

    QImage Picture() {
        QImage image(window_->Map().size(), QImage::Format_RGB32);
        window_->Map().render(&image);
        return image;
    }

    QColor At(const QImage& image, double longitude, double latitude) {
        const QPointF at = window_->Map().PositionOf(longitude, latitude);
        return image.pixelColor(static_cast<int>(at.x()), static_cast<int>(at.y()));
    }

    // Whether a pixel around the place has nearly the colour (lines are drawn smooth, so their
    // pixels are blends): every channel within `tolerance`.
    bool Near(const QImage& image, double longitude, double latitude, const QColor& colour, int tolerance = 60) {
        const QPoint at = window_->Map().PositionOf(longitude, latitude).toPoint();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (Close(image.pixelColor(at + QPoint(dx, dy)), colour, tolerance)) return true;
            }
        }
        return false;
    }

    static bool Close(const QColor& a, const QColor& b, int tolerance) {
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
               std::abs(a.blue() - b.blue()) <= tolerance;
    }

    static int Count(const QImage& image, const QColor& colour) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour;
        }
        return count;
    }

    TempDir dir_;
    tracks::RunFixes run_;
    std::unique_ptr<TracksWindow> window_;
};

TEST_F(TracksMap, AFixIsDrawnInItsPttsColourOnLandAndSea) {
    ASSERT_FALSE(gui::LandMapFile().isEmpty());
    TracksWindow& window = Show("12345.csv", Line(12345, "01", "10:00", "100.0000W", "40.0000N") +
                                                 Line(12345, "02", "10:00", "120.0000W", "10.0000S") +
                                                 Line(54321, "01", "10:00", "45.0000E", "25.0000N") +
                                                 Line(54321, "01", "11:00", "45.0000E", "25.0000N") +  // seen again
                                                 Line(54321, "03", "10:00", "60.0000E", "15.0000N", "Bad"));
    ASSERT_EQ(window.Fixes().Tracks().size(), 2u);
    EXPECT_EQ(window.Fixes().FixCount(), 4u);  // the Bad fix is not shown
    const QImage image = Picture();
    // Each PTT has its colour where its fixes lie, on land (North America, Arabia) and at sea.
    EXPECT_EQ(At(image, -100, 40), ColourOf(tracks::TrackColour(0)));
    EXPECT_EQ(At(image, -120, -10), ColourOf(tracks::TrackColour(0)));
    EXPECT_EQ(At(image, 45, 25), ColourOf(tracks::TrackColour(1)));
    EXPECT_NE(At(image, 60, 15), ColourOf(tracks::TrackColour(1)));
    // Land and sea away from the tracks.
    EXPECT_EQ(At(image, 20, 5), ColourOf(tracks::kLandColour));     // central Africa
    EXPECT_EQ(At(image, -140, 5), ColourOf(tracks::kSeaColour));    // mid Pacific
    EXPECT_EQ(At(image, 135, -25), ColourOf(tracks::kLandColour));  // Australia
    EXPECT_EQ(At(image, -35, -35), ColourOf(tracks::kSeaColour));   // South Atlantic
    // The line between the fixes of one PTT.
    EXPECT_TRUE(Near(image, -110, 15, ColourOf(tracks::TrackColour(0))));
}

TEST_F(TracksMap, ATrackOverTheAntimeridianTakesTheShortWay) {
    Show("12345.csv",
         Line(12345, "01", "10:00", "179.5000E", "20.0000S") + Line(12345, "02", "10:00", "179.5000W", "20.5000S") +
             Line(54321, "01", "10:00", "10.0000E", "40.0000S") + Line(54321, "02", "10:00", "50.0000E", "40.0000S"));
    const QImage image = Picture();
    const QColor colour = ColourOf(tracks::TrackColour(0));
    EXPECT_EQ(At(image, 179.5, -20), colour);
    EXPECT_EQ(At(image, -179.5, -20.5), colour);
    // Nowhere between the two fixes does the track's colour show, even blended: no line across the
    // map.
    const int west = window_->Map().PositionOf(-179.5, -20.5).toPoint().x() + 8;
    const int east = window_->Map().PositionOf(179.5, -20).toPoint().x() - 8;
    ASSERT_GT(east - west, image.width() / 2);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = west; x < east; ++x) {
            ASSERT_FALSE(Close(image.pixelColor(x, y), colour, 100)) << x << "," << y;
        }
    }
    // A track within the map draws its line between its fixes.
    EXPECT_TRUE(Near(image, 30, -40, ColourOf(tracks::TrackColour(1))));

    // Seen from the antimeridian, the two fixes lie side by side.
    window_->Fit();
    const QImage fitted = Picture();
    const QPointF a = window_->Map().PositionOf(179.5, -20);
    const QPointF b = window_->Map().PositionOf(-179.5, -20.5);
    EXPECT_LT(a.x(), b.x());
    EXPECT_EQ(fitted.pixelColor(a.toPoint()), colour);
    EXPECT_EQ(fitted.pixelColor(b.toPoint()), colour);
    const QPointF middle = window_->Map().PositionOf(180, -20.25);
    EXPECT_GT(middle.x(), a.x());
    EXPECT_LT(middle.x(), b.x());
    EXPECT_TRUE(Near(fitted, 180, -20.25, colour));
}

TEST_F(TracksMap, AHiddenPttLeavesNoColour) {
    TracksWindow& window = Show("12345.csv", Line(12345, "01", "10:00", "100.0000W", "40.0000N") +
                                                 Line(12345, "02", "10:00", "90.0000W", "30.0000N") +
                                                 Line(54321, "01", "10:00", "45.0000E", "25.0000N") +
                                                 Line(54321, "02", "10:00", "40.0000E", "20.0000N"));
    const QColor first = ColourOf(tracks::TrackColour(0));
    const QColor second = ColourOf(tracks::TrackColour(1));
    const QImage both = Picture();
    EXPECT_GT(Count(both, first), 0);
    EXPECT_GT(Count(both, second), 0);

    // Through the check box of its row in the list.
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("ListTracks"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "12345");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "2");
    list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    const QImage hidden = Picture();
    EXPECT_EQ(Count(hidden, first), 0);
    EXPECT_EQ(Count(hidden, second), Count(both, second));
    window.SetPttShown(12345, true);
    EXPECT_EQ(Count(Picture(), first), Count(both, first));
}

TEST_F(TracksMap, TheTimeRangeHidesFixesOutsideIt) {
    TracksWindow& window = Show("12345.csv", Line(12345, "01", "10:00", "100.0000W", "40.0000N") +
                                                 Line(12345, "02", "10:00", "60.0000W", "10.0000S") +
                                                 Line(12345, "03", "10:00", "20.0000W", "20.0000N"));
    const QColor colour = ColourOf(tracks::TrackColour(0));
    const QImage all = Picture();
    EXPECT_EQ(At(all, -100, 40), colour);
    EXPECT_EQ(At(all, -60, -10), colour);
    EXPECT_EQ(At(all, -20, 20), colour);

    const std::int64_t second = 1751450400;  // 2025-07-02 10:00 UTC
    window.SetTimeRange(second, second + 86400);
    const QImage later = Picture();
    EXPECT_FALSE(Near(later, -100, 40, colour, 100));
    EXPECT_EQ(At(later, -60, -10), colour);
    EXPECT_EQ(At(later, -20, 20), colour);
    // The first fix's line is gone with it: half way between the first two fixes.
    EXPECT_TRUE(Near(all, -80, 15, colour));
    EXPECT_FALSE(Near(later, -80, 15, colour, 100));
    // The list gives the whole track's span.
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("ListTracks"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->topLevelItem(0)->text(2), "2025-07-01 10:00");
}

TEST_F(TracksMap, TheWheelZoomsAroundThePointerAndADragPans) {
    Show("12345.csv", Line(12345, "01", "10:00", "100.0000W", "40.0000N"));
    gui::TrackMap& map = window_->Map();
    const tracks::MapView before = map.View();
    const QPointF pointer = map.PositionOf(20, 5);
    QWheelEvent wheel(pointer, map.mapToGlobal(pointer), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&map, &wheel);
    EXPECT_NEAR(map.View().pixelsPerDegree, before.pixelsPerDegree * 1.25 * 1.25, 1e-9);
    const QPointF after = map.PositionOf(20, 5);
    EXPECT_NEAR(after.x(), pointer.x(), 1e-6);
    EXPECT_NEAR(after.y(), pointer.y(), 1e-6);

    const QPoint from = map.PositionOf(20, 5).toPoint();
    QTest::mousePress(&map, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&map, from + QPoint(30, -20));
    QTest::mouseRelease(&map, Qt::LeftButton, Qt::NoModifier, from + QPoint(30, -20));
    const QPointF moved = map.PositionOf(20, 5);
    EXPECT_NEAR(moved.x(), from.x() + 30, 1.5);
    EXPECT_NEAR(moved.y(), from.y() - 20, 1.5);

    // Fit comes back to the track.
    window_->Fit();
    const QPointF fix = map.PositionOf(-100, 40);
    EXPECT_TRUE(QRectF(0, 0, map.width(), map.height()).contains(fix));
}

}  // namespace
}  // namespace tessel::test
