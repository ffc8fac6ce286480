/*
 * Drives the main window and then the Tracks window through a conversion, a report read and a fit,
 * and saves the window's picture to `path`. The read runs on another thread, so a local event loop
 * polled every 20 ms waits until it has ended. The processEvents calls between steps let the
 * queued result, the layout and the repaints take effect before the grab.
 */
#include "gui/tracks/tracks_screenshot.h"

#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "gui/main_window.h"
#include "gui/tracks/tracks_window.h"
#include "gui/window_screenshot.h"

namespace tessel::gui {

bool SaveTracksScreenshot(MainWindow& form, const std::vector<std::filesystem::path>& reports, const QString& path) {
    RunConversion(form);
    TracksWindow& tracks = form.Tracks();
    if (!reports.empty()) tracks.ShowReports(reports);
    tracks.show();
    QApplication::processEvents();
    if (tracks.Loading()) {
        QEventLoop wait;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
            if (!tracks.Loading()) wait.quit();
        });
        poll.start(20);
        wait.exec();
    }
    QApplication::processEvents();
    tracks.Fit();
    QApplication::processEvents();
    std::fprintf(stderr, "tessel-gui: %s\n", qPrintable(tracks.StatusText()));
    return tracks.grab().save(path);
}

}  // namespace tessel::gui
