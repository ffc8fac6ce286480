/*
 * Checks a destination folder and creates it, with its missing parents, after a Yes from the user
 * through the hooks. A failure is reported through the same hooks.
 */
#include "gui/dialogs/folder_creation.h"

#include <filesystem>
#include <system_error>

#include "gui/dialogs/dialog_hooks.h"

namespace tessel::gui {

bool EnsureFolderExists(QWidget* parent, const DialogHooks& hooks, const QString& folder, const QString& question) {
    const std::filesystem::path path(folder.toStdString());
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return true;
    if (!hooks.askYesNo(parent, question, QMessageBox::Warning)) return false;
    std::filesystem::create_directories(path, ec);
    // Success is judged by the error code and by checking the folder again, not by the return
    // value of create_directories.
    if (ec || !std::filesystem::is_directory(path, ec)) {
        hooks.warning(parent, QStringLiteral("The destination folder could not be created."));
        return false;
    }
    return true;
}

}  // namespace tessel::gui
