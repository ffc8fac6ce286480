#pragma once
// Named controls for the settings dialogs: tests and the help find them by their names.

#include <QString>

class QCheckBox;
class QDialog;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace tessel::gui {

QPushButton* NamedButton(const char* name, const char* caption, QWidget* parent);
QRadioButton* NamedRadio(const char* name, const char* caption, QWidget* parent);
QCheckBox* NamedCheckBox(const char* name, const char* caption, QWidget* parent);
QLabel* NamedLabel(const char* name, const QString& caption, QWidget* parent);
QLineEdit* NamedEdit(const char* name, QWidget* parent, int maxLength = 0);
// OK, Cancel and Help at the right; Cancel also answers the Escape key (QDialog's reject).
QLayout* ButtonRow(QPushButton* ok, QPushButton* cancel, QPushButton* help);
// A dialog border: the designed client size, or what the desktop's font needs when that is more.
void FixClientSize(QDialog& dialog, int width, int height);

}  // namespace tessel::gui
