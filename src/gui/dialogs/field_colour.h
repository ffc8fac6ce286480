#pragma once
// Background colours of the dialogs' entry fields: the window colour while usable, the button-face
// colour while disabled, red after OK found the entry wrong.

class QColor;
class QWidget;

namespace tessel::gui {

enum class FieldColour { Window, ButtonFace, Red };

QColor FieldColourValue(FieldColour colour);
void SetFieldColour(QWidget* field, FieldColour colour);
// Enables or disables the field with the matching colour.
void SetFieldEnabled(QWidget* field, bool enabled);
bool IsFieldRed(const QWidget* field);

}  // namespace tessel::gui
