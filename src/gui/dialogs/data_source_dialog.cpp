/*
 * Lets the user choose where data comes from: a KORU B or KORU-400 receiver on a serial port, a
 * folder, or a list of files; the choice is stored in the DataSource settings section. The
 * constructor builds three raised panels, each headed by bold radios in one exclusive group. SetUp
 * then loads the saved port, folder and device and clicks the matching radio, so that
 * ApplySourceState enables only that panel's controls. Each showing refreshes the port list and
 * clears red error marks. OK checks the chosen source, writes its keys and sets the tag to 1,
 * while Cancel or any other reject sets it to 0.
 */
#include "gui/dialogs/data_source_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "core/registry/settings_store.h"
#include "core/serial/port_survey.h"
#include "gui/dialogs/dialog_placement.h"
#include "gui/dialogs/dialog_widgets.h"
#include "gui/dialogs/field_colour.h"
#include "gui/dialogs/radio_focus.h"
#include "gui/dialogs/settings_write_check.h"
#include "gui/help_router.h"

namespace tessel::gui {
namespace {

constexpr char kSection[] = "DataSource";
constexpr int kFieldWidth = 241;
constexpr int kListHeight = 129;
constexpr int kComboWidth = 75;

// The choices the open-files dialog offers, in this order.
const QString kFileFilter = QStringLiteral(
    "Text Files (*.txt);;Argos DS Files (*.ds);;Argos XML files (*.xml);;Kelvane LUT Files (*.dt*);;"
    "Uplink Receiver Files (*.upl);;All Files (*)");

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// Bold marks the radios that head each source panel.
QRadioButton* BoldRadio(const char* name, const char* caption, QWidget* parent) {
    QRadioButton* radio = NamedRadio(name, caption, parent);
    QFont bold = radio->font();
    bold.setBold(true);
    radio->setFont(bold);
    return radio;
}

QFrame* RaisedPanel(const char* name, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    return panel;
}

// With the error_code overload, a path that cannot be checked counts as not a folder rather than
// throwing.
bool IsFolder(const QString& path) {
    std::error_code ec;
    return std::filesystem::is_directory(std::filesystem::path(path.toStdString()), ec);
}

// The folder part of a file path, ending in "/".
std::string FolderOf(const QString& file) {
    std::string folder = std::filesystem::path(file.toStdString()).parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

DataSourceDialog::DataSourceDialog(SettingsStore& settings, DialogHooks hooks, QWidget* parent,
                                   const std::filesystem::path& systemRoot)
    : QDialog(parent), settings_(settings), hooks_(std::move(hooks)), systemRoot_(systemRoot) {
    setObjectName(QStringLiteral("FormSelDataSrc"));
    setWindowTitle(QStringLiteral("Data Source"));
    // Only the title hint is kept, so the title bar has no close button and the dialog is left
    // through its own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    radioGroup_ = new QButtonGroup(this);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Bevel1"));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* panels = new QVBoxLayout(frame);
    panels->addWidget(CreateReceiverPanel());
    panels->addWidget(CreateFolderPanel());
    panels->addWidget(CreateFileListPanel(), 1);
    // The radios sit in different panels, and auto-exclusivity works only among siblings of one
    // parent, so the group is what makes all four exclusive.
    for (QRadioButton* radio : {RadioKORUB, RadioKORU400, RadioFolder, RadioFileList}) radioGroup_->addButton(radio);
    TabToCheckedRadio(radioGroup_->buttons());

    BtnOk = NamedButton("BtnOk", "OK", this);
    BtnCancel = NamedButton("BtnCancel", "Cancel", this);
    BtnHelp = NamedButton("BtnHelp", "Help", this);
    connect(BtnOk, &QPushButton::clicked, this, &DataSourceDialog::OnOkClicked);
    connect(BtnCancel, &QPushButton::clicked, this, &DataSourceDialog::OnCancelClicked);
    connect(BtnHelp, &QPushButton::clicked, this, &DataSourceDialog::OnHelpClicked);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(ButtonRow(BtnOk, BtnCancel, BtnHelp));
    FixClientSize(*this, 457, 360);

    // Runs last, once every widget it enables or disables exists.
    SetUp();
}

QWidget* DataSourceDialog::CreateReceiverPanel() {
    QFrame* panel = RaisedPanel("PanelReceivers", this);
    RadioKORUB = BoldRadio("RadioKORUB", "KORU B Uplink Receiver", panel);
    RadioKORU400 = BoldRadio("RadioKORU400", "KORU-400 Uplink Receiver", panel);
    LabelComPort = NamedLabel("LabelComPort", QStringLiteral("COM Port"), panel);
    ComboSerialPort = new QComboBox(panel);
    ComboSerialPort->setObjectName(QStringLiteral("ComboSerialPort"));
    ComboSerialPort->setMinimumWidth(kComboWidth);
    ComboSerialPort->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // A device path can be typed, and is kept as typed (a receiver not plugged in yet).
    ComboSerialPort->setEditable(true);
    // A typed path stays as the combo's edit text and is not added as an item, so the list holds
    // only found ports.
    ComboSerialPort->setInsertPolicy(QComboBox::NoInsert);
    connect(RadioKORUB, &QRadioButton::clicked, this, &DataSourceDialog::RadioKORUBClick);
    connect(RadioKORU400, &QRadioButton::clicked, this, &DataSourceDialog::RadioKORU400Click);

    auto* grid = new QGridLayout(panel);
    grid->addWidget(RadioKORUB, 0, 0);
    grid->addWidget(RadioKORU400, 1, 0);
    grid->addWidget(LabelComPort, 0, 1, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(ComboSerialPort, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    return panel;
}

QWidget* DataSourceDialog::CreateFolderPanel() {
    QFrame* panel = RaisedPanel("PanelFolder", this);
    RadioFolder = BoldRadio("RadioFolder", "Folder", panel);
    EditFolder = NamedEdit("EditFolder", panel);
    EditFolder->setMinimumWidth(kFieldWidth);
    // The dialog watches this edit's events to catch focus-in; see eventFilter.
    EditFolder->installEventFilter(this);
    BtnBrowse = NamedButton("BtnBrowse", "Browse...", panel);
    connect(RadioFolder, &QRadioButton::clicked, this, &DataSourceDialog::RadioFolderClick);
    connect(BtnBrowse, &QPushButton::clicked, this, &DataSourceDialog::OnBrowseClicked);

    auto* row = new QHBoxLayout(panel);
    row->addWidget(RadioFolder);
    row->addWidget(EditFolder, 1);
    row->addWidget(BtnBrowse);
    return panel;
}

QWidget* DataSourceDialog::CreateFileListPanel() {
    QFrame* panel = RaisedPanel("PanelFileList", this);
    RadioFileList = BoldRadio("RadioFileList", "File List", panel);
    ListBoxFileList = new QListWidget(panel);
    ListBoxFileList->setObjectName(QStringLiteral("ListBoxFileList"));
    ListBoxFileList->setSelectionMode(QAbstractItemView::SingleSelection);
    // A tab stop, unlike the design's: a list that the keyboard cannot reach cannot have an entry
    // removed without the mouse.
    ListBoxFileList->setFocusPolicy(Qt::StrongFocus);
    ListBoxFileList->setMinimumSize(kFieldWidth, kListHeight);
    BtnAdd = NamedButton("BtnAdd", "Add", panel);
    BtnRemove = NamedButton("BtnRemove", "Remove", panel);
    connect(RadioFileList, &QRadioButton::clicked, this, &DataSourceDialog::RadioFileListClick);
    connect(BtnAdd, &QPushButton::clicked, this, &DataSourceDialog::OnAddClicked);
    connect(BtnRemove, &QPushButton::clicked, this, &DataSourceDialog::OnRemoveClicked);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BtnAdd);
    buttons->addWidget(BtnRemove);
    buttons->addStretch(1);
    auto* row = new QHBoxLayout(panel);
    row->addWidget(RadioFileList, 0, Qt::AlignTop);
    row->addWidget(ListBoxFileList, 1);
    row->addLayout(buttons);
    return panel;
}

void DataSourceDialog::SetUp() {
    // The "x" default matches no port, so on a fresh setup FillPortBox leaves the first listed
    // port selected.
    FillPortBox(FromStd(settings_.ReadString(kSection, "ComPort", "x")));
    EditFolder->setText(FromStd(settings_.ReadString(kSection, "Folder", "")));

    // All source controls start disabled; the radio click below enables only the saved source's
    // panel.
    LabelComPort->setEnabled(false);
    SetFieldEnabled(ComboSerialPort, false);
    SetFieldEnabled(EditFolder, false);
    SetFieldEnabled(ListBoxFileList, false);
    BtnBrowse->setEnabled(false);
    BtnAdd->setEnabled(false);
    BtnRemove->setEnabled(false);
    BtnOk->setEnabled(true);

    // With no device saved, the file list is the source.
    const std::string device = settings_.ReadString(kSection, "Device", "FILELIST");
    if (device == "KORUB") {
        RadioKORUB->setChecked(true);
        RadioKORUBClick();
    } else if (device == "KORU-400") {
        RadioKORU400->setChecked(true);
        RadioKORU400Click();
    } else if (device == "FOLDER") {
        // The folder and file-list handlers check their own radio, like the receiver ones, so
        // calling them is enough.
        RadioFolderClick();
    } else if (device == "FILELIST") {
        RadioFileListClick();
    } else {
        // Nothing to save until the user picks a source.
        BtnOk->setEnabled(false);
    }
}

void DataSourceDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window; only
    // the program's own show refreshes the dialog.
    if (event->spontaneous()) return;
    // Every showing, not only the first: the dialog is kept from one showing to the next.
    CentreOnParent(*this);
    FormShow();
}

void DataSourceDialog::FillPortBox(const QString& wanted) {
    ComboSerialPort->clear();
    for (const std::string& port : PortChoices(systemRoot_)) ComboSerialPort->addItem(FromStd(port));
    // From the last item to the first: a port that is not listed leaves the first selected.
    for (int i = ComboSerialPort->count() - 1; i >= 0; --i) {
        ComboSerialPort->setCurrentIndex(i);
        if (ComboSerialPort->currentText() == wanted) return;
    }
    // A device path that is not there now (unplugged, or typed ahead) stays as it was.
    if (wanted.startsWith(QStringLiteral("/dev/"))) ComboSerialPort->setEditText(wanted);
}

void DataSourceDialog::FormShow() {
    // The ports as they are at each showing: receivers come and go while the program runs.
    FillPortBox(ComboSerialPort->currentText());
    for (QWidget* field : {static_cast<QWidget*>(ListBoxFileList), static_cast<QWidget*>(EditFolder)}) {
        // Red marks left by a failed OK are cleared, so a reopened dialog starts without error
        // colour.
        if (IsFieldRed(field)) SetFieldColour(field, FieldColour::Window);
    }
}

bool DataSourceDialog::eventFilter(QObject* watched, QEvent* event) {
    // Entering the folder edit clears its red mark, and the event still goes on to the default
    // handling.
    if (watched == EditFolder && event->type() == QEvent::FocusIn) EditFolderEnter();
    return QDialog::eventFilter(watched, event);
}

// Remove needs file-list mode and at least one entry. OK is re-enabled because a source is now
// chosen, which undoes SetUp's disabling for an unknown device.
void DataSourceDialog::ApplySourceState(bool receiver, bool folder, bool fileList) {
    LabelComPort->setEnabled(receiver);
    SetFieldEnabled(ComboSerialPort, receiver);
    SetFieldEnabled(EditFolder, folder);
    BtnBrowse->setEnabled(folder);
    SetFieldEnabled(ListBoxFileList, fileList);
    BtnAdd->setEnabled(fileList);
    BtnRemove->setEnabled(fileList && ListBoxFileList->count() > 0);
    BtnOk->setEnabled(true);
}

void DataSourceDialog::RadioKORUBClick() {
    // Checking the radio here lets SetUp call the handler without a click.
    RadioKORUB->setChecked(true);
    ApplySourceState(true, false, false);
}

void DataSourceDialog::RadioKORU400Click() {
    RadioKORU400->setChecked(true);
    ApplySourceState(true, false, false);
}

void DataSourceDialog::RadioFolderClick() {
    RadioFolder->setChecked(true);
    ApplySourceState(false, true, false);
}

void DataSourceDialog::RadioFileListClick() {
    RadioFileList->setChecked(true);
    ApplySourceState(false, false, true);
}

void DataSourceDialog::OnBrowseClicked() {
    const QString folder = hooks_.browseFolder(this, QStringLiteral("Select Data Source Folder"), EditFolder->text());
    // An empty result means the user cancelled, which leaves the edit as it was.
    if (folder.isEmpty()) return;
    EditFolder->setText(folder);
    // A chosen folder clears any red mark from an earlier OK.
    SetFieldColour(EditFolder, FieldColour::Window);
}

void DataSourceDialog::EditFolderEnter() {
    SetFieldColour(EditFolder, FieldColour::Window);
}

void DataSourceDialog::OnAddClicked() {
    // Starts in the folder last added from, or "/" when none is stored.
    const QString start = FromStd(settings_.ReadString(kSection, "Folder", "/"));
    // The filter chosen last is kept: the files of a station are mostly of one kind.
    const QStringList files =
        hooks_.openFiles(this, QStringLiteral("Browse For Data Files"), start, kFileFilter, &fileFilter_);
    if (files.isEmpty()) return;
    // Written at once: the next Add starts there even when this dialog is cancelled.
    SettingsSaved(this, hooks_, settings_, settings_.WriteString(kSection, "Folder", FolderOf(files.front())));
    for (const QString& file : files) {
        // An exact, case-sensitive match skips files already listed, so adding a file twice keeps
        // one entry.
        if (!ListBoxFileList->findItems(file, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) continue;
        ListBoxFileList->addItem(file);
        // Any new entry clears the red mark left by OK on an empty list.
        SetFieldColour(ListBoxFileList, FieldColour::Window);
    }
    // Add is enabled only in file-list mode, so Remove can be enabled here without checking the
    // radio.
    if (ListBoxFileList->count() > 0) BtnRemove->setEnabled(true);
}

void DataSourceDialog::OnRemoveClicked() {
    // The selection is taken first: removing the selected entry of a single-selection list selects
    // its neighbour, which a look at each entry in turn would then remove too.
    const QList<QListWidgetItem*> selected = ListBoxFileList->selectedItems();
    // Goes backwards, so that taking an item does not shift the indices still to be visited.
    for (int i = ListBoxFileList->count() - 1; i >= 0; --i) {
        // takeItem hands the item back to the caller, so it is deleted here.
        if (selected.contains(ListBoxFileList->item(i))) delete ListBoxFileList->takeItem(i);
    }
    if (ListBoxFileList->count() == 0) BtnRemove->setEnabled(false);
}

void DataSourceDialog::OnOkClicked() {
    // canClose tracks the field checks and written tracks the settings writes; once a write fails,
    // the && skips the writes after it.
    bool canClose = true;
    bool written = true;
    const auto write = [&](const char* key, const std::string& value) {
        written = written && settings_.WriteString(kSection, key, value);
    };
    // At most one of these blocks acts, since the four radios are in one exclusive group.
    if (RadioKORUB->isChecked()) {
        write("Device", "KORUB");
        // The combo's current text is stored, so a typed device path is kept as typed.
        write("ComPort", ComboSerialPort->currentText().toStdString());
    }
    if (RadioKORU400->isChecked()) {
        write("Device", "KORU-400");
        write("ComPort", ComboSerialPort->currentText().toStdString());
    }
    if (RadioFolder->isChecked()) {
        // An empty path and a path that is not a directory are both refused.
        if (EditFolder->text().isEmpty() || !IsFolder(EditFolder->text())) {
            // A folder that is not there would give a run of nothing.
            SetFieldColour(EditFolder, FieldColour::Red);
            canClose = false;
        } else {
            write("Device", "FOLDER");
            write("Folder", EditFolder->text().toStdString());
        }
    }
    if (RadioFileList->isChecked()) {
        if (ListBoxFileList->count() == 0) {
            SetFieldColour(ListBoxFileList, FieldColour::Red);
            canClose = false;
        } else {
            // Only the device is written; the entries stay in the list box for FileList to hand
            // over.
            write("Device", "FILELIST");
        }
    }
    // The dialog stays open unless the writes went through and the chosen source passed its check.
    if (!SettingsSaved(this, hooks_, settings_, written) || !canClose) return;
    // Tag 1 tells the main window that OK was chosen.
    tag_ = 1;
    accept();
}

void DataSourceDialog::OnCancelClicked() {
    reject();
}

void DataSourceDialog::reject() {
    // Overridden so that every way of cancelling, Escape included, sets the tag to 0, not only the
    // Cancel button.
    tag_ = 0;
    QDialog::reject();
}

void DataSourceDialog::OnHelpClicked() {
    ShowHelpTopic(*this, kHelpDataSource);
}

std::vector<std::string> DataSourceDialog::FileList() const {
    std::vector<std::string> files;
    for (int i = 0; i < ListBoxFileList->count(); ++i) files.push_back(ListBoxFileList->item(i)->text().toStdString());
    return files;
}

void DataSourceDialog::SetFileList(const std::vector<std::string>& files) {
    ListBoxFileList->clear();
    for (const std::string& file : files) ListBoxFileList->addItem(FromStd(file));
    // The same rule as ApplySourceState: file-list mode and a list that is not empty.
    BtnRemove->setEnabled(RadioFileList->isChecked() && ListBoxFileList->count() > 0);
}

void DataSourceDialog::ClearFileList() {
    ListBoxFileList->clear();
    BtnRemove->setEnabled(false);
}

}  // namespace tessel::gui
