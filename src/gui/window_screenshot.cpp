/*
 * Runs one conversion in the main window and waits in a nested event loop until it ends, so the
 * table is final before the window is grabbed as a picture.
 */
#include "gui/window_screenshot.h"

#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>

#include "gui/main_window.h"

namespace tessel::gui {

bool SaveRunScreenshot(MainWindow& form, const QString& path) {
    RunConversion(form);
    return form.grab().save(path);
}

void RunConversion(MainWindow& form) {
    form.show();
    QApplication::processEvents();
    if (form.Controller().ButtonEnabled(ToolButton::Start)) {
        form.Start();
        // A 20 ms timer quits the loop once the run is inactive; checking first skips the wait if
        // Start already finished.
        QEventLoop wait;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
            if (!form.Controller().IsRunActive()) wait.quit();
        });
        poll.start(20);
        if (form.Controller().IsRunActive()) wait.exec();
    }
    form.FlushTable();
    QApplication::processEvents();
}

}  // namespace tessel::gui
