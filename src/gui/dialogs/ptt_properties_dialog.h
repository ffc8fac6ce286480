#pragma once
// PTT Properties: the declared PTTs, whether each is processed, and how each is described (a
// parameter file or manual parameters). Edits a working copy; only OK rebuilds the registry and
// saves it to the settings file.

#include <QDialog>
#include <vector>

#include "gui/dialogs/dialog_hooks.h"
#include "gui/dialogs/list_sort_state.h"
#include "gui/dialogs/ptt_list_entry.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tessel {
class SettingsStore;
class PttRegistry;
}  // namespace tessel

namespace tessel::gui {

class PttEntryDialog;

class PttPropertiesDialog final : public QDialog {
    Q_OBJECT

public:
    PttPropertiesDialog(SettingsStore& settings, DialogHooks hooks, QWidget* parent = nullptr);
    ~PttPropertiesDialog() override;

    // Set before showing: the registry the dialog shows and, on OK, rebuilds.
    void SetRegistry(PttRegistry* registry) { registry_ = registry; }
    const std::vector<PttListEntry>& WorkingList() const { return entries_; }

    void ListView1ColumnClick(int column);
    void ListView1SelectItem();
    void OnAddClicked();
    void OnEditClicked();
    void OnDeleteClicked();
    void OnProcessAllClicked();
    void OnProcessNoneClicked();
    void OnOkClicked();
    void OnHelpClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FillList();
    void SortList();
    void TakeCheckBoxes();
    void SetAllCheckBoxes(bool checked);
    // Index of the first working entry with that ID, or -1.
    int FindEntry(std::int32_t pttId) const;
    void AddParameterFiles(const PttEntryDialog& dialog);
    void AddManualEntry(const PttEntryDialog& dialog);
    // The manual entry an accepted Add/Edit PTT dialog describes.
    static PttListEntry ManualEntry(const PttEntryDialog& dialog);
    bool AskOverwrite(const QString& pttIdText);
    static std::int32_t RowPttId(const QTreeWidgetItem& row);

    SettingsStore& settings_;
    DialogHooks hooks_;
    PttRegistry* registry_ = nullptr;
    std::vector<PttListEntry> entries_;
    ListSortState sort_;

    QTreeWidget* ListView1 = nullptr;
    QPushButton* BtnAdd = nullptr;
    QPushButton* BtnEdit = nullptr;
    QPushButton* BtnDelete = nullptr;
    QPushButton* BtnProcessAll = nullptr;
    QPushButton* BtnProcessNone = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnHelp = nullptr;
};

}  // namespace tessel::gui
