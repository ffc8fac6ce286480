/*
 * Turns a settings write's outcome into a result for the dialog: a failed write shows a warning
 * naming the store's path and its last write problem, then returns false.
 */
#include "gui/dialogs/settings_write_check.h"

#include <QString>

#include "core/registry/settings_store.h"
#include "gui/dialogs/dialog_hooks.h"

namespace tessel::gui {

bool SettingsSaved(QWidget* parent, const DialogHooks& hooks, const SettingsStore& settings, bool written) {
    if (written) return true;
    // The box still gives a reason when the store recorded none.
    const std::string reason = settings.WriteProblem().value_or("unknown reason");
    hooks.warning(parent,
                  QStringLiteral("The settings could not be saved to %1: %2.")
                      .arg(QString::fromLocal8Bit(settings.Path().c_str()), QString::fromLocal8Bit(reason.c_str())));
    return false;
}

}  // namespace tessel::gui
