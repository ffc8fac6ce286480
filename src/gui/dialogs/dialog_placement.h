#pragma once
// Where a dialog appears: centred on the window that opened it, at every showing (a dialog that
// is kept and shown again would otherwise come back where it was, or where the window manager's
// frame pushed it).

class QWidget;

namespace tessel::gui {

// Moves `dialog` so that its frame is centred on its parent's window, within that screen's
// available area. A dialog without a parent stays where it is.
void CentreOnParent(QWidget& dialog);

}  // namespace tessel::gui
