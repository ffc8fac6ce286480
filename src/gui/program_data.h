#pragma once
// Files the programs ship (help pages, the map's land): installed below <prefix>/share beside a
// program in <prefix>/bin, or in the build tree copied into a folder next to the program.

#include <QString>

namespace tessel::gui {

// The first of <programDir>/../<installedDir> and <programDir>/<builtDir> that holds `file`,
// cleaned; empty when neither does.
QString ProgramDataFolder(const QString& programDir, const QString& installedDir, const QString& builtDir,
                          const QString& file);

}  // namespace tessel::gui
