/*
 * Locates the map's land outline file, looking first in the installed share folder, then in the
 * build tree's map folder.
 */
#include "gui/tracks/land_map_file.h"

#include <QCoreApplication>
#include <QDir>

#include "gui/program_data.h"

namespace tessel::gui {

QString LandMapFile() {
    return LandMapFile(QCoreApplication::applicationDirPath());
}

QString LandMapFile(const QString& programDir) {
    const QString name = QString::fromLatin1(kLandMapName);
    const QString dir =
        ProgramDataFolder(programDir, QStringLiteral(TESSEL_MAP_INSTALL_DIR), QStringLiteral("map"), name);
    // Empty rather than a bare file name when neither folder has it.
    return dir.isEmpty() ? QString() : QDir(dir).filePath(name);
}

}  // namespace tessel::gui
