/*
 * Tests the data source dialog through the fixture's hooks, both the instance the main window
 * keeps and standalone ones built on a settings file in a temporary folder. Modal showings run the
 * test's onShow callback while the dialog is visible, and Add and Browse take their answers from
 * queues in user_. The checks cover control states, field colours, Tag and the settings text. The
 * main window's dialog outlives each showing, so a later showing sees the list an earlier one
 * left. Serial ports come from a fake sys/class/tty tree under a temporary root.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs_fixture.h"
#include "gui/dialogs/data_source_dialog.h"
#include "gui/main_window.h"

namespace tessel::test {
namespace {

using gui::DataSourceDialog;

// Collects the file list's row texts from top to bottom, so they can be compared with a
// QStringList literal.
QStringList Entries(const DataSourceDialog& dialog) {
    QStringList entries;
    auto* list = Child<QListWidget>(dialog, "ListBoxFileList");
    for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
    return entries;
}

// Adds a fake system tree that the dialog's serial-port scan reads instead of the real one.
class DataSourceDialogTest : public DialogsTest {
protected:
    // A machine with two serial ports: /dev/ttyS3 and /dev/ttyUSB0.
    std::filesystem::path SystemRoot() const {
        // Each port is a directory holding device/driver. create_directories makes the missing
        // parents and succeeds on folders that already exist, so calling SystemRoot again is
        // harmless.
        const auto root = Path("root");
        // The ports are created as ttyUSB0 then ttyS3, yet the cases below expect /dev/ttyS3 first
        // and /dev/ttyUSB0 at index 1, so the combo's order does not come from creation order.
        for (const char* tty : {"ttyUSB0", "ttyS3"}) {
            std::filesystem::create_directories(root / "sys/class/tty" / tty / "device/driver");
        }
        return root;
    }
};

// With no settings file the file list source is checked. OK with an empty list marks the list red
// and keeps the dialog open. Cancel then leaves Tag 0 and writes no file.
TEST_F(DataSourceDialogTest, FirstStartShowsAnEmptyFileListThatTurnsRedOnOk) {
    gui::MainWindow form(settings_, 96);
    // Modal showings go through the hook, so onShow runs while the dialog is shown and its result
    // is whatever onShow leaves.
    form.SetDialogHooks(user_.Hooks());
    form.show();
    auto& dialog = form.DataSource();
    EXPECT_EQ(dialog.windowTitle(), "Data Source");
    bool checked = false;
    user_.onShow = [&](QDialog& shown) {
        // A failed ASSERT only leaves the lambda, and checked then stays false, which the check
        // after the click reports.
        ASSERT_EQ(&shown, &dialog);
        checked = true;
        EXPECT_TRUE(Child<QRadioButton>(dialog, "RadioFileList")->isChecked());
        EXPECT_TRUE(Entries(dialog).isEmpty());
        EXPECT_TRUE(Child<QPushButton>(dialog, "BtnAdd")->isEnabled());
        EXPECT_FALSE(Child<QPushButton>(dialog, "BtnRemove")->isEnabled());
        EXPECT_FALSE(Child<QLineEdit>(dialog, "EditFolder")->isEnabled());
        // A disabled field takes the palette's Button colour as its base and an enabled one keeps
        // Base; the saved-source test checks this for every field.
        EXPECT_EQ(BaseColour(dialog, "EditFolder"), QApplication::palette().color(QPalette::Button));
        EXPECT_EQ(BaseColour(dialog, "ListBoxFileList"), QApplication::palette().color(QPalette::Base));
        Click(dialog, "BtnOk");
        EXPECT_TRUE(IsRed(dialog, "ListBoxFileList"));
        EXPECT_TRUE(dialog.isVisible());  // stays open
        Click(dialog, "BtnCancel");
    };
    Click(form, "BtnDataSource");
    EXPECT_TRUE(checked);
    EXPECT_EQ(dialog.Tag(), 0);
    // "<no file>" means no settings file exists, so neither the rejected OK nor Cancel wrote one.
    EXPECT_EQ(SettingsText(), "<no file>");

    // The next showing starts without the red mark.
    user_.onShow = [&](QDialog&) {
        // The red mark from the failed OK of the previous showing is gone at this one.
        EXPECT_FALSE(IsRed(dialog, "ListBoxFileList"));
        dialog.reject();
    };
    Click(form, "BtnDataSource");
    // execDialog counts each modal showing, one per click on the main window's button.
    EXPECT_EQ(user_.modalShowings, 2);
}

TEST_F(DataSourceDialogTest, AddedFilesAreListedOnceAndTheirFolderIsKeptEvenOnCancel) {
    std::filesystem::create_directories(Path("data"));
    const QString a = QPath("data/a.ds");
    const QString b = QPath("data/b.dt1");
    for (const QString& file : {a, b}) WriteFile(file.toStdString(), "x\n");
    WriteSettings("[DataSource]\nDevice=FILELIST\n");
    gui::MainWindow form(settings_, 96);
    form.SetDialogHooks(user_.Hooks());
    form.show();
    auto& dialog = form.DataSource();

    // One answer per Add: both files, then a again, which the list does not take twice, then an
    // empty list, which cancels the file dialog.
    user_.files = {{a, b}, {a}, {}};
    user_.onShow = [&](QDialog&) {
        Click(dialog, "BtnAdd");
        Click(dialog, "BtnAdd");  // the same file again
        Click(dialog, "BtnAdd");  // the file dialog cancelled
        EXPECT_EQ(Entries(dialog), (QStringList{a, b}));
        EXPECT_TRUE(Child<QPushButton>(dialog, "BtnRemove")->isEnabled());
        Click(dialog, "BtnCancel");
    };
    Click(form, "BtnDataSource");
    ASSERT_EQ(user_.fileRequests.size(), 3u);
    EXPECT_EQ(user_.fileRequests[0].title, "Browse For Data Files");
    // No folder is saved yet, so the first request starts at "/".
    EXPECT_EQ(user_.fileRequests[0].startFolder, "/");
    EXPECT_EQ(user_.fileRequests[0].filter,
              "Text Files (*.txt);;Argos DS Files (*.ds);;Argos XML files (*.xml);;Kelvane LUT Files (*.dt*);;"
              "Uplink Receiver Files (*.upl);;All Files (*)");
    // The second request starts in the folder of the files added first, with a trailing separator.
    EXPECT_EQ(user_.fileRequests[1].startFolder.toStdString(), Path("data").string() + "/");
    // Written at Add, kept although the dialog was cancelled; nothing else was written.
    EXPECT_EQ(SettingsText(), "[DataSource]\nDevice=FILELIST\nFolder=" + Path("data").string() + "/\n");
    // Cancel leaves Tag 0 even though Add already wrote the folder.
    EXPECT_EQ(dialog.Tag(), 0);

    // The list outlives the showing: the run reads it from the dialog.
    EXPECT_EQ(form.FileList(), (std::vector<std::string>{a.toStdString(), b.toStdString()}));
    user_.onShow = [&](QDialog&) {
        auto* list = Child<QListWidget>(dialog, "ListBoxFileList");
        // Row 0 is a, so Remove leaves b; one entry remains, so Remove stays enabled.
        list->setCurrentRow(0);
        Click(dialog, "BtnRemove");
        EXPECT_EQ(Entries(dialog), QStringList{b});
        EXPECT_TRUE(Child<QPushButton>(dialog, "BtnRemove")->isEnabled());
        Click(dialog, "BtnOk");
    };
    Click(form, "BtnDataSource");
    // OK with a non-empty list gives Tag 1, and the main window's panel label shows the one
    // remaining file.
    EXPECT_EQ(dialog.Tag(), 1);
    EXPECT_EQ(Child<QLabel>(form, "PanelDataSource")->text(), b);
    // ClearFileList empties the dialog's list and disables Remove without a showing.
    form.ClearFileList();  // what a run does with it
    EXPECT_TRUE(Entries(dialog).isEmpty());
    EXPECT_FALSE(Child<QPushButton>(dialog, "BtnRemove")->isEnabled());

    // Removing the last entry disables Remove.
    user_.files = {{a}};
    user_.onShow = [&](QDialog&) {
        Click(dialog, "BtnAdd");
        Child<QListWidget>(dialog, "ListBoxFileList")->setCurrentRow(0);
        Click(dialog, "BtnRemove");
        EXPECT_FALSE(Child<QPushButton>(dialog, "BtnRemove")->isEnabled());
        dialog.reject();
    };
    Click(form, "BtnDataSource");
}

// Each case writes a Device and port or folder, builds a fresh dialog, and checks the checked
// radio, the port shown and which controls are enabled.
TEST_F(DataSourceDialogTest, SavedSourceSetsTheControls) {
    const struct {
        const char* settings;
        const char* radio;                    // checked; nullptr: none
        const char* port;                     // the combo's text
        bool receiver, folder, fileList, ok;  // enabled groups and OK
    } cases[] = {
        {"Device=KORU-400\nComPort=/dev/ttyUSB0", "RadioKORU400", "/dev/ttyUSB0", true, false, false, true},
        {"Device=KORUB\nComPort=/dev/ttyS3", "RadioKORUB", "/dev/ttyS3", true, false, false, true},
        {"Device=KORUB\nComPort=COM1", "RadioKORUB", "/dev/ttyS3", true, false, false, true},  // unlisted: first
        {"Device=FOLDER\nFolder=/srv/in", "RadioFolder", "/dev/ttyS3", false, true, false, true},
        {"Device=FILELIST", "RadioFileList", "/dev/ttyS3", false, false, true, true},
        {"Device=filelist", nullptr, "/dev/ttyS3", false, false, false, false},  // words compare exactly
    };
    // The tree is made once; every dialog built below scans the same two ports.
    const auto root = SystemRoot();
    for (const auto& c : cases) {
        WriteSettings(std::string("[DataSource]\n") + c.settings + "\n");
        // The last argument points the port scan at the fake tree instead of the real system.
        DataSourceDialog dialog(settings_, user_.Hooks(), nullptr, root);
        SCOPED_TRACE(c.settings);
        for (const char* radio : {"RadioKORUB", "RadioKORU400", "RadioFolder", "RadioFileList"}) {
            // When c.radio is null, && short-circuits, so no std::string is built from a null
            // pointer and every radio must be unchecked.
            EXPECT_EQ(Child<QRadioButton>(dialog, radio)->isChecked(), c.radio && std::string(c.radio) == radio)
                << radio;
        }
        auto* combo = Child<QComboBox>(dialog, "ComboSerialPort");
        // Both fake ports are listed in every case, whichever device is saved.
        EXPECT_EQ(combo->count(), 2);
        EXPECT_EQ(combo->currentText(), c.port);
        EXPECT_EQ(Child<QLabel>(dialog, "LabelComPort")->isEnabled(), c.receiver);
        EXPECT_EQ(combo->isEnabled(), c.receiver);
        EXPECT_EQ(Child<QLineEdit>(dialog, "EditFolder")->isEnabled(), c.folder);
        EXPECT_EQ(Child<QPushButton>(dialog, "BtnBrowse")->isEnabled(), c.folder);
        EXPECT_EQ(Child<QListWidget>(dialog, "ListBoxFileList")->isEnabled(), c.fileList);
        EXPECT_EQ(Child<QPushButton>(dialog, "BtnAdd")->isEnabled(), c.fileList);
        // OK is enabled only when a source radio is checked; "filelist" in lower case matches
        // none.
        EXPECT_EQ(Child<QPushButton>(dialog, "BtnOk")->isEnabled(), c.ok);
        // The colour rule follows whether each field is enabled, whatever the case.
        for (const char* field : {"ComboSerialPort", "EditFolder", "ListBoxFileList"}) {
            const bool enabled = Child<QWidget>(dialog, field)->isEnabled();
            EXPECT_EQ(BaseColour(dialog, field),
                      QApplication::palette().color(enabled ? QPalette::Base : QPalette::Button))
                << field;
        }
    }
}

TEST_F(DataSourceDialogTest, OkWritesTheChosenSource) {
    const auto root = SystemRoot();
    WriteSettings("[DataSource]\nDevice=FOLDER\nFolder=/srv/in\n");
    DataSourceDialog dialog(settings_, user_.Hooks(), nullptr, root);
    dialog.show();

    // A cleared folder turns red; entering the field, or browsing, clears the mark.
    Child<QLineEdit>(dialog, "EditFolder")->clear();
    Click(dialog, "BtnOk");
    EXPECT_TRUE(IsRed(dialog, "EditFolder"));
    // OK refused the empty folder, so the result stays 0 and the saved Folder is untouched.
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(settings_.ReadString("DataSource", "Folder", ""), "/srv/in");
    // setFocus only brings a focus-in when the window is active, so the test waits for activation
    // before focusing the field.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    Child<QLineEdit>(dialog, "EditFolder")->setFocus();
    EXPECT_FALSE(IsRed(dialog, "EditFolder"));
    std::filesystem::create_directories(Path("chosen"));
    user_.folders = {QPath("chosen")};
    Click(dialog, "BtnBrowse");
    EXPECT_EQ(user_.folderRequests.at(0).title, "Select Data Source Folder");
    // The browser starts from the field's text, which is empty after clearing.
    EXPECT_EQ(user_.folderRequests.at(0).startFolder, "");
    Click(dialog, "BtnOk");
    // The browsed path is written as it was chosen, with no trailing separator.
    EXPECT_EQ(dialog.Tag(), 1);
    EXPECT_EQ(settings_.ReadString("DataSource", "Device", ""), "FOLDER");
    EXPECT_EQ(settings_.ReadString("DataSource", "Folder", ""), Path("chosen").string());

    // A receiver: its port as the combo shows it.
    dialog.show();
    Click(dialog, "RadioKORUB");
    EXPECT_FALSE(Child<QRadioButton>(dialog, "RadioFolder")->isChecked());
    EXPECT_FALSE(Child<QLineEdit>(dialog, "EditFolder")->isEnabled());
    // Index 1 is /dev/ttyUSB0, going by the order the case table above shows.
    Child<QComboBox>(dialog, "ComboSerialPort")->setCurrentIndex(1);
    Click(dialog, "BtnOk");
    EXPECT_EQ(settings_.ReadString("DataSource", "Device", ""), "KORUB");
    EXPECT_EQ(settings_.ReadString("DataSource", "ComPort", ""), "/dev/ttyUSB0");

    // Escape is Cancel: Tag 0, nothing written.
    const std::string before = SettingsText();
    dialog.show();
    Click(dialog, "RadioKORU400");
    // Escape reaches QDialog's reject, as Cancel does.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.Tag(), 0);
    EXPECT_EQ(SettingsText(), before);
}

}  // namespace
}  // namespace tessel::test
