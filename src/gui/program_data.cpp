/*
 * Finds which of two candidate folders next to a program holds a given data file.
 */
#include "gui/program_data.h"

#include <QDir>
#include <QFileInfo>

namespace tessel::gui {

QString ProgramDataFolder(const QString& programDir, const QString& installedDir, const QString& builtDir,
                          const QString& file) {
    const QDir program(programDir);
    // The installed place is tried before the build-tree one, and the first hit comes back
    // cleaned, with its ../ resolved away.
    for (const QString& dir : {program.filePath(QStringLiteral("../") + installedDir), program.filePath(builtDir)}) {
        if (QFileInfo::exists(QDir(dir).filePath(file))) return QDir::cleanPath(dir);
    }
    return {};
}

}  // namespace tessel::gui
