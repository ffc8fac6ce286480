/*
 * Builds the default DialogHooks from Qt's own file dialogs and message boxes, so the settings
 * dialogs open the real modal windows. Tests can put their own functions in each field instead.
 */
#include "gui/dialogs/dialog_hooks.h"

#include <QDialog>
#include <QFileDialog>

#include "gui/application_title.h"

namespace tessel::gui {

DialogHooks DefaultDialogHooks() {
    DialogHooks hooks;
    hooks.browseFolder = [](QWidget* parent, const QString& title, const QString& startFolder) {
        return QFileDialog::getExistingDirectory(parent, title, startFolder);
    };
    hooks.openFiles = [](QWidget* parent, const QString& title, const QString& startFolder, const QString& filter,
                         QString* selectedFilter) {
        return QFileDialog::getOpenFileNames(parent, title, startFolder, filter, selectedFilter);
    };
    hooks.warning = [](QWidget* parent, const QString& text) {
        // Both message boxes take the application title as their caption.
        QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok, parent);
        box.exec();
    };
    hooks.askYesNo = [](QWidget* parent, const QString& text, QMessageBox::Icon icon) {
        QMessageBox box(icon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Yes | QMessageBox::No, parent);
        // Yes is the default button, so Enter answers yes.
        box.setDefaultButton(QMessageBox::Yes);
        // Any result but Yes, closing the box included, counts as No.
        return box.exec() == QMessageBox::Yes;
    };
    hooks.execDialog = [](QDialog& dialog) { return dialog.exec(); };
    return hooks;
}

}  // namespace tessel::gui
