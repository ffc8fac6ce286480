/*
 * Builds the Add/Edit PTT dialog, which takes a PTT either from parameter files or from typed
 * parameters. In file mode, a folder tree and a path field choose a folder whose .ppf files are
 * listed with their ID and CTN. The list's sort state is read at construction and saved in the
 * destructor. In manual mode, four fields and two radio groups hold the values, and OK checks
 * them. Prefill loads an existing entry and locks the dialog in manual mode. After OK, the caller
 * reads the results through SelectedFiles, ManualText and the accessors at the end.
 */
#include "gui/dialogs/ptt_entry_dialog.h"

#include <QButtonGroup>
#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/registry/manual_entry_check.h"
#include "core/registry/parameter_image.h"
#include "core/registry/settings_store.h"
#include "core/text/integer_text.h"
#include "gui/dialogs/dialog_widgets.h"
#include "gui/dialogs/field_colour.h"
#include "gui/dialogs/radio_focus.h"
#include "gui/dialogs/settings_write_check.h"
#include "gui/help_router.h"

namespace tessel::gui {
namespace {

// Column indexes of the file list, which are also the values the sort state stores.
constexpr int kColumnFilename = 0;
constexpr int kColumnPttId = 1;
constexpr int kColumnCtn = 2;
// Longest CTN text shown; a longer one read from the file is cut to this length.
constexpr std::size_t kCtnLength = 10;

// A field's text as its number is read; one final line break is passed over, so a pasted "30\n"
// counts as 30, as it always has.
std::string FieldText(const QLineEdit& edit) {
    std::string text = edit.text().toStdString();
    // Only one break is removed, so "30\n\n" becomes "30\n".
    if (text.ends_with('\n')) text.pop_back();
    return text;
}

// The ID text of a parameter file as a number: its leading digits, as strtol reads them.
long PpfIdNumber(const QString& text) {
    // Characters outside Latin-1 become '?' here, which ends the run of digits.
    const QByteArray bytes = text.toLatin1();
    return LeadingInteger<long>(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool HasPpfExtension(const std::string& name) {
    // The name must be longer than the extension, so a file called just ".ppf" is skipped; "A.PPF"
    // matches because case does not count.
    return name.size() > 4 &&
           QString::fromStdString(name.substr(name.size() - 4)).compare(".ppf", Qt::CaseInsensitive) == 0;
}

QGroupBox* Group(const char* name, const char* title, QWidget* parent) {
    auto* group = new QGroupBox(QString::fromLatin1(title), parent);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

}  // namespace

// The sort keys are read while sort_ is built, before the list exists; ShowOn applies them once
// the list does.
PttEntryDialog::PttEntryDialog(SettingsStore& settings, QWidget* parent, DialogHooks hooks)
    : QDialog(parent),
      settings_(settings),
      hooks_(std::move(hooks)),
      sort_(settings, "UPTTPropSortCol", "UPTTPropSortDir", kColumnFilename) {
    setObjectName(QStringLiteral("FormAddEditPTT"));
    setWindowTitle(QStringLiteral("Add/Edit PTT"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    RadioBtnPPF = NamedRadio("RadioBtnPPF", "Use PTT Properties File(s)", this);
    RadioBtnManual = NamedRadio("RadioBtnManual", "Specify Parameters Manually", this);
    // The group makes the two mode buttons one exclusive set and gives TabToCheckedRadio their
    // list.
    auto* modes = new QButtonGroup(this);
    modes->addButton(RadioBtnPPF);
    modes->addButton(RadioBtnManual);
    TabToCheckedRadio(modes->buttons());
    connect(RadioBtnPPF, &QRadioButton::clicked, this, &PttEntryDialog::RadioBtnPPFClick);
    connect(RadioBtnManual, &QRadioButton::clicked, this, &PttEntryDialog::RadioBtnManualClick);

    BtnOK = NamedButton("BtnOK", "OK", this);
    BtnCancel = NamedButton("BtnCancel", "Cancel", this);
    BtnHelp = NamedButton("BtnHelp", "Help", this);
    connect(BtnOK, &QPushButton::clicked, this, &PttEntryDialog::OnOKClicked);
    connect(BtnCancel, &QPushButton::clicked, this, &PttEntryDialog::reject);
    connect(BtnHelp, &QPushButton::clicked, this, &PttEntryDialog::OnHelpClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioBtnPPF);
    // Stretch 1 gives the file part any extra height.
    layout->addWidget(CreateFilePart(), 1);
    layout->addWidget(RadioBtnManual);
    layout->addWidget(CreateManualPart());
    layout->addLayout(ButtonRow(BtnOK, BtnCancel, BtnHelp));
    // The buttons come last when tabbing, after the fields above them.
    QWidget::setTabOrder(EditSeed, BtnOK);
    QWidget::setTabOrder(BtnOK, BtnCancel);
    QWidget::setTabOrder(BtnCancel, BtnHelp);
    resize(620, 560);

    // The start state is file mode, no encryption with a seed of "0", hours as the unit, and the
    // home folder. The click handlers are called by hand because setChecked does not emit clicked.
    RadioBtnPPF->setChecked(true);
    RadioBtnNone->setChecked(true);
    RadioBtnNoneClick();
    RadioBtnHours->setChecked(true);
    RadioBtnPPFClick();
    // StartAt selects the home folder in the tree, and the tree's currentChanged signal then lists
    // that folder's parameter files.
    StartAt(QDir::homePath());
}

PttEntryDialog::~PttEntryDialog() {
    // The dialog is gone by now: the message is all there is to give.
    SettingsSaved(parentWidget(), hooks_, settings_, sort_.Save());
}

QWidget* PttEntryDialog::CreateFilePart() {
    auto* part = new QWidget(this);
    folderModel_ = new QFileSystemModel(this);
    // Only folders and drives appear in the model; files are listed by ListParameterFiles.
    folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folderModel_->setReadOnly(true);
    // The model loads from the file system root, so every folder can be reached in the tree and in
    // the completer.
    folderModel_->setRootPath(QDir::rootPath());

    EditFolderPath = NamedEdit("EditFolderPath", part);
    auto* completer = new QCompleter(folderModel_, EditFolderPath);
    // Inline completion fills in the rest of a folder name as it is typed.
    completer->setCompletionMode(QCompleter::InlineCompletion);
    EditFolderPath->setCompleter(completer);
    // The filter catches Enter in the path field.
    EditFolderPath->installEventFilter(this);
    // textEdited is not emitted by setText, so only the user's typing clears the red mark.
    connect(EditFolderPath, &QLineEdit::textEdited, this,
            [this] { SetFieldColour(EditFolderPath, FieldColour::Window); });

    PTShellTree1 = new QTreeView(part);
    PTShellTree1->setObjectName(QStringLiteral("PTShellTree1"));
    PTShellTree1->setModel(folderModel_);
    PTShellTree1->setHeaderHidden(true);
    // Only the name column stays visible; the model's other columns are hidden.
    for (int column = 1; column < folderModel_->columnCount(); ++column) PTShellTree1->hideColumn(column);
    PTShellTree1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PTShellTree1->setSelectionMode(QAbstractItemView::SingleSelection);
    PTShellTree1->setSortingEnabled(true);
    PTShellTree1->sortByColumn(0, Qt::AscendingOrder);
    // Every change of the current folder, by click, key or SelectFolder, lists that folder's
    // files.
    connect(PTShellTree1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &PttEntryDialog::PTShellTree1Click);

    ListViewPPF = new QTreeWidget(part);
    ListViewPPF->setObjectName(QStringLiteral("ListViewPPF"));
    ListViewPPF->setColumnCount(3);
    ListViewPPF->setHeaderLabels({QStringLiteral("Filename"), QStringLiteral("PTT ID"), QStringLiteral("PTT CTN")});
    ListViewPPF->headerItem()->setTextAlignment(kColumnPttId, Qt::AlignRight | Qt::AlignVCenter);
    ListViewPPF->setRootIsDecorated(false);
    ListViewPPF->setItemsExpandable(false);
    ListViewPPF->setAllColumnsShowFocus(true);
    // Several files can be selected at once, and SelectedFiles returns them all.
    ListViewPPF->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListViewPPF->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewPPF->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Header clicks drive sort_; QTreeWidget's own sorting is never turned on.
    ListViewPPF->header()->setSectionsClickable(true);
    ListViewPPF->header()->resizeSection(kColumnFilename, 130);
    ListViewPPF->header()->resizeSection(kColumnPttId, 65);
    sort_.ShowOn(*ListViewPPF);
    connect(ListViewPPF->header(), &QHeaderView::sectionClicked, this, &PttEntryDialog::ListViewPPFColumnClick);

    auto* folders = new QVBoxLayout;
    folders->addWidget(EditFolderPath);
    folders->addWidget(PTShellTree1, 1);
    auto* row = new QHBoxLayout(part);
    row->setContentsMargins(0, 0, 0, 0);
    row->addLayout(folders, 1);
    row->addWidget(ListViewPPF, 1);
    return part;
}

QWidget* PttEntryDialog::CreateManualPart() {
    auto* part = new QWidget(this);
    LabelPttId = NamedLabel("LabelPttId", QStringLiteral("PTT ID"), part);
    // The maximum lengths fit the values: 7 hex digits match Prefill's seven-digit form, 3 digits
    // hold an interval up to 255, and 5 digits hold a seed up to 65535.
    EditPttId = NamedEdit("EditPttId", part, 6);
    LabelHex = NamedLabel("LabelHex", QStringLiteral("Hexadecimal"), part);
    EditHex = NamedEdit("EditHex", part, 7);
    EditHex->setToolTip(
        QStringLiteral("Required only if processing transmissions via KORU B\n"
                       "or KORU-400 from PTTs with ID higher than 32767"));

    GroupFixInterval = Group("GroupFixInterval", " Fix Interval ", part);
    EditFixInterval = NamedEdit("EditFixInterval", GroupFixInterval, 3);
    LabelFixRange = NamedLabel("LabelFixRange", QStringLiteral("(1-255)"), GroupFixInterval);
    RadioBtnMinutes = NamedRadio("RadioBtnMinutes", "Minutes", GroupFixInterval);
    RadioBtnHours = NamedRadio("RadioBtnHours", "Hours", GroupFixInterval);
    RadioBtnDays = NamedRadio("RadioBtnDays", "Days", GroupFixInterval);
    auto* interval = new QGridLayout(GroupFixInterval);
    interval->addWidget(EditFixInterval, 0, 0);
    interval->addWidget(LabelFixRange, 0, 1);
    interval->addWidget(RadioBtnMinutes, 1, 0, 1, 2);
    interval->addWidget(RadioBtnHours, 2, 0, 1, 2);
    interval->addWidget(RadioBtnDays, 3, 0, 1, 2);
    TabToCheckedRadio({RadioBtnMinutes, RadioBtnHours, RadioBtnDays});

    GroupEncryption = Group("GroupEncryption", " Encryption ", part);
    RadioBtnNone = NamedRadio("RadioBtnNone", "None", GroupEncryption);
    RadioBtnType1 = NamedRadio("RadioBtnType1", "Type 1", GroupEncryption);
    RadioBtnType2 = NamedRadio("RadioBtnType2", "Type 2", GroupEncryption);
    LabelSeed = NamedLabel("LabelSeed", QStringLiteral("Seed"), GroupEncryption);
    EditSeed = NamedEdit("EditSeed", GroupEncryption, 5);
    LabelSeedRange = NamedLabel("LabelSeedRange", QStringLiteral("(1-65535)"), GroupEncryption);
    TabToCheckedRadio({RadioBtnNone, RadioBtnType1, RadioBtnType2});
    connect(RadioBtnNone, &QRadioButton::clicked, this, &PttEntryDialog::RadioBtnNoneClick);
    connect(RadioBtnType1, &QRadioButton::clicked, this, &PttEntryDialog::RadioBtnTypeClick);
    connect(RadioBtnType2, &QRadioButton::clicked, this, &PttEntryDialog::RadioBtnTypeClick);
    auto* encryption = new QGridLayout(GroupEncryption);
    encryption->addWidget(RadioBtnNone, 0, 0);
    encryption->addWidget(RadioBtnType1, 1, 0);
    encryption->addWidget(RadioBtnType2, 2, 0);
    encryption->addWidget(LabelSeed, 0, 1);
    encryption->addWidget(EditSeed, 1, 1);
    encryption->addWidget(LabelSeedRange, 2, 1);

    // eventFilter watches each of the four fields for focus-in.
    for (QLineEdit* edit : {EditPttId, EditHex, EditFixInterval, EditSeed}) {
        edit->installEventFilter(this);
        // Typing clears a red mark as entering does.
        connect(edit, &QLineEdit::textEdited, this, [edit] { SetFieldColour(edit, FieldColour::Window); });
    }

    auto* ids = new QGridLayout;
    ids->addWidget(LabelPttId, 0, 0);
    ids->addWidget(EditPttId, 0, 1);
    ids->addWidget(LabelHex, 1, 0);
    ids->addWidget(EditHex, 1, 1);
    // The stretch row keeps the two ID rows at the top of the part.
    ids->setRowStretch(2, 1);
    auto* row = new QHBoxLayout(part);
    row->setContentsMargins(0, 0, 0, 0);
    row->addLayout(ids);
    row->addWidget(GroupFixInterval);
    row->addWidget(GroupEncryption);
    return part;
}

bool PttEntryDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EditFolderPath && event->type() == QEvent::KeyPress) {
        // Enter goes to the typed folder; it must not reach the dialog, whose default button is OK.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            GoToTypedFolder();
            // Returning true consumes the key, so nothing else receives it.
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        for (QLineEdit* edit : {EditPttId, EditHex, EditFixInterval, EditSeed}) {
            // Only the four manual fields are recoloured here; the folder path keeps its red mark
            // until the user types in it.
            if (watched == edit) SetFieldColour(edit, FieldColour::Window);
        }
    }
    // Every other event goes on to the watched object as usual.
    return QDialog::eventFilter(watched, event);
}

void PttEntryDialog::SetManualControlsEnabled(bool enabled) {
    // The seed is left to SetSeedEnabled because it also depends on the encryption choice.
    // Disabling a group box also disables the radio buttons and fields inside it.
    LabelPttId->setEnabled(enabled);
    LabelHex->setEnabled(enabled);
    SetFieldEnabled(EditPttId, enabled);
    SetFieldEnabled(EditHex, enabled);
    GroupFixInterval->setEnabled(enabled);
    SetFieldEnabled(EditFixInterval, enabled);
    GroupEncryption->setEnabled(enabled);
}

void PttEntryDialog::SetSeedEnabled(bool enabled) {
    LabelSeed->setEnabled(enabled);
    SetFieldEnabled(EditSeed, enabled);
    LabelSeedRange->setEnabled(enabled);
}

void PttEntryDialog::RadioBtnPPFClick() {
    // The button is checked here as well, because the constructor calls this method without a
    // click.
    RadioBtnPPF->setChecked(true);
    // The list and the tree get the window or button-face background, like the entry fields.
    SetFieldEnabled(ListViewPPF, true);
    SetFieldEnabled(PTShellTree1, true);
    SetFieldEnabled(EditFolderPath, true);
    SetManualControlsEnabled(false);
    SetSeedEnabled(false);
}

void PttEntryDialog::RadioBtnManualClick() {
    RadioBtnManual->setChecked(true);
    SetFieldEnabled(ListViewPPF, false);
    SetFieldEnabled(PTShellTree1, false);
    SetFieldEnabled(EditFolderPath, false);
    SetManualControlsEnabled(true);
    // The seed is usable only when Type 1 or Type 2 is checked.
    SetSeedEnabled(!RadioBtnNone->isChecked());
}

void PttEntryDialog::RadioBtnNoneClick() {
    SetSeedEnabled(false);
    // Every choice of None resets the seed field to "0".
    EditSeed->setText(QStringLiteral("0"));
}

void PttEntryDialog::RadioBtnTypeClick() {
    SetSeedEnabled(true);
}

void PttEntryDialog::Prefill(std::int32_t pttId, std::uint32_t hexId, std::uint16_t seed, std::uint16_t encryptionType,
                             std::uint8_t fixIntervalUnit, std::uint8_t fixInterval) {
    EditPttId->setText(QString::number(pttId));
    // The hex ID is shown as seven upper-case digits, zero-padded, so 0xABC shows as "0000ABC".
    EditHex->setText(QStringLiteral("%1").arg(hexId, 7, 16, QLatin1Char('0')).toUpper());
    // Unit 3 checks Days, 1 checks Minutes and any other value checks Hours; FixIntervalUnit gives
    // 2 back for Hours.
    EditFixInterval->setText(QString::number(fixInterval));
    (fixIntervalUnit == 3 ? RadioBtnDays : fixIntervalUnit == 1 ? RadioBtnMinutes : RadioBtnHours)->setChecked(true);
    // Encryption 0 checks None, 1 checks Type 1 and any other value checks Type 2.
    if (encryptionType == 0) {
        RadioBtnNone->setChecked(true);
        RadioBtnNoneClick();
    } else {
        (encryptionType == 1 ? RadioBtnType1 : RadioBtnType2)->setChecked(true);
        RadioBtnTypeClick();
    }
    // After the radio button, which would have put "0" there.
    EditSeed->setText(QString::number(seed));
    // Manual mode is applied last, so its seed state follows the encryption just set.
    RadioBtnManualClick();
    // An entry being edited cannot be switched to parameter files.
    RadioBtnPPF->setEnabled(false);
}

void PttEntryDialog::SelectFolder(const QString& path) {
    const QModelIndex index = folderModel_->index(path);
    // A path the model does not know leaves the tree as it was.
    if (!index.isValid()) return;
    // Each ancestor is expanded so that the folder can be shown and scrolled to.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) PTShellTree1->expand(parent);
    PTShellTree1->setCurrentIndex(index);
    PTShellTree1->scrollTo(index);
}

void PttEntryDialog::StartAt(const QString& folder) {
    SelectFolder(folder);
    // The text comes from the tree, so it shows the model's form of the path. When the folder was
    // not found, it shows whatever was current before.
    EditFolderPath->setText(SelectedFolder());
}

void PttEntryDialog::GoToTypedFolder() {
    // A relative entry is taken from the home folder and ".." parts are resolved, so
    // "Documents/../Music" becomes the Music folder under home; an absolute path stays as typed.
    const QString typed = QDir::cleanPath(QDir(QDir::homePath()).absoluteFilePath(EditFolderPath->text()));
    // A missing folder, or a path that names a file, is marked red and the tree does not move.
    if (!QFileInfo(typed).isDir()) {
        SetFieldColour(EditFolderPath, FieldColour::Red);
        return;
    }
    SelectFolder(typed);
    EditFolderPath->setText(SelectedFolder());
}

QString PttEntryDialog::SelectedFolder() const {
    const QModelIndex current = PTShellTree1->currentIndex();
    // Returns an empty string when nothing is current.
    return current.isValid() ? folderModel_->filePath(current) : QString();
}

void PttEntryDialog::PTShellTree1Click() {
    const QString folder = SelectedFolder();
    // While the user types in the path field, the tree does not overwrite the text;
    // GoToTypedFolder sets the text itself afterwards.
    if (!EditFolderPath->hasFocus()) EditFolderPath->setText(folder);
    ListParameterFiles(folder);
}

void PttEntryDialog::ListParameterFiles(const QString& folder) {
    // The list is cleared first, so an empty path or a folder that cannot be read shows an empty
    // list.
    ListViewPPF->clear();
    if (folder.isEmpty()) return;
    // encodeName gives the local 8-bit form of the folder path for std::filesystem; file names
    // come back through decodeName.
    const std::filesystem::path dir(QFile::encodeName(folder).toStdString());
    std::error_code ec;
    // The error_code forms throw nothing, and the first error ends the listing with the rows found
    // so far.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!HasPpfExtension(name)) continue;
        const auto image = ReadParameterFile(dir / name);
        // Files that cannot be read, or that lack the parameter-file signature, are left out
        // without a message.
        if (!image || !HasPpfSignature(*image)) continue;
        std::string ctn = ImageText(*image, ppf::kCtnOffset);
        if (ctn.size() > kCtnLength) ctn.resize(kCtnLength);
        // Each row is created with the list as its parent and is appended at the end; SortFileList
        // orders the rows afterwards.
        auto* row = new QTreeWidgetItem(ListViewPPF);
        row->setText(kColumnFilename, QFile::decodeName(QByteArray::fromStdString(name)));
        row->setText(kColumnPttId, QString::fromLatin1(ImageText(*image, ppf::kPttIdOffset)));
        row->setTextAlignment(kColumnPttId, Qt::AlignRight | Qt::AlignVCenter);
        row->setText(kColumnCtn, QString::fromLatin1(ctn));
    }
    SortFileList();
}

void PttEntryDialog::ListViewPPFColumnClick(int column) {
    // The new state is shown on the header and applied to the rows at once.
    sort_.HeaderClicked(column);
    sort_.ShowOn(*ListViewPPF);
    SortFileList();
}

void PttEntryDialog::SortFileList() {
    sort_.Sort(*ListViewPPF, [](const QTreeWidgetItem& a, const QTreeWidgetItem& b, int column) {
        // IDs compare as numbers, so "9" sorts before "10", where as text "10" would come first.
        if (column == kColumnPttId) {
            const long x = PpfIdNumber(a.text(kColumnPttId));
            const long y = PpfIdNumber(b.text(kColumnPttId));
            return x < y ? -1 : x > y ? 1 : 0;
        }
        // Any other stored column, such as 5 from an edited settings file, sorts by filename.
        const int text = column == kColumnCtn ? kColumnCtn : kColumnFilename;
        return QString::compare(a.text(text), b.text(text), Qt::CaseInsensitive);
    });
}

bool PttEntryDialog::ValidateManualFields() {
    const std::vector<ManualField> failed = FailedManualFields(ManualText());
    // Every failed field is marked, not only the first, so the user sees all of them at once.
    for (const ManualField field : failed) {
        switch (field) {
            case ManualField::PttId:
                SetFieldColour(EditPttId, FieldColour::Red);
                break;
            case ManualField::Hex:
                SetFieldColour(EditHex, FieldColour::Red);
                break;
            case ManualField::FixInterval:
                SetFieldColour(EditFixInterval, FieldColour::Red);
                break;
            case ManualField::Seed:
                SetFieldColour(EditSeed, FieldColour::Red);
                break;
        }
    }
    // True only when no field failed.
    return failed.empty();
}

void PttEntryDialog::OnOKClicked() {
    // A file selection is not checked: an empty one adds nothing.
    if (ManualMode() && !ValidateManualFields()) return;
    // accepted_ is set before accept(), so it already holds when exec() returns.
    accepted_ = true;
    accept();
}

void PttEntryDialog::OnHelpClicked() {
    ShowHelpTopic(*this, kHelpPttProperties);
}

bool PttEntryDialog::ManualMode() const {
    return RadioBtnManual->isChecked();
}

std::vector<PttEntryDialog::PpfRow> PttEntryDialog::SelectedFiles() const {
    std::vector<PpfRow> rows;
    for (int i = 0; i < ListViewPPF->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = ListViewPPF->topLevelItem(i);
        // Rows come in the list's displayed order, which is the current sort; the result is empty
        // when nothing is selected.
        if (row->isSelected()) rows.push_back({row->text(kColumnFilename), row->text(kColumnPttId)});
    }
    return rows;
}

ManualEntryText PttEntryDialog::ManualText() const {
    std::string hex = FieldText(*EditHex);
    // A lone pasted line break is not an empty field.
    if (hex.empty()) hex = EditHex->text().toStdString();
    // seedInUse follows the seed field's enabled state, which is false in file mode or with no
    // encryption.
    return {.pttId = FieldText(*EditPttId),
            .hex = std::move(hex),
            .fixInterval = FieldText(*EditFixInterval),
            .seed = FieldText(*EditSeed),
            .seedInUse = EditSeed->isEnabled()};
}

QString PttEntryDialog::PttIdText() const {
    return EditPttId->text();
}

QString PttEntryDialog::HexText() const {
    return EditHex->text();
}

QString PttEntryDialog::FixIntervalText() const {
    return EditFixInterval->text();
}

QString PttEntryDialog::SeedText() const {
    return EditSeed->text();
}

std::uint8_t PttEntryDialog::FixIntervalUnit() const {
    // Returns 1 for Minutes, 2 for Hours and 3 for Days, the codes Prefill reads.
    if (RadioBtnDays->isChecked()) return 3;
    if (RadioBtnMinutes->isChecked()) return 1;
    return 2;
}

std::uint16_t PttEntryDialog::EncryptionType() const {
    // Returns 0 for None, 1 for Type 1 and 2 for Type 2, as Prefill reads them.
    if (RadioBtnType2->isChecked()) return 2;
    if (RadioBtnType1->isChecked()) return 1;
    return 0;
}

}  // namespace tessel::gui
