#pragma once
// The command line of tessel-gui, read before the application object exists so that --help and
// --version work without a display.

#include <QString>
#include <QStringList>
#include <optional>

namespace tessel::gui {

struct GuiOptions {
    QString settingsPath;    // empty: the default Tessel.ini
    QString screenshotPath;  // non-empty: convert, save a picture of the window there, quit
    // Non-empty: convert, save a picture of the Tracks window fitted to all tracks there, quit;
    // with `reportPaths` the window shows those report files or folders instead of the run's.
    QString tracksScreenshotPath;
    QStringList reportPaths;
};

// Nullopt after --help or --version has been printed, or on bad usage (`*exitCode` says which).
// Qt's own options (-platform, ...) are left to the application object.
std::optional<GuiOptions> ParseGuiOptions(const QStringList& arguments, int* exitCode);

}  // namespace tessel::gui
