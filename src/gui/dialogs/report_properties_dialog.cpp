/*
 * Reads the report folder, file type and generation mode from the ReportProperties section when
 * built. OK refuses an empty folder by colouring the field red, offers to create a folder that
 * does not exist, writes all three keys and closes only if the settings were saved. Focusing the
 * field, or browsing to a folder, returns it to the normal colour.
 */
#include "gui/dialogs/report_properties_dialog.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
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

constexpr char kSection[] = "ReportProperties";

// Radio buttons exclude each other only among siblings with the same parent, so each pair is moved
// into its own group box to form two separate choices.
QGroupBox* RadioGroup(const char* title, QRadioButton* first, QRadioButton* second, QWidget* parent) {
    auto* group = new QGroupBox(QString::fromLatin1(title), parent);
    auto* layout = new QVBoxLayout(group);
    for (QRadioButton* radio : {first, second}) {
        radio->setParent(group);
        layout->addWidget(radio);
    }
    TabToCheckedRadio({first, second});
    return group;
}

}  // namespace

ReportPropertiesDialog::ReportPropertiesDialog(SettingsStore& settings, DialogHooks hooks, QWidget* parent)
    : QDialog(parent), settings_(settings), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("FormReportDest"));
    setWindowTitle(QStringLiteral("Report Properties"));
    // The title bar has no close, minimise or maximise buttons, so the dialog closes through its
    // own buttons or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* folderLabel = NamedLabel("LabelFolder", QStringLiteral("Report File Destination Folder"), this);
    EditFolder = NamedEdit("EditFolder", this);
    // Focus entering the field reaches eventFilter, which clears the red mark.
    EditFolder->installEventFilter(this);
    BtnBrowse = NamedButton("BtnBrowse", "Browse...", this);
    connect(BtnBrowse, &QPushButton::clicked, this, &ReportPropertiesDialog::OnBrowseClicked);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(EditFolder, 1);
    folderRow->addWidget(BtnBrowse);

    RadioCSV = NamedRadio("RadioCSV", "*.csv (Comma Separated Value file)", this);
    RadioTSV = NamedRadio("RadioTSV", "*.tsv (Tab Separated Value file)", this);
    RadioAppend =
        NamedRadio("RadioAppend", "Append new information to existing report file (create if non-existent)", this);
    RadioCreateUnique =
        NamedRadio("RadioCreateUnique", "Create unique report file each time source files are processed", this);
    QGroupBox* type = RadioGroup("Report File Type", RadioCSV, RadioTSV, this);
    type->setObjectName(QStringLiteral("GroupFileType"));
    QGroupBox* generation = RadioGroup("Report File Generation", RadioAppend, RadioCreateUnique, this);
    generation->setObjectName(QStringLiteral("GroupFileGen"));

    BtnOK = NamedButton("BtnOK", "OK", this);
    BtnCancel = NamedButton("BtnCancel", "Cancel", this);
    BtnHelp = NamedButton("BtnHelp", "Help", this);
    connect(BtnOK, &QPushButton::clicked, this, &ReportPropertiesDialog::OnOKClicked);
    connect(BtnCancel, &QPushButton::clicked, this, &ReportPropertiesDialog::reject);
    connect(BtnHelp, &QPushButton::clicked, this, &ReportPropertiesDialog::OnHelpClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderLabel);
    layout->addLayout(folderRow);
    layout->addWidget(type);
    layout->addWidget(generation);
    layout->addLayout(ButtonRow(BtnOK, BtnCancel, BtnHelp));
    FixClientSize(*this, 420, 0);

    // Runs after every control exists, because it sets their values.
    SetUp();
}

void ReportPropertiesDialog::SetUp() {
    // Missing keys give an empty folder, CSV and Append; any stored value other than "CSV" or
    // "Append" selects the other button.
    EditFolder->setText(QString::fromStdString(settings_.ReadString(kSection, "Folder", "")));
    (settings_.ReadString(kSection, "FileType", "CSV") == "CSV" ? RadioCSV : RadioTSV)->setChecked(true);
    (settings_.ReadString(kSection, "FileGen", "Append") == "Append" ? RadioAppend : RadioCreateUnique)
        ->setChecked(true);
}

bool ReportPropertiesDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EditFolder && event->type() == QEvent::FocusIn) EditFolderEnter();
    // The event still goes on, so the field receives its focus as usual.
    return QDialog::eventFilter(watched, event);
}

void ReportPropertiesDialog::OnBrowseClicked() {
    const QString folder =
        hooks_.browseFolder(this, QStringLiteral("Select Report File Destination Folder"), EditFolder->text());
    // A cancelled browse returns empty and keeps the old text; the red mark clears only when the
    // field holds some text.
    if (!folder.isEmpty()) EditFolder->setText(folder);
    if (!EditFolder->text().isEmpty()) SetFieldColour(EditFolder, FieldColour::Window);
}

void ReportPropertiesDialog::EditFolderEnter() {
    SetFieldColour(EditFolder, FieldColour::Window);
}

void ReportPropertiesDialog::OnOKClicked() {
    const QString folder = EditFolder->text();
    if (folder.isEmpty()) {
        SetFieldColour(EditFolder, FieldColour::Red);
        return;
    }
    // A false result keeps the dialog open with what the user entered.
    if (!EnsureFolderExists(this, hooks_, folder, QStringLiteral("Folder does not exist. Create?"))) return;
    // The && stops at the first failed write, so later keys are left as they were and
    // SettingsSaved gets false.
    const bool written = settings_.WriteString(kSection, "Folder", folder.toStdString()) &&
                         settings_.WriteString(kSection, "FileGen", RadioAppend->isChecked() ? "Append" : "Unique") &&
                         settings_.WriteString(kSection, "FileType", RadioCSV->isChecked() ? "CSV" : "TSV");
    // If saving failed the dialog stays open, so OK can be tried again.
    if (!SettingsSaved(this, hooks_, settings_, written)) return;
    accept();
}

void ReportPropertiesDialog::OnHelpClicked() {
    ShowHelpTopic(*this, kHelpReportProperties);
}

}  // namespace tessel::gui
