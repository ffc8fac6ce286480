/*
 * Tests the Report Properties and Processing Options dialogs: what each shows from the settings,
 * how OK checks the folder field and asks before creating a missing folder, and which keys it
 * writes. Cancel must leave the settings file byte for byte. Answers, chosen folders and warnings
 * go through the fixture's user_ hooks, and SettingsText reads the file back so the order of
 * written keys is checked too. The last test opens both dialogs from the main window.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs_fixture.h"
#include "gui/dialogs/processing_options_dialog.h"
#include "gui/dialogs/report_properties_dialog.h"
#include "gui/main_window.h"

namespace tessel::test {
namespace {

using gui::ProcessingOptionsDialog;
using gui::ReportPropertiesDialog;

using ReportDialogs = DialogsTest;

TEST_F(ReportDialogs, ReportPropertiesReadTheSettings) {
    // With no section the dialog shows an empty folder, CSV and Append. The lower-case section of
    // the third case is still read, since its buttons differ from those defaults. Its values are
    // not spelled exactly CSV and Append, so the other buttons, TSV and Unique, are selected.
    const struct {
        const char* settings;
        const char* folder;
        const char* type;
        const char* generation;
    } cases[] = {
        {"", "", "RadioCSV", "RadioAppend"},  // no section
        {"[ReportProperties]\nFolder=/r\nFileType=TSV\nFileGen=Unique\n", "/r", "RadioTSV", "RadioCreateUnique"},
        {"[reportproperties]\nFileType=csv\nFileGen=append\n", "", "RadioTSV", "RadioCreateUnique"},  // exact words
    };
    for (const auto& c : cases) {
        WriteSettings(c.settings);
        // A fresh dialog for each case reads the settings just written.
        ReportPropertiesDialog dialog(settings_, user_.Hooks());
        SCOPED_TRACE(c.settings);
        EXPECT_EQ(dialog.windowTitle(), "Report Properties");
        EXPECT_EQ(Child<QLineEdit>(dialog, "EditFolder")->text(), c.folder);
        EXPECT_TRUE(Child<QRadioButton>(dialog, c.type)->isChecked());
        EXPECT_TRUE(Child<QRadioButton>(dialog, c.generation)->isChecked());
    }
}

TEST_F(ReportDialogs, ReportPropertiesCreateAMissingFolderOnlyAfterYes) {
    WriteSettings("[ReportProperties]\nFileType=CSV\n");
    // Kept to show that every refused OK writes nothing.
    const std::string untouched = SettingsText();
    const auto nested = Path("reports/2024/june");
    ReportPropertiesDialog dialog(settings_, user_.Hooks());
    dialog.show();

    // Empty: red, nothing written; Browse clears the mark.
    Click(dialog, "BtnOK");
    // An empty folder marks the field red, and the dialog writes nothing.
    EXPECT_TRUE(IsRed(dialog, "EditFolder"));
    EXPECT_EQ(SettingsText(), untouched);
    // The next Browse returns this folder, none of whose levels exist yet.
    user_.folders = {QString::fromStdString(nested.string())};
    Click(dialog, "BtnBrowse");
    EXPECT_EQ(user_.folderRequests.at(0).title, "Select Report File Destination Folder");
    EXPECT_FALSE(IsRed(dialog, "EditFolder"));

    // No: stays open, nothing created or written.
    user_.yesNo = {false};
    Click(dialog, "BtnOK");
    ASSERT_EQ(user_.questions.size(), 1u);
    EXPECT_EQ(user_.questions[0].text, "Folder does not exist. Create?");
    EXPECT_EQ(user_.questions[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(dialog.isVisible());
    // No keeps the dialog open and does not create even the first level.
    EXPECT_FALSE(std::filesystem::exists(Path("reports")));
    EXPECT_EQ(SettingsText(), untouched);

    // Yes: both missing levels are made, then the three keys are written.
    Click(dialog, "RadioTSV");
    Click(dialog, "RadioCreateUnique");
    user_.yesNo = {true};
    Click(dialog, "BtnOK");
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // FileType is updated in its place, while Folder and FileGen, absent before, are appended in
    // that order.
    EXPECT_EQ(SettingsText(), "[ReportProperties]\nFileType=TSV\nFolder=" + nested.string() + "\nFileGen=Unique\n");
    EXPECT_TRUE(user_.warnings.empty());
}

TEST_F(ReportDialogs, AFolderThatCannotBeMadeIsReported) {
    // A regular file where a folder is needed makes plain-file/sub impossible to create, even
    // after Yes.
    WriteFile(Path("plain-file"), "");
    const struct {
        const char* dialog;
        const char* field;
        const char* question;
    } cases[] = {
        {"report", "EditFolder", "Folder does not exist. Create?"},
        {"options", "EditDestFolder", "Destination folder does not exist. Create?"},
    };
    for (const auto& c : cases) {
        // Resetting user_ clears the questions and warnings recorded by the previous case.
        user_ = {};
        user_.yesNo = {true};
        std::unique_ptr<QDialog> dialog;
        if (std::string(c.dialog) == "report") {
            dialog = std::make_unique<ReportPropertiesDialog>(settings_, user_.Hooks());
        } else {
            // Move files is ticked in the settings so the destination field is enabled for typing.
            WriteSettings("[Options]\nMoveProcFiles=Yes\n");
            dialog = std::make_unique<ProcessingOptionsDialog>(settings_, user_.Hooks());
        }
        dialog->show();
        Type(*dialog, c.field, QPath("plain-file/sub"));
        Click(*dialog, "BtnOK");
        ASSERT_EQ(user_.questions.size(), 1u) << c.dialog;
        EXPECT_EQ(user_.questions[0].text, c.question);
        EXPECT_EQ(user_.warnings, std::vector<QString>{"The destination folder could not be created."});
        EXPECT_TRUE(dialog->isVisible()) << c.dialog;
        // Nothing but the coordinate format, which Processing Options writes first.
        EXPECT_EQ(settings_.ReadString("ReportProperties", "Folder", "-"), "-");
        EXPECT_EQ(settings_.ReadString("Options", "ProcFileFolder", "-"), "-");
    }
}

TEST_F(ReportDialogs, ProcessingOptionsWithTheBoxClearAndNoFolderDeleteTheFolderKey) {
    WriteSettings("[Options]\nCoordinates=Alphanumeric\nMoveProcFiles=Yes\nProcFileFolder=/old\nLimit=30\n");
    ProcessingOptionsDialog dialog(settings_, user_.Hooks());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Processing Options");
    EXPECT_TRUE(Child<QRadioButton>(dialog, "RadioBtnAlpha")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(dialog, "CheckBoxMoveFiles")->isChecked());
    // A ticked box enables the field and shows the saved folder.
    EXPECT_TRUE(Child<QLineEdit>(dialog, "EditDestFolder")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(dialog, "EditDestFolder")->text(), "/old");

    Type(dialog, "EditDestFolder", "");
    Click(dialog, "CheckBoxMoveFiles");
    EXPECT_FALSE(Child<QLineEdit>(dialog, "EditDestFolder")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog, "BtnBrowse")->isEnabled());
    // Unticking disables the field and Browse and gives the field the plain button colour, so an
    // empty folder is not marked red.
    EXPECT_EQ(BaseColour(dialog, "EditDestFolder"), QApplication::palette().color(QPalette::Button));
    Click(dialog, "RadioBtnSigned");
    Click(dialog, "BtnOK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Coordinates is replaced in place and MoveProcFiles becomes No. ProcFileFolder is removed,
    // and Limit, which the dialog does not touch, stays.
    EXPECT_EQ(SettingsText(), "[Options]\nCoordinates=Signed\nMoveProcFiles=No\nLimit=30\n");
    EXPECT_TRUE(user_.questions.empty());
}

TEST_F(ReportDialogs, ProcessingOptionsWriteTheCoordinatesBeforeTheFolderCheck) {
    WriteSettings("[Options]\nMoveProcFiles=No\nProcFileFolder=/old\n");
    ProcessingOptionsDialog dialog(settings_, user_.Hooks());
    dialog.show();
    EXPECT_FALSE(Child<QLineEdit>(dialog, "EditDestFolder")->isEnabled());
    // Ticking enables the field that MoveProcFiles=No had disabled.
    Click(dialog, "CheckBoxMoveFiles");
    EXPECT_TRUE(Child<QLineEdit>(dialog, "EditDestFolder")->isEnabled());
    Click(dialog, "RadioBtnSigned");

    // Ticked with an empty folder: red.
    Type(dialog, "EditDestFolder", "");
    Click(dialog, "BtnOK");
    EXPECT_TRUE(IsRed(dialog, "EditDestFolder"));

    // A missing folder answered No: only the coordinate format is written.
    const std::string processed = Path("done/old").string();
    Type(dialog, "EditDestFolder", QString::fromStdString(processed));
    user_.yesNo = {false};
    Click(dialog, "BtnOK");
    EXPECT_EQ(user_.questions.at(0).text, "Destination folder does not exist. Create?");
    EXPECT_EQ(user_.questions.at(0).icon, QMessageBox::Warning);
    EXPECT_TRUE(dialog.isVisible());
    // Coordinates is appended, being absent before, while MoveProcFiles and the folder keep their
    // old values.
    EXPECT_EQ(SettingsText(), "[Options]\nMoveProcFiles=No\nProcFileFolder=/old\nCoordinates=Signed\n");

    user_.yesNo = {true};
    Click(dialog, "BtnOK");
    EXPECT_TRUE(std::filesystem::is_directory(processed));
    // After Yes the folder is made and both older keys are updated in place.
    EXPECT_EQ(SettingsText(), "[Options]\nMoveProcFiles=Yes\nProcFileFolder=" + processed + "\nCoordinates=Signed\n");
}

TEST_F(ReportDialogs, CancelWritesNothing) {
    // CRLF line ends, so the exact comparison also shows that Cancel does not rewrite the file
    // with other line ends.
    const std::string text =
        "[DataSource]\r\nDevice=FOLDER\r\n[ReportProperties]\r\nFolder=/r\r\n[Options]\r\nMoveProcFiles=Yes\r\n";
    for (const char* which : {"report", "options"}) {
        WriteSettings(text);
        std::unique_ptr<QDialog> dialog;
        if (std::string(which) == "report") {
            dialog = std::make_unique<ReportPropertiesDialog>(settings_, user_.Hooks());
            Type(*dialog, "EditFolder", QPath("elsewhere"));
            Click(*dialog, "RadioCreateUnique");
        } else {
            dialog = std::make_unique<ProcessingOptionsDialog>(settings_, user_.Hooks());
            Click(*dialog, "RadioBtnSigned");
            Click(*dialog, "CheckBoxMoveFiles");
        }
        // The changes are made before show, and Cancel drops them all.
        dialog->show();
        Click(*dialog, "BtnCancel");
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        dialog.reset();
        EXPECT_EQ(SettingsText(), text) << which;
    }
}

TEST_F(ReportDialogs, TheMainWindowShowsTheNewReportFolder) {
    // The folder already exists, so OK asks no question.
    std::filesystem::create_directories(Path("out"));
    gui::MainWindow form(settings_, 96);
    form.SetDialogHooks(user_.Hooks());
    form.show();
    EXPECT_EQ(Child<QLabel>(form, "PanelReportDest")->text(), "");
    user_.onShow = [&](QDialog& dialog) {
        EXPECT_NE(qobject_cast<ReportPropertiesDialog*>(&dialog), nullptr);
        Type(dialog, "EditFolder", QPath("out"));
        Click(dialog, "BtnOK");
    };
    Click(form, "BtnReportProperties");
    EXPECT_EQ(Child<QLabel>(form, "PanelReportDest")->text(), QPath("out"));

    user_.onShow = [&](QDialog& dialog) {
        EXPECT_NE(qobject_cast<ProcessingOptionsDialog*>(&dialog), nullptr);
        Click(dialog, "RadioBtnSigned");
        Click(dialog, "BtnOK");
    };
    Click(form, "BtnProcOptions");
    EXPECT_EQ(settings_.ReadString("Options", "Coordinates", ""), "Signed");
    // Each dialog was shown modally once through the hooks.
    EXPECT_EQ(user_.modalShowings, 2);
}

}  // namespace
}  // namespace tessel::test
