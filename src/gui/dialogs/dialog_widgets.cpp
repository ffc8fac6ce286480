/*
 * Creates the dialogs' controls, each with an object name and a Qt parent that owns and deletes
 * it, with captions read as Latin-1. It also lays out the button row and fixes a dialog's size
 * once its controls exist.
 */
#include "gui/dialogs/dialog_widgets.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tessel::gui {

QPushButton* NamedButton(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QRadioButton* NamedRadio(const char* name, const char* caption, QWidget* parent) {
    auto* radio = new QRadioButton(QString::fromLatin1(caption), parent);
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

QCheckBox* NamedCheckBox(const char* name, const char* caption, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel* NamedLabel(const char* name, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLineEdit* NamedEdit(const char* name, QWidget* parent, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Zero or a negative length leaves QLineEdit's own limit in place.
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
}

QLayout* ButtonRow(QPushButton* ok, QPushButton* cancel, QPushButton* help) {
    auto* row = new QHBoxLayout;
    // The stretch pushes the three buttons to the right edge.
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    // As the default button, OK answers the Enter key anywhere in the dialog.
    ok->setDefault(true);
    return row;
}

void FixClientSize(QDialog& dialog, int width, int height) {
    // adjustSize comes first so that size() holds what the layout needs; expandedTo then keeps the
    // larger of each side, e.g. a layout of 350×200 with 380, 0 gives 380×200.
    dialog.adjustSize();
    dialog.setFixedSize(dialog.size().expandedTo(QSize(width, height)));
}

}  // namespace tessel::gui
