#include "gui/tracks/land_map_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tessel::gui {

QString LandMapFile() {
    return LandMapFile(QCoreApplication::applicationDirPath());
}

QString LandMapFile(const QString& programDir) {
    const QDir program(programDir);
    const QString candidates[] = {program.filePath(QStringLiteral("../" TESSEL_MAP_INSTALL_DIR)),
                                  program.filePath(QStringLiteral("map"))};
    for (const QString& dir : candidates) {
        const QString file = QDir(dir).filePath(QString::fromLatin1(kLandMapName));
        if (QFileInfo::exists(file)) return QDir::cleanPath(file);
    }
    return {};
}

}  // namespace tessel::gui
