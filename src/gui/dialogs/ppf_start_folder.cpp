/*
 * Walks the entries from the last one added back to the first, skipping manual entries. It returns
 * the absolute folder of the first source whose folder still exists, or else the home folder.
 */
#include "gui/dialogs/ppf_start_folder.h"

#include <QDir>
#include <QFileInfo>

#include "core/registry/ptt_entry.h"

namespace tessel::gui {

QString ParameterFileStartFolder(const std::vector<PttListEntry>& entries) {
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->source == kManualSource) continue;
        const QFileInfo file(QString::fromStdString(entry->source));
        if (file.dir().exists()) return file.absolutePath();
    }
    return QDir::homePath();
}

}  // namespace tessel::gui
