#pragma once
// Add/Edit PTT: one or more PTT parameter files picked from a folder, or a PTT's parameters typed
// in by hand. It changes no data itself: the PTT properties dialog reads its controls afterwards.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

#include "core/registry/manual_entry_check.h"
#include "gui/dialogs/dialog_hooks.h"
#include "gui/dialogs/list_sort_state.h"

class QButtonGroup;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace tessel {
class SettingsStore;
}

namespace tessel::gui {

class PttEntryDialog final : public QDialog {
    Q_OBJECT

public:
    // A selected row of the file list.
    struct PpfRow {
        QString fileName;
        QString pttId;
    };

    explicit PttEntryDialog(SettingsStore& settings, QWidget* parent = nullptr,
                            DialogHooks hooks = DefaultDialogHooks());
    ~PttEntryDialog() override;

    // Shows a manual entry for editing; the file mode is then not available.
    void Prefill(std::int32_t pttId, std::uint32_t hexId, std::uint16_t seed, std::uint16_t encryptionType,
                 std::uint8_t fixIntervalUnit, std::uint8_t fixInterval);
    // Selects a folder in the tree, as a click on it does.
    void SelectFolder(const QString& path);
    // Opens the tree at a folder (the home folder until this is called) and lists its files.
    void StartAt(const QString& folder);

    bool Accepted() const { return accepted_; }
    bool ManualMode() const;
    // The tree's selected folder; empty when none is.
    QString SelectedFolder() const;
    // The selected rows of the file list, top to bottom.
    std::vector<PpfRow> SelectedFiles() const;
    // The four manual fields as they are checked and taken: a pasted final line break passed over.
    ManualEntryText ManualText() const;
    QString PttIdText() const;
    QString HexText() const;
    QString FixIntervalText() const;
    QString SeedText() const;
    std::uint8_t FixIntervalUnit() const;  // 1 minutes, 2 hours, 3 days
    std::uint16_t EncryptionType() const;  // 0 None, 1 Type 1, 2 Type 2

    void RadioBtnPPFClick();
    void RadioBtnManualClick();
    void RadioBtnNoneClick();
    void RadioBtnTypeClick();
    void PTShellTree1Click();
    void ListViewPPFColumnClick(int column);
    void OnOKClicked();
    void OnHelpClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* CreateFilePart();
    QWidget* CreateManualPart();
    void SetManualControlsEnabled(bool enabled);
    void SetSeedEnabled(bool enabled);
    void ListParameterFiles(const QString& folder);
    void SortFileList();
    bool ValidateManualFields();
    void GoToTypedFolder();

    SettingsStore& settings_;
    DialogHooks hooks_;
    bool accepted_ = false;
    ListSortState sort_;

    QRadioButton* RadioBtnPPF = nullptr;
    QFileSystemModel* folderModel_ = nullptr;
    // The tree's folder as a path the user can also type (Enter goes there).
    QLineEdit* EditFolderPath = nullptr;
    QTreeView* PTShellTree1 = nullptr;
    QTreeWidget* ListViewPPF = nullptr;
    QRadioButton* RadioBtnManual = nullptr;
    QLabel* LabelPttId = nullptr;
    QLineEdit* EditPttId = nullptr;
    QLabel* LabelHex = nullptr;
    QLineEdit* EditHex = nullptr;
    QLabel* LabelHexHint = nullptr;
    QGroupBox* GroupFixInterval = nullptr;
    QLineEdit* EditFixInterval = nullptr;
    QLabel* LabelFixRange = nullptr;
    QRadioButton* RadioBtnMinutes = nullptr;
    QRadioButton* RadioBtnHours = nullptr;
    QRadioButton* RadioBtnDays = nullptr;
    QGroupBox* GroupEncryption = nullptr;
    QRadioButton* RadioBtnNone = nullptr;
    QRadioButton* RadioBtnType1 = nullptr;
    QRadioButton* RadioBtnType2 = nullptr;
    QLabel* LabelSeed = nullptr;
    QLineEdit* EditSeed = nullptr;
    QLabel* LabelSeedRange = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnHelp = nullptr;
};

}  // namespace tessel::gui
