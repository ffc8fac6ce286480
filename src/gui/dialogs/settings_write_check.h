#pragma once
// The end of a dialog's settings writes: a write that did not reach the settings file is told in
// a warning box with the reason, and the caller keeps the dialog open, so that nothing the user
// chose is lost without a word.

class QWidget;

namespace tessel {
class SettingsStore;
}

namespace tessel::gui {

struct DialogHooks;

// `written` false shows "The settings could not be saved to PATH: REASON." (the store's last
// write problem). Returns `written`.
bool SettingsSaved(QWidget* parent, const DialogHooks& hooks, const SettingsStore& settings, bool written);

}  // namespace tessel::gui
