#pragma once
// Report Properties: the folder the report files go to, their type, and whether a run appends to
// one file per PTT or makes a new one.

#include <QDialog>

#include "gui/dialogs/dialog_hooks.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tessel {
class SettingsStore;
}

namespace tessel::gui {

class ReportPropertiesDialog final : public QDialog {
    Q_OBJECT

public:
    ReportPropertiesDialog(SettingsStore& settings, DialogHooks hooks, QWidget* parent = nullptr);

    void OnBrowseClicked();
    void EditFolderEnter();
    void OnOKClicked();
    void OnHelpClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUp();

    SettingsStore& settings_;
    DialogHooks hooks_;

    QLineEdit* EditFolder = nullptr;
    QPushButton* BtnBrowse = nullptr;
    QRadioButton* RadioCSV = nullptr;
    QRadioButton* RadioTSV = nullptr;
    QRadioButton* RadioAppend = nullptr;
    QRadioButton* RadioCreateUnique = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnHelp = nullptr;
};

}  // namespace tessel::gui
