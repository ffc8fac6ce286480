#pragma once
// Tab into a group of radio buttons lands on its checked button, as on the platform the dialogs
// come from; the arrow keys then move within the group. Qt alone would stop at the first button
// of the group until one of them had been focused once.

#include <QList>

class QAbstractButton;

namespace tessel::gui {

// Keeps the checked button of `group` the group's one tab stop, now and whenever the check moves.
// With none checked, every button stays a tab stop.
void TabToCheckedRadio(const QList<QAbstractButton*>& group);

}  // namespace tessel::gui
