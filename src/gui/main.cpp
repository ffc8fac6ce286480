// tessel-gui: start-up of the desktop program.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <memory>

#include "core/registry/settings_store.h"
#include "core/version.h"
#include "gui/application_title.h"
#include "gui/gui_options.h"
#include "gui/main_window.h"
#include "gui/splash_window.h"
#include "gui/tessel_mutex.h"
#include "gui/tracks/tracks_screenshot.h"
#include "gui/window_screenshot.h"

namespace {

int Run(QApplication& app, const tessel::gui::GuiOptions& options) {
    using namespace tessel;
    using namespace tessel::gui;

    // Held until the process ends; marks a running copy for other programs.
    const TesselMutex mutex;

    SettingsStore settings(options.settingsPath.isEmpty()
                               ? SettingsStore::DefaultPath()
                               : std::filesystem::path(options.settingsPath.toLocal8Bit().toStdString()));
    // A file that is there but cannot be read is not started on: it would look empty, and the
    // dialogs could not save to it.
    if (const auto problem = settings.ReadProblem()) {
        const QString path = QString::fromLocal8Bit(settings.Path().c_str());
        const QString reason = QString::fromLocal8Bit(problem->c_str());
        std::fprintf(stderr, "tessel-gui: cannot read settings file %s: %s\n", qPrintable(path), qPrintable(reason));
        if (options.screenshotPath.isEmpty() && options.tracksScreenshotPath.isEmpty()) {
            QMessageBox::critical(nullptr, QString::fromLatin1(kApplicationTitle),
                                  QStringLiteral("The settings file %1 cannot be read: %2.").arg(path, reason));
        }
        return 2;
    }

    std::unique_ptr<SplashWindow> splash;
    const bool unattended = !options.screenshotPath.isEmpty() || !options.tracksScreenshotPath.isEmpty();
    if (!unattended && SplashSettingOn(settings)) {
        splash = std::make_unique<SplashWindow>();
        splash->show();
        splash->repaint();
        QTimer::singleShot(SplashWindow::kShowMs, &app, [&splash] { splash.reset(); });
    }

    if (!options.screenshotPath.isEmpty()) {
        MainWindow form(settings, 0, nullptr, MainWindow::Attendance::Unattended);
        return SaveRunScreenshot(form, options.screenshotPath) ? 0 : 1;
    }
    if (!options.tracksScreenshotPath.isEmpty()) {
        MainWindow form(settings, 0, nullptr, MainWindow::Attendance::Unattended);
        std::vector<std::filesystem::path> reports;
        for (const QString& path : options.reportPaths) reports.emplace_back(path.toLocal8Bit().toStdString());
        return SaveTracksScreenshot(form, reports, options.tracksScreenshotPath) ? 0 : 1;
    }
    MainWindow form(settings);
    form.show();
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    int exitCode = 0;
    const auto options = tessel::gui::ParseGuiOptions(arguments, &exitCode);
    if (!options) return exitCode;

    // A desktop scale of 1.25 or 1.5 is not drawn by Qt at fractional device pixels, where frames
    // lose their right-hand lines: Qt takes the whole part (1 or 2), and the window grows by the
    // rest through the screen's dots per inch, as the window's sizes are given at 96 dpi.
    // QT_SCALE_FACTOR_ROUNDING_POLICY still overrides this.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tessel-gui"));
    QApplication::setApplicationDisplayName(QString::fromLatin1(tessel::gui::kApplicationTitle));
    QApplication::setApplicationVersion(QString::fromStdString(tessel::VersionText()));
    QApplication::setDesktopFileName(QStringLiteral("tessel"));
    try {
        return Run(app, *options);
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
