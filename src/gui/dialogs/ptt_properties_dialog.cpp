/*
 * Keeps a working copy of the registry's PTTs in entries_, loaded when the dialog is shown, and
 * rebuilds the tree from it with FillList after each Add or Edit. Each row's check box lives only
 * in the tree until TakeCheckBoxes copies it into the entry with the same PTT ID, so Add, Edit and
 * OK call it before anything refills or commits the list. Add and Edit run PttEntryDialog modally
 * and turn its controls into entries, and Delete removes the selected rows from both the tree and
 * entries_. OK rebuilds and saves the registry, while Cancel drops the copy. The sort column and
 * direction are written to the settings when the dialog is destroyed.
 */
#include "gui/dialogs/ptt_properties_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <string>

#include "core/registry/manual_entry_check.h"
#include "core/registry/ptt_list_edits.h"
#include "core/registry/ptt_registry.h"
#include "core/registry/settings_store.h"
#include "gui/dialogs/dialog_widgets.h"
#include "gui/dialogs/ppf_start_folder.h"
#include "gui/dialogs/ptt_entry_dialog.h"
#include "gui/dialogs/settings_write_check.h"
#include "gui/help_router.h"

namespace tessel::gui {
namespace {

// Column 0 holds only the Process check box: its header text is empty and a tooltip names it.
constexpr int kColumnProcess = 0;
constexpr int kColumnPttId = 1;
constexpr int kColumnProperties = 2;
// Shown for entries whose source is the manual source; ListView1SelectItem enables Edit by
// matching this row text, not by reading the entry.
const QString kManuallySpecified = QStringLiteral("Manually Specified");

}  // namespace

// The sort state is read from two settings keys and defaults to the PTT ID column; no rows are
// made here, only when the dialog is shown.
PttPropertiesDialog::PttPropertiesDialog(SettingsStore& settings, DialogHooks hooks, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      hooks_(std::move(hooks)),
      sort_(settings, "PTTPropSortCol", "PTTPropSortDir", kColumnPttId) {
    setObjectName(QStringLiteral("FormPTTProperties"));
    setWindowTitle(QStringLiteral("PTT Properties"));

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels({QString(), QStringLiteral("PTT ID"), QStringLiteral("PTT Properties")});
    ListView1->headerItem()->setToolTip(kColumnProcess, QStringLiteral("Process"));
    ListView1->headerItem()->setTextAlignment(kColumnPttId, Qt::AlignRight | Qt::AlignVCenter);
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The properties column takes what the window gains or loses in width.
    ListView1->header()->setStretchLastSection(true);
    ListView1->header()->setSectionsClickable(true);
    // Fixed pixel widths: 28 fits the check box and 70 the ID; the properties column stretches.
    ListView1->header()->resizeSection(kColumnProcess, 28);
    ListView1->header()->resizeSection(kColumnPttId, 70);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &PttPropertiesDialog::ListView1ColumnClick);
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, &PttPropertiesDialog::ListView1SelectItem);

    BtnAdd = NamedButton("BtnAdd", "Add", this);
    BtnEdit = NamedButton("BtnEdit", "Edit", this);
    BtnDelete = NamedButton("BtnDelete", "Delete", this);
    BtnProcessAll = NamedButton("BtnProcessAll", "Process All", this);
    BtnProcessNone = NamedButton("BtnProcessNone", "Process None", this);
    BtnOk = NamedButton("BtnOk", "OK", this);
    BtnCancel = NamedButton("BtnCancel", "Cancel", this);
    BtnHelp = NamedButton("BtnHelp", "Help", this);
    connect(BtnAdd, &QPushButton::clicked, this, &PttPropertiesDialog::OnAddClicked);
    connect(BtnEdit, &QPushButton::clicked, this, &PttPropertiesDialog::OnEditClicked);
    connect(BtnDelete, &QPushButton::clicked, this, &PttPropertiesDialog::OnDeleteClicked);
    connect(BtnProcessAll, &QPushButton::clicked, this, &PttPropertiesDialog::OnProcessAllClicked);
    connect(BtnProcessNone, &QPushButton::clicked, this, &PttPropertiesDialog::OnProcessNoneClicked);
    connect(BtnOk, &QPushButton::clicked, this, &PttPropertiesDialog::OnOkClicked);
    connect(BtnCancel, &QPushButton::clicked, this, &PttPropertiesDialog::reject);
    connect(BtnHelp, &QPushButton::clicked, this, &PttPropertiesDialog::OnHelpClicked);

    auto* side = new QVBoxLayout;
    for (QPushButton* button : {BtnAdd, BtnEdit, BtnDelete}) side->addWidget(button);
    side->addSpacing(12);
    side->addWidget(BtnProcessAll);
    side->addWidget(BtnProcessNone);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(ListView1, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(ButtonRow(BtnOk, BtnCancel, BtnHelp));
    resize(520, 320);
}

PttPropertiesDialog::~PttPropertiesDialog() {
    // The dialog is gone by now: the message is all there is to give.
    SettingsSaved(parentWidget(), hooks_, settings_, sort_.Save());
}

// Spontaneous show events come from the window system, such as a restore from minimised, so only a
// show the program asks for reloads the list; reloading on a restore would throw away unsaved
// edits.
void PttPropertiesDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void PttPropertiesDialog::FormShow() {
    // With no registry set, the list starts empty.
    entries_ = registry_ ? RegistryEntries(*registry_) : std::vector<PttListEntry>{};
    sort_.ShowOn(*ListView1);
    BtnEdit->setEnabled(false);
    BtnDelete->setEnabled(false);
    FillList();
}

// Rebuilds every row from entries_, so check marks not yet taken back and the selection are lost;
// rows are added in vector order and then sorted.
void PttPropertiesDialog::FillList() {
    ListView1->clear();
    for (const PttListEntry& entry : entries_) {
        auto* row = new QTreeWidgetItem(ListView1);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(kColumnProcess, entry.process ? Qt::Checked : Qt::Unchecked);
        row->setText(kColumnPttId, QString::number(entry.pttId));
        row->setTextAlignment(kColumnPttId, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(kColumnProperties,
                     entry.source == kManualSource ? kManuallySpecified : QString::fromStdString(entry.source));
    }
    SortList();
}

void PttPropertiesDialog::SortList() {
    // The properties column compares text without case; any other column compares PTT IDs as
    // numbers, so 9 sorts before 10, which a text comparison would reverse.
    sort_.Sort(*ListView1, [](const QTreeWidgetItem& a, const QTreeWidgetItem& b, int column) {
        if (column == kColumnProperties) {
            return QString::compare(a.text(kColumnProperties), b.text(kColumnProperties), Qt::CaseInsensitive);
        }
        const std::int32_t x = RowPttId(a);
        const std::int32_t y = RowPttId(b);
        return x < y ? -1 : x > y ? 1 : 0;
    });
}

void PttPropertiesDialog::ListView1ColumnClick(int column) {
    // A click on the check-box column changes neither the sort column nor the row order.
    if (column != kColumnProcess) sort_.HeaderClicked(column);
    sort_.ShowOn(*ListView1);
    if (column != kColumnProcess) SortList();
}

// Delete works on any selection; Edit needs exactly one row that shows the manual text, because
// Prefill only takes manual parameters.
void PttPropertiesDialog::ListView1SelectItem() {
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    BtnDelete->setEnabled(!selected.isEmpty());
    BtnEdit->setEnabled(selected.size() == 1 && selected.front()->text(kColumnProperties) == kManuallySpecified);
}

// The cell was written with QString::number, so it parses back to the same ID; toInt gives 0 for
// text that is not a number.
std::int32_t PttPropertiesDialog::RowPttId(const QTreeWidgetItem& row) {
    return row.text(kColumnPttId).toInt();
}

int PttPropertiesDialog::FindEntry(std::int32_t pttId) const {
    return FindPttEntry(entries_, pttId);
}

// Matches rows to entries by ID rather than by position because sorting reorders the rows but not
// entries_; if two entries share an ID, only the first gets the mark.
void PttPropertiesDialog::TakeCheckBoxes() {
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = ListView1->topLevelItem(i);
        const int index = FindEntry(RowPttId(*row));
        if (index >= 0)
            entries_[static_cast<std::size_t>(index)].process = row->checkState(kColumnProcess) == Qt::Checked;
    }
}

// Only the tree changes here; entries_ follow at the next TakeCheckBoxes.
void PttPropertiesDialog::SetAllCheckBoxes(bool checked) {
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        ListView1->topLevelItem(i)->setCheckState(kColumnProcess, checked ? Qt::Checked : Qt::Unchecked);
    }
}

void PttPropertiesDialog::OnProcessAllClicked() {
    SetAllCheckBoxes(true);
}

void PttPropertiesDialog::OnProcessNoneClicked() {
    SetAllCheckBoxes(false);
}

// True only when the user answers Yes.
bool PttPropertiesDialog::AskOverwrite(const QString& pttIdText) {
    return hooks_.askYesNo(this,
                           QString::fromStdString(AlreadyListedText(pttIdText.toStdString())) +
                               QStringLiteral("\nDo you wish to overwrite?"),
                           QMessageBox::Question);
}

PttListEntry PttPropertiesDialog::ManualEntry(const PttEntryDialog& dialog) {
    ManualEntryText text = dialog.ManualText();
    // The hexadecimal field is read as typed, a final line break included.
    text.hex = dialog.HexText().toStdString();
    return ManualEntryFromText(text, dialog.FixIntervalUnit(), dialog.EncryptionType());
}

void PttPropertiesDialog::OnAddClicked() {
    // Taken first because FillList below rebuilds the rows from entries_ and would otherwise drop
    // check marks changed since the last fill.
    TakeCheckBoxes();
    PttEntryDialog dialog(settings_, this, hooks_);
    dialog.StartAt(ParameterFileStartFolder(entries_));
    hooks_.execDialog(dialog);
    // Cancel leaves entries_ and the tree as they are.
    if (!dialog.Accepted()) return;
    if (dialog.ManualMode()) {
        AddManualEntry(dialog);
    } else {
        AddParameterFiles(dialog);
    }
    FillList();
}

void PttPropertiesDialog::AddParameterFiles(const PttEntryDialog& dialog) {
    QString folder = dialog.SelectedFolder();
    // Ensures exactly one separator: "/data/ppf" plus "a.ppf" gives "/data/ppf/a.ppf", and "/"
    // stays "/" instead of becoming "//".
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    for (const PttEntryDialog::PpfRow& row : dialog.SelectedFiles()) {
        const std::string path = (folder + row.fileName).toStdString();
        const std::string idText = row.pttId.toStdString();
        // entries_ already holds files added earlier in this loop, so the check sees them too; a
        // refused file gets a warning and the rest are still added.
        if (const auto refusal = ParameterFileRefusal(entries_, path, row.fileName.toStdString(), idText)) {
            hooks_.warning(this, QString::fromStdString(*refusal));
            continue;
        }
        entries_.push_back(ParameterFileEntry(path, idText));
    }
}

// On a duplicate ID, No leaves the list unchanged; Yes removes the old entry and appends the new
// one at the end, without the old check mark or scheduler start time.
void PttPropertiesDialog::AddManualEntry(const PttEntryDialog& dialog) {
    PttListEntry entry = ManualEntry(dialog);
    const int existing = FindEntry(entry.pttId);
    if (existing >= 0) {
        if (!AskOverwrite(dialog.PttIdText())) return;
        entries_.erase(entries_.begin() + existing);
    }
    entries_.push_back(std::move(entry));
}

void PttPropertiesDialog::OnEditClicked() {
    TakeCheckBoxes();
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    if (selected.size() != 1) return;
    const std::int32_t oldId = RowPttId(*selected.front());
    int index = FindEntry(oldId);
    // The row's ID matched no entry, so there is nothing to edit.
    if (index < 0) return;
    PttEntryDialog dialog(settings_, this, hooks_);
    const PttListEntry& old = entries_[static_cast<std::size_t>(index)];
    dialog.Prefill(old.pttId, old.hexId, old.seed, old.encryptionType, old.fixIntervalUnit, old.fixInterval);
    hooks_.execDialog(dialog);
    if (!dialog.Accepted()) return;
    PttListEntry edited = ManualEntry(dialog);
    const std::int32_t newId = edited.pttId;
    // Only a changed ID can collide with another entry; keeping the same ID overwrites the entry
    // itself.
    if (newId != oldId) {
        const int other = FindEntry(newId);
        if (other >= 0) {
            // No discards the whole edit, including the other fields.
            if (!AskOverwrite(dialog.PttIdText())) return;
            entries_.erase(entries_.begin() + other);
            // Erasing before the edited entry shifts it down: with index 3 and other 1, the entry
            // is now at 2.
            if (other < index) --index;
        }
    }
    // In place: the entry keeps its position, its check box and its scheduler start time.
    PttListEntry& entry = entries_[static_cast<std::size_t>(index)];
    edited.process = entry.process;
    edited.schedulerStartTime = entry.schedulerStartTime;
    entry = std::move(edited);
    FillList();
}

void PttPropertiesDialog::OnDeleteClicked() {
    // Walks from the bottom so that taking row i does not shift rows not yet visited.
    for (int i = ListView1->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* row = ListView1->topLevelItem(i);
        if (!row->isSelected()) continue;
        const int index = FindEntry(RowPttId(*row));
        if (index >= 0) entries_.erase(entries_.begin() + index);
        // The row goes even if no entry matched its ID.
        delete ListView1->takeTopLevelItem(i);
    }
    // Sets the Edit and Delete buttons from what is still selected.
    ListView1SelectItem();
}

void PttPropertiesDialog::OnOkClicked() {
    TakeCheckBoxes();
    // Without a registry, OK just closes and the working list stays readable through WorkingList.
    if (registry_) {
        // A parameter file that cannot be opened now is left out.
        RebuildRegistry(*registry_, entries_);
        // On a failed save the dialog stays open, so the user can retry or cancel.
        if (!SettingsSaved(this, hooks_, settings_, registry_->Save())) {
            // The registry goes back to what the file holds; the list keeps the user's changes.
            registry_->Load();
            return;
        }
    }
    accept();
}

void PttPropertiesDialog::OnHelpClicked() {
    ShowHelpTopic(*this, kHelpPttProperties);
}

}  // namespace tessel::gui
