#pragma once
// The check of a destination folder at OK: a missing folder is created, with its missing parents,
// once the user agrees.

#include <QString>

class QWidget;

namespace tessel::gui {

struct DialogHooks;

// True when `folder` exists as a folder or was created. Asks `question` first (Yes/No, exclamation
// icon); a failed creation shows "The destination folder could not be created.".
bool EnsureFolderExists(QWidget* parent, const DialogHooks& hooks, const QString& folder, const QString& question);

}  // namespace tessel::gui
