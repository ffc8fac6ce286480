/*
 * Builds the Processing Options dialog, fills it from section "Options" of the settings and writes
 * it back on OK. SetUp loads the coordinate format, the move flag and the destination folder. The
 * move check box enables or disables the folder field and the Browse button. OK saves the format,
 * checks the folder and creates it if needed, then saves the move settings. The dialog closes only
 * when every step passes, and failed writes go through SettingsSaved with the dialog's hooks.
 */
#include "gui/dialogs/processing_options_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/registry/settings_store.h"
#include "gui/dialogs/dialog_widgets.h"
#include "gui/dialogs/field_colour.h"
#include "gui/dialogs/folder_creation.h"
#include "gui/dialogs/radio_focus.h"
#include "gui/dialogs/settings_write_check.h"
#include "gui/help_router.h"

namespace tessel::gui {
namespace {

constexpr char kSection[] = "Options";

}  // namespace

ProcessingOptionsDialog::ProcessingOptionsDialog(SettingsStore& settings, DialogHooks hooks, QWidget* parent)
    : QDialog(parent), settings_(settings), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("FormProcOptions"));
    setWindowTitle(QStringLiteral("Processing Options"));
    // Only a title bar is asked for, without the default window buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* coordinates = new QGroupBox(QStringLiteral("GPS Coordinate Format"), this);
    coordinates->setObjectName(QStringLiteral("GroupCoordinates"));
    RadioBtnAlpha = NamedRadio("RadioBtnAlpha", "Alphanumeric (111.8113W, 33.3842N)", coordinates);
    RadioBtnSigned = NamedRadio("RadioBtnSigned", "Signed Numeric (-111.8113, 33.3842)", coordinates);
    auto* coordinatesLayout = new QVBoxLayout(coordinates);
    coordinatesLayout->addWidget(RadioBtnAlpha);
    coordinatesLayout->addWidget(RadioBtnSigned);
    TabToCheckedRadio({RadioBtnAlpha, RadioBtnSigned});

    auto* maintenance = new QGroupBox(QStringLiteral("Post Processing Maintenance"), this);
    maintenance->setObjectName(QStringLiteral("GroupMaintenance"));
    CheckBoxMoveFiles = NamedCheckBox("CheckBoxMoveFiles", "Move processed input files to another folder", maintenance);
    EditDestFolder = NamedEdit("EditDestFolder", maintenance);
    EditDestFolder->installEventFilter(this);
    BtnBrowse = NamedButton("BtnBrowse", "Browse...", maintenance);
    connect(CheckBoxMoveFiles, &QCheckBox::clicked, this, &ProcessingOptionsDialog::CheckBoxMoveFilesClick);
    connect(BtnBrowse, &QPushButton::clicked, this, &ProcessingOptionsDialog::OnBrowseClicked);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(EditDestFolder, 1);
    folderRow->addWidget(BtnBrowse);
    auto* maintenanceLayout = new QVBoxLayout(maintenance);
    maintenanceLayout->addWidget(CheckBoxMoveFiles);
    maintenanceLayout->addLayout(folderRow);

    BtnOK = NamedButton("BtnOK", "OK", this);
    BtnCancel = NamedButton("BtnCancel", "Cancel", this);
    BtnHelp = NamedButton("BtnHelp", "Help", this);
    connect(BtnOK, &QPushButton::clicked, this, &ProcessingOptionsDialog::OnOKClicked);
    connect(BtnCancel, &QPushButton::clicked, this, &ProcessingOptionsDialog::reject);
    connect(BtnHelp, &QPushButton::clicked, this, &ProcessingOptionsDialog::OnHelpClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(coordinates);
    layout->addWidget(maintenance);
    layout->addLayout(ButtonRow(BtnOK, BtnCancel, BtnHelp));
    // A height of 0 sets no minimum, so the height is what the layout needs and the width is at
    // least 380.
    FixClientSize(*this, 380, 0);

    // SetUp comes last, once every control it fills exists.
    SetUp();
}

// Any stored coordinate format other than "Alphanumeric", including an unknown value, checks
// Signed.
void ProcessingOptionsDialog::SetUp() {
    (settings_.ReadString(kSection, "Coordinates", "Alphanumeric") == "Alphanumeric" ? RadioBtnAlpha : RadioBtnSigned)
        ->setChecked(true);
    // Only the exact text "Yes" turns moving on; a missing key reads as "No".
    CheckBoxMoveFiles->setChecked(settings_.ReadString(kSection, "MoveProcFiles", "No") == "Yes");
    // setChecked does not emit clicked, so the field states are applied here by hand.
    ApplyMoveFilesState();
    EditDestFolder->setText(QString::fromStdString(settings_.ReadString(kSection, "ProcFileFolder", "")));
}

void ProcessingOptionsDialog::ApplyMoveFilesState() {
    // The check box decides both controls; the folder text is kept while they are disabled.
    SetFieldEnabled(EditDestFolder, CheckBoxMoveFiles->isChecked());
    BtnBrowse->setEnabled(CheckBoxMoveFiles->isChecked());
}

void ProcessingOptionsDialog::CheckBoxMoveFilesClick() {
    ApplyMoveFilesState();
}

bool ProcessingOptionsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Entering the field clears a red mark left by OK. The event is then passed on unchanged, so
    // the field still takes the focus.
    if (watched == EditDestFolder && event->type() == QEvent::FocusIn) EditDestFolderEnter();
    return QDialog::eventFilter(watched, event);
}

void ProcessingOptionsDialog::OnBrowseClicked() {
    const QString folder =
        hooks_.browseFolder(this, QStringLiteral("Select Processed File Destination Folder"), EditDestFolder->text());
    // An empty result, as from a cancelled browse, keeps the folder that was already typed.
    if (!folder.isEmpty()) EditDestFolder->setText(folder);
    // The red mark clears only when the field now holds a folder.
    if (!EditDestFolder->text().isEmpty()) SetFieldColour(EditDestFolder, FieldColour::Window);
}

void ProcessingOptionsDialog::EditDestFolderEnter() {
    SetFieldColour(EditDestFolder, FieldColour::Window);
}

// Every early return below leaves the dialog open with what the user entered.
void ProcessingOptionsDialog::OnOKClicked() {
    // Kept even when the folder check below holds the dialog open.
    if (!SettingsSaved(
            this, hooks_, settings_,
            settings_.WriteString(kSection, "Coordinates", RadioBtnAlpha->isChecked() ? "Alphanumeric" : "Signed"))) {
        return;
    }
    const QString folder = EditDestFolder->text();
    bool written = false;
    if (CheckBoxMoveFiles->isChecked()) {
        // Moving needs a folder, so an empty field is marked red and the dialog stays open.
        if (folder.isEmpty()) {
            SetFieldColour(EditDestFolder, FieldColour::Red);
            return;
        }
        // A No, or a failed creation, also keeps the dialog open, but the coordinate format has
        // already been written.
        if (!EnsureFolderExists(this, hooks_, folder, QStringLiteral("Destination folder does not exist. Create?"))) {
            return;
        }
        // The && stops at the first failed write, so the folder key is not touched when the flag
        // could not be written.
        written = settings_.WriteString(kSection, "MoveProcFiles", "Yes") &&
                  settings_.WriteString(kSection, "ProcFileFolder", folder.toStdString());
    } else {
        // With moving off, a typed folder is still kept for next time, and an empty field removes
        // the key.
        written = settings_.WriteString(kSection, "MoveProcFiles", "No") &&
                  (folder.isEmpty() ? settings_.DeleteKey(kSection, "ProcFileFolder")
                                    : settings_.WriteString(kSection, "ProcFileFolder", folder.toStdString()));
    }
    if (!SettingsSaved(this, hooks_, settings_, written)) return;
    accept();
}

void ProcessingOptionsDialog::OnHelpClicked() {
    ShowHelpTopic(*this, kHelpProcessingOptions);
}

}  // namespace tessel::gui
