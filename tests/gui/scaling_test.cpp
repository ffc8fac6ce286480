// The window on screens of other scales: 96, 120, 144 and 192 dots per inch (1x, 1.25x, 1.5x and
// 2x desktops), drawn by the program itself in a child process on an offscreen screen of that
// resolution; the splash drawn at the screen's own pixels.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <filesystem>
#include <string>

#include "gui/splash_window.h"
#include "support/temp_dir.h"
#include "support/tessel_process.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

fs::path DesktopProgram() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "tessel-gui";
}

// A picture of the idle window on one screen of `dpi` dots per inch.
QImage WindowPicture(const TempDir& dir, int dpi) {
    const fs::path screen = dir / ("screen-" + std::to_string(dpi) + ".json");
    WriteFile(screen, R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 2560, "height": 1600, )"
                      R"("logicalDpi": )" +
                          std::to_string(dpi) + R"(, "logicalBaseDpi": 96, "dpr": 1}]})");
    const fs::path picture = dir / ("window-" + std::to_string(dpi) + ".png");
    const CliRun r = RunProgram(
        DesktopProgram().string(), {"--settings", (dir / "Tessel.ini").string(), "--screenshot", picture.string()},
        {"QT_QPA_PLATFORM=offscreen:configfile=" + screen.string(), "ASAN_OPTIONS=detect_leaks=0"});
    EXPECT_EQ(r.status, 0) << r.err;
    return QImage(QString::fromStdString(picture.string()));
}

// The darkest of the two pixels right of the table's white inside, on row `y`: its frame line,
// or the panel behind it when the line is missing.
int RightOfTheTable(const QImage& picture, int y) {
    const auto white = [&](int x) { return picture.pixel(x, y) == qRgb(255, 255, 255); };
    for (int x = picture.width() - 2; x >= 8; --x) {
        if (white(x) && white(x - 1) && white(x - 2) && white(x - 3) && white(x - 4) && white(x - 5)) {
            return std::min(qGray(picture.pixel(x + 1, y)), qGray(picture.pixel(x + 2, y)));
        }
    }
    return -1;
}

TEST(Scaling, TheWindowGrowsWithTheScreensScaleAndKeepsItsFrames) {
    ASSERT_TRUE(fs::exists(DesktopProgram())) << DesktopProgram() << " is built with this test";
    TempDir dir;
    WriteFile(dir / "Tessel.ini", "[Misc]\nSplash=Off\n");
    const QImage designed = WindowPicture(dir, 96);
    ASSERT_FALSE(designed.isNull());
    const int panelGrey = qGray(designed.pixel(designed.width() / 2, designed.height() - 4));
    for (const int dpi : {96, 120, 144, 192}) {
        SCOPED_TRACE(dpi);
        const QImage picture = WindowPicture(dir, dpi);
        ASSERT_FALSE(picture.isNull());
        const double scale = dpi / 96.0;
        EXPECT_NEAR(picture.width(), designed.width() * scale, designed.width() * 0.01);
        EXPECT_NEAR(picture.height(), designed.height() * scale, designed.height() * 0.01);
        // The table's right-hand frame line, darker than the panel, all the way down its rows.
        for (const double at : {0.2, 0.4, 0.6}) {
            const int y = static_cast<int>(picture.height() * at);
            EXPECT_LT(RightOfTheTable(picture, y), panelGrey - 20) << "row " << y;
        }
    }
}

TEST(Scaling, TheSplashIsDrawnForTheScreensScale) {
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(ratio);
        const QPixmap art = gui::SplashArtwork(ratio);
        EXPECT_EQ(art.devicePixelRatio(), ratio);
        EXPECT_EQ(art.deviceIndependentSize(), QSizeF(360, 180));
        EXPECT_EQ(art.size(), (QSizeF(360, 180) * ratio).toSize());
    }
    // At 2x it is drawn anew, not the 1x picture with every pixel doubled.
    const QImage twice = gui::SplashArtwork(2).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage doubled = gui::SplashArtwork(1)
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32)
                               .scaled(twice.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_NE(twice, doubled);
    // On the screen it is shown on (1x here), at that screen's scale.
    gui::SplashWindow splash;
    EXPECT_EQ(splash.pixmap().devicePixelRatio(), gui::ScreenPixelRatio());
}

}  // namespace
}  // namespace tessel::test
