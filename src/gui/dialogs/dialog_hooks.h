#pragma once
// The stock dialogs and message boxes the settings dialogs open. Each is a function so that tests
// can answer in place of the user: modal platform dialogs cannot be clicked from a test.

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

namespace tessel::gui {

struct DialogHooks {
    // The chosen folder, empty when the user cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& startFolder)> browseFolder;
    // The chosen existing files, empty when the user cancelled. `selectedFilter` is the filter the
    // dialog starts with, and then the one the user chose.
    std::function<QStringList(QWidget* parent, const QString& title, const QString& startFolder, const QString& filter,
                              QString* selectedFilter)>
        openFiles;
    // A message with an OK button and the exclamation icon.
    std::function<void(QWidget* parent, const QString& text)> warning;
    // A question with Yes and No buttons; true for Yes.
    std::function<bool(QWidget* parent, const QString& text, QMessageBox::Icon icon)> askYesNo;
    // Shows a dialog modally and returns its result code.
    std::function<int(QDialog& dialog)> execDialog;
};

// Qt's file dialogs and message boxes, captioned with the application title.
DialogHooks DefaultDialogHooks();

}  // namespace tessel::gui
