#pragma once
// The message box of a run's warnings: the warnings of one run come together in one box, which
// shows the first lines and keeps the whole text under its details when there are many.

#include <QString>

class QWidget;

namespace tessel::gui {

// Lines shown in the box itself; more go to its details.
inline constexpr int kWarningBoxLines = 16;

struct WarningBoxText {
    QString text;
    QString details;  // empty when the text is shown whole
};

WarningBoxText SplitLongWarning(const QString& warning, int shownLines = kWarningBoxLines);

// A message box with an OK button and a warning icon, captioned with the application title.
void ShowWarningBox(QWidget* parent, const QString& warning);

}  // namespace tessel::gui
