#pragma once
// The data source dialog: a KORU B or KORU-400 receiver on a serial port, every file of a folder,
// or a list of files. Made once at start-up and kept: its file list lives until a run takes it.

#include <QDialog>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/dialogs/dialog_hooks.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tessel {
class SettingsStore;
}

namespace tessel::gui {

class DataSourceDialog final : public QDialog {
    Q_OBJECT

public:
    // `systemRoot`: where the serial ports are listed from ("/" on a live machine).
    DataSourceDialog(SettingsStore& settings, DialogHooks hooks, QWidget* parent = nullptr,
                     const std::filesystem::path& systemRoot = "/");

    void SetHooks(DialogHooks hooks) { hooks_ = std::move(hooks); }
    // 1 after OK, 0 after Cancel; the main window sets 0 before each showing.
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    // The list box's entries, in order; a run takes them and empties the list.
    std::vector<std::string> FileList() const;
    void SetFileList(const std::vector<std::string>& files);
    void ClearFileList();

    void RadioKORUBClick();
    void RadioKORU400Click();
    void RadioFolderClick();
    void RadioFileListClick();
    void OnBrowseClicked();
    void EditFolderEnter();
    void OnAddClicked();
    void OnRemoveClicked();
    void OnOkClicked();
    void OnCancelClicked();
    void OnHelpClicked();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* CreateReceiverPanel();
    QWidget* CreateFolderPanel();
    QWidget* CreateFileListPanel();
    void SetUp();
    // The machine's ports now, stable names first, with `wanted` selected or kept as typed.
    void FillPortBox(const QString& wanted);
    void FormShow();
    // The receiver, folder and file-list columns of the control-state table.
    void ApplySourceState(bool receiver, bool folder, bool fileList);

    SettingsStore& settings_;
    DialogHooks hooks_;
    std::filesystem::path systemRoot_;  // where the serial ports are listed from
    int tag_ = 0;

    QButtonGroup* radioGroup_ = nullptr;
    QRadioButton* RadioKORUB = nullptr;
    QRadioButton* RadioKORU400 = nullptr;
    QLabel* LabelComPort = nullptr;
    QComboBox* ComboSerialPort = nullptr;
    QRadioButton* RadioFolder = nullptr;
    QLineEdit* EditFolder = nullptr;
    QPushButton* BtnBrowse = nullptr;
    QRadioButton* RadioFileList = nullptr;
    QListWidget* ListBoxFileList = nullptr;
    QPushButton* BtnAdd = nullptr;
    QPushButton* BtnRemove = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnHelp = nullptr;
    // The file dialog's filter chosen last; empty until then (the dialog starts with its first).
    QString fileFilter_;
};

}  // namespace tessel::gui
