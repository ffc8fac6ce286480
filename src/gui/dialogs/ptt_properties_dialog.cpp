#include "gui/dialogs/ptt_properties_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <string>

#include "core/formats/field_parsers.h"
#include "core/registry/ptt_registry.h"
#include "core/registry/settings_store.h"
#include "core/text/integer_text.h"
#include "gui/dialogs/dialog_widgets.h"
#include "gui/dialogs/ptt_entry_dialog.h"
#include "gui/dialogs/settings_write_check.h"
#include "gui/help_router.h"

namespace tessel::gui {
namespace {

constexpr int kColumnProcess = 0;
constexpr int kColumnPttId = 1;
constexpr int kColumnProperties = 2;
constexpr char kManualSource[] = "USER";
const QString kManuallySpecified = QStringLiteral("Manually Specified");

}  // namespace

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

void PttPropertiesDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void PttPropertiesDialog::FormShow() {
    entries_.clear();
    if (registry_) {
        for (std::size_t i = 0; i < registry_->Count(); ++i) {
            entries_.push_back({registry_->Source(i), registry_->PttIdAt(i), registry_->HexId(i),
                                registry_->SchedulerStartTime(i), registry_->Process(i), registry_->EncryptionType(i),
                                registry_->Seed(i), registry_->FixInterval(i), registry_->FixIntervalUnit(i)});
        }
    }
    sort_.ShowOn(*ListView1);
    BtnEdit->setEnabled(false);
    BtnDelete->setEnabled(false);
    FillList();
}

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
    if (column != kColumnProcess) sort_.HeaderClicked(column);
    sort_.ShowOn(*ListView1);
    if (column != kColumnProcess) SortList();
}

void PttPropertiesDialog::ListView1SelectItem() {
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    BtnDelete->setEnabled(!selected.isEmpty());
    BtnEdit->setEnabled(selected.size() == 1 && selected.front()->text(kColumnProperties) == kManuallySpecified);
}

std::int32_t PttPropertiesDialog::RowPttId(const QTreeWidgetItem& row) {
    return row.text(kColumnPttId).toInt();
}

int PttPropertiesDialog::FindEntry(std::int32_t pttId) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].pttId == pttId) return static_cast<int>(i);
    }
    return -1;
}

void PttPropertiesDialog::TakeCheckBoxes() {
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = ListView1->topLevelItem(i);
        const int index = FindEntry(RowPttId(*row));
        if (index >= 0)
            entries_[static_cast<std::size_t>(index)].process = row->checkState(kColumnProcess) == Qt::Checked;
    }
}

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

bool PttPropertiesDialog::AskOverwrite(const QString& pttIdText) {
    return hooks_.askYesNo(
        this, QStringLiteral("PTT ID ") + pttIdText + QStringLiteral(" Is already listed.\nDo you wish to overwrite?"),
        QMessageBox::Question);
}

void PttPropertiesDialog::TakeManualFields(const PttEntryDialog& dialog, PttListEntry& entry) {
    entry.source = kManualSource;
    entry.pttId = dialog.PttIdText().toInt();
    entry.hexId = ParseHexField(dialog.HexText().toStdString(), 0);
    entry.encryptionType = dialog.EncryptionType();
    entry.seed = static_cast<std::uint16_t>(dialog.SeedText().toInt());
    entry.fixInterval = static_cast<std::uint8_t>(dialog.FixIntervalText().toInt());
    entry.fixIntervalUnit = dialog.FixIntervalUnit();
}

void PttPropertiesDialog::OnAddClicked() {
    TakeCheckBoxes();
    PttEntryDialog dialog(settings_, this, hooks_);
    hooks_.execDialog(dialog);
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
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    for (const PttEntryDialog::PpfRow& row : dialog.SelectedFiles()) {
        const QString path = folder + row.fileName;
        // Commas separate the fields of a registry entry in the settings file.
        if (path.contains(QLatin1Char(','))) {
            hooks_.warning(this, QStringLiteral("File ") + row.fileName +
                                     QStringLiteral(" cannot be used: its path contains a comma."));
            continue;
        }
        const std::string source = path.toStdString();
        const std::string idText = row.pttId.toStdString();
        bool refused = false;
        for (const PttListEntry& entry : entries_) {
            if (entry.source == source) {
                hooks_.warning(this, QStringLiteral("File ") + row.fileName + QStringLiteral(" is already listed."));
                refused = true;
            } else if (std::to_string(static_cast<std::uint32_t>(entry.pttId)) == idText) {
                hooks_.warning(this,
                               QStringLiteral("File ") + row.fileName +
                                   QStringLiteral(" ignored.\nIt contains a PTT ID already represented by file\n") +
                                   QString::fromStdString(entry.source));
                refused = true;
            }
            if (refused) break;
        }
        if (refused) continue;
        PttListEntry entry;
        entry.source = source;
        entry.pttId = static_cast<std::int32_t>(LeadingInteger<long>(idText));
        entries_.push_back(entry);
    }
}

void PttPropertiesDialog::AddManualEntry(const PttEntryDialog& dialog) {
    const int existing = FindEntry(dialog.PttIdText().toInt());
    if (existing >= 0) {
        if (!AskOverwrite(dialog.PttIdText())) return;
        entries_.erase(entries_.begin() + existing);
    }
    PttListEntry entry;
    TakeManualFields(dialog, entry);
    entries_.push_back(entry);
}

void PttPropertiesDialog::OnEditClicked() {
    TakeCheckBoxes();
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    if (selected.size() != 1) return;
    const std::int32_t oldId = RowPttId(*selected.front());
    int index = FindEntry(oldId);
    if (index < 0) return;
    PttEntryDialog dialog(settings_, this, hooks_);
    const PttListEntry& old = entries_[static_cast<std::size_t>(index)];
    dialog.Prefill(old.pttId, old.hexId, old.seed, old.encryptionType, old.fixIntervalUnit, old.fixInterval);
    hooks_.execDialog(dialog);
    if (!dialog.Accepted()) return;
    const std::int32_t newId = dialog.PttIdText().toInt();
    if (newId != oldId) {
        const int other = FindEntry(newId);
        if (other >= 0) {
            if (!AskOverwrite(dialog.PttIdText())) return;
            entries_.erase(entries_.begin() + other);
            if (other < index) --index;
        }
    }
    // In place: the entry keeps its position, its check box and its scheduler start time.
    TakeManualFields(dialog, entries_[static_cast<std::size_t>(index)]);
    FillList();
}

void PttPropertiesDialog::OnDeleteClicked() {
    for (int i = ListView1->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* row = ListView1->topLevelItem(i);
        if (!row->isSelected()) continue;
        const int index = FindEntry(RowPttId(*row));
        if (index >= 0) entries_.erase(entries_.begin() + index);
        delete ListView1->takeTopLevelItem(i);
    }
    ListView1SelectItem();
}

void PttPropertiesDialog::OnOkClicked() {
    TakeCheckBoxes();
    if (registry_) {
        registry_->Clear();
        for (const PttListEntry& e : entries_) {
            // A parameter file that cannot be opened now is left out.
            registry_->Add(e.source, e.process, e.pttId, e.hexId, e.fixInterval, e.fixIntervalUnit, e.encryptionType,
                           e.seed, e.schedulerStartTime);
        }
        if (!SettingsSaved(this, hooks_, settings_, registry_->Save())) {
            // The registry goes back to what the file holds; the list keeps the user's changes.
            registry_->Load();
            return;
        }
    }
    accept();
}

void PttPropertiesDialog::OnHelpClicked() {
    ShowHelpTopic(kHelpPttProperties);
}

}  // namespace tessel::gui
