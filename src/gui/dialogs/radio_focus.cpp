/*
 * Lets Tab stop only on a group's checked radio button by setting each button's focus policy, and
 * sets the policies again whenever any button in the group toggles.
 */
#include "gui/dialogs/radio_focus.h"

#include <QAbstractButton>
#include <algorithm>

namespace tessel::gui {
namespace {

void SetTabStops(const QList<QAbstractButton*>& group) {
    const bool anyChecked =
        std::any_of(group.begin(), group.end(), [](const QAbstractButton* b) { return b->isChecked(); });
    for (QAbstractButton* button : group) {
        const bool tabStop = !anyChecked || button->isChecked();
        // ClickFocus keeps the other buttons reachable by mouse and arrow keys, but not by Tab.
        button->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

}  // namespace

void TabToCheckedRadio(const QList<QAbstractButton*>& group) {
    SetTabStops(group);
    for (QAbstractButton* button : group) {
        // The lambda keeps its own copy of the list, and the connection ends when its button is
        // destroyed.
        QObject::connect(button, &QAbstractButton::toggled, button, [group] { SetTabStops(group); });
    }
}

}  // namespace tessel::gui
