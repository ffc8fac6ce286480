/*
 * Maps the three field colours to Qt colours and sets one as a widget's Base palette role, the
 * background of entry fields and item views. A field counts as red when that role equals pure red.
 */
#include "gui/dialogs/field_colour.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace tessel::gui {

QColor FieldColourValue(FieldColour colour) {
    switch (colour) {
        case FieldColour::Red:
            return QColor(Qt::red);
        case FieldColour::ButtonFace:
            return QApplication::palette().color(QPalette::Button);
        case FieldColour::Window:
            // Window shares the fallback return below, which also covers any value outside the
            // enum.
            break;
    }
    return QApplication::palette().color(QPalette::Base);
}

void SetFieldColour(QWidget* field, FieldColour colour) {
    QPalette palette = field->palette();
    // Every colour group: a disabled field must show the button face, not the style's own grey.
    palette.setColor(QPalette::Base, FieldColourValue(colour));
    field->setPalette(palette);
}

void SetFieldEnabled(QWidget* field, bool enabled) {
    field->setEnabled(enabled);
    SetFieldColour(field, enabled ? FieldColour::Window : FieldColour::ButtonFace);
}

bool IsFieldRed(const QWidget* field) {
    return field->palette().color(QPalette::Base) == FieldColourValue(FieldColour::Red);
}

}  // namespace tessel::gui
