#include "gui/splash_window.h"

#include <QPainter>
#include <QPixmap>

#include "core/registry/settings_store.h"
#include "gui/application_title.h"

namespace tessel::gui {
namespace {

QPixmap SplashArtwork() {
    QPixmap pixmap(360, 180);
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

}  // namespace

bool SplashSettingOn(const SettingsStore& settings) {
    return settings.ReadString("Misc", "Splash", "On") == "On";
}

SplashWindow::SplashWindow() : QSplashScreen(SplashArtwork(), Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SplashWindow"));
}

}  // namespace tessel::gui
