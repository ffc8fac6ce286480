#pragma once
// The splash window of start-up: the product name, on top of other windows, for three seconds.

#include <QSplashScreen>

namespace tessel {
class SettingsStore;
}

namespace tessel::gui {

// "Splash" of "Misc" (default "On"); only "On" shows the splash window.
bool SplashSettingOn(const SettingsStore& settings);

// The splash picture for a screen of that many device pixels per logical pixel (2 at 2x scale),
// drawn at that resolution rather than enlarged from the 1x picture.
QPixmap SplashArtwork(qreal devicePixelRatio);
// The primary screen's device pixels per logical pixel.
qreal ScreenPixelRatio();

class SplashWindow final : public QSplashScreen {
    Q_OBJECT

public:
    static constexpr int kShowMs = 3000;

    // `devicePixelRatio` 0: the primary screen's.
    explicit SplashWindow(qreal devicePixelRatio = 0);
};

}  // namespace tessel::gui
