/*
 * Declares the Processing Options dialog. Its public handlers are connected to the controls in the
 * constructor and can also be called directly.
 */
#pragma once
// Processing Options: the coordinate format of the converted fixes, and whether processed input
// files are moved to another folder.

#include <QDialog>

#include "gui/dialogs/dialog_hooks.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tessel {
class SettingsStore;
}

namespace tessel::gui {

class ProcessingOptionsDialog final : public QDialog {
    Q_OBJECT

public:
    // The dialog keeps a reference to settings, so the settings must outlive it; hooks are held by
    // value.
    ProcessingOptionsDialog(SettingsStore& settings, DialogHooks hooks, QWidget* parent = nullptr);

    void CheckBoxMoveFilesClick();
    void OnBrowseClicked();
    void EditDestFolderEnter();
    void OnOKClicked();
    void OnHelpClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUp();
    void ApplyMoveFilesState();

    SettingsStore& settings_;
    DialogHooks hooks_;

    // The constructor creates these controls, which are owned by their Qt parents and carry the
    // same object names as the fields.
    QRadioButton* RadioBtnAlpha = nullptr;
    QRadioButton* RadioBtnSigned = nullptr;
    QCheckBox* CheckBoxMoveFiles = nullptr;
    QLineEdit* EditDestFolder = nullptr;
    QPushButton* BtnBrowse = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnHelp = nullptr;
};

}  // namespace tessel::gui
