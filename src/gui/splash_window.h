#pragma once
// The splash window of start-up: the product name, on top of other windows, for three seconds.

#include <QSplashScreen>

namespace tessel {
class SettingsStore;
}

namespace tessel::gui {

// "Splash" of "Misc" (default "On"); only "On" shows the splash window.
bool SplashSettingOn(const SettingsStore& settings);

class SplashWindow final : public QSplashScreen {
    Q_OBJECT

public:
    static constexpr int kShowMs = 3000;

    SplashWindow();
};

}  // namespace tessel::gui
