/*
 * Builds the start-up splash: a picture drawn at the screen's own pixel ratio, the setting that
 * decides whether it shows, and the window that carries the picture above other windows.
 */
#include "gui/splash_window.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "core/registry/settings_store.h"
#include "gui/application_title.h"

namespace tessel::gui {

QPixmap SplashArtwork(qreal devicePixelRatio) {
    // Drawn at the screen's own pixels; the coordinates below are the splash's logical ones.
    const QSize size(360, 180);
    // The pixmap holds size times ratio device pixels (720 by 360 at ratio 2), and setting the
    // ratio lets the painter keep drawing in 360 by 180 logical coordinates.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x9f, 0xd3, 0xff), 3));
    painter.drawEllipse(QPointF(300, 52), 26, 26);
    painter.drawLine(QPointF(280, 70), QPointF(250, 100));
    QFont font = painter.font();
    font.setPixelSize(48);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(24, 70, 312, 70), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(kApplicationTitle));
    return pixmap;
}

qreal ScreenPixelRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, the ratio falls back to 1.
    return screen ? screen->devicePixelRatio() : 1.0;
}

bool SplashSettingOn(const SettingsStore& settings) {
    // Only the exact text "On" shows the splash; any other value, including another case, turns it
    // off.
    return settings.ReadString("Misc", "Splash", "On") == "On";
}

SplashWindow::SplashWindow(qreal devicePixelRatio)
    : QSplashScreen(SplashArtwork(devicePixelRatio > 0 ? devicePixelRatio : ScreenPixelRatio()),
                    Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SplashWindow"));
}

}  // namespace tessel::gui
