#include "gui/dialogs/dialog_placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace tessel::gui {

void CentreOnParent(QWidget& dialog) {
    const QWidget* parent = dialog.parentWidget();
    if (!parent) return;
    const QWidget* owner = parent->window();
    // Frames: move() places a window's frame, and before its first showing the frame is the window.
    const QRect frame = dialog.frameGeometry();
    QPoint topLeft = owner->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2);
    if (const QScreen* screen = owner->screen()) {
        const QRect room = screen->availableGeometry();
        topLeft.setX(std::clamp(topLeft.x(), room.left(), std::max(room.left(), room.right() + 1 - frame.width())));
        topLeft.setY(std::clamp(topLeft.y(), room.top(), std::max(room.top(), room.bottom() + 1 - frame.height())));
    }
    dialog.move(topLeft);
}

}  // namespace tessel::gui
