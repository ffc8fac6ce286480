// The settings dialogs used from the keyboard and shown again: Tab into a radio group, the file
// list of the data source, where the data source dialog appears, the file dialog's filter and the
// folder the Add/Edit PTT tree starts at.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <memory>

#include "core/registry/ptt_registry.h"
#include "dialogs_fixture.h"
#include "gui/dialogs/data_source_dialog.h"
#include "gui/dialogs/ptt_entry_dialog.h"
#include "gui/dialogs/ptt_properties_dialog.h"
#include "gui/dialogs/report_properties_dialog.h"
#include "gui/main_window.h"

namespace tessel::test {
namespace {

using gui::DataSourceDialog;
using gui::PttEntryDialog;

// Focus and key events go to the active window, so tests wait for activation. A failed ASSERT here
// only leaves this helper.
void Activate(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

std::string FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName().toStdString() : "<none>";
}

// Focus on `from`, then the keys, one at a time; the names of the widgets focused after each.
std::vector<std::string> FocusPath(QWidget& dialog, const char* from, const std::vector<Qt::Key>& keys) {
    // Focus is given with TabFocusReason, as though reached by Tab.
    Child<QWidget>(dialog, from)->setFocus(Qt::TabFocusReason);
    std::vector<std::string> path;
    for (const Qt::Key key : keys) {
        // Each key goes to whatever holds focus at that moment, so the path follows every move.
        QWidget* focus = QApplication::focusWidget();
        // Key_Backtab is only a marker in the key list; it is sent as Shift+Tab, as a keyboard
        // sends it.
        if (key == Qt::Key_Backtab) {
            QTest::keyClick(focus, Qt::Key_Tab, Qt::ShiftModifier);
        } else {
            QTest::keyClick(focus, key);
        }
        path.push_back(FocusName());
    }
    return path;
}

using DialogKeyboard = DialogsTest;

TEST_F(DialogKeyboard, TabIntoTheDataSourceGroupLandsOnTheCheckedSource) {
    std::filesystem::create_directories(Path("in"));
    const struct {
        std::string device;
        std::vector<std::string> path;  // Tab from Help (round to the top), Tab, Shift+Tab
    } cases[] = {
        {"Device=FOLDER\nFolder=" + Path("in").string(), {"RadioFolder", "EditFolder", "RadioFolder"}},
        {"Device=KORU-400\nComPort=/dev/ttyS0", {"RadioKORU400", "ComboSerialPort", "RadioKORU400"}},
        {"Device=KORUB\nComPort=/dev/ttyS0", {"RadioKORUB", "ComboSerialPort", "RadioKORUB"}},
        // The file list is a tab stop.
        {"Device=FILELIST", {"RadioFileList", "ListBoxFileList", "RadioFileList"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        WriteSettings("[DataSource]\n" + c.device + "\n");
        DataSourceDialog dialog(settings_, user_.Hooks());
        Activate(dialog);
        // From Help, the first Tab wraps to the top of the chain and enters the source group at
        // the checked radio, the second goes to that source's field, and Shift+Tab comes back to
        // the radio.
        EXPECT_EQ(FocusPath(dialog, "BtnHelp", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab}), c.path);
    }

    // The arrow keys move the check within the group, and Tab follows it.
    WriteSettings("[DataSource]\nDevice=KORUB\nComPort=/dev/ttyS0\n");
    DataSourceDialog dialog(settings_, user_.Hooks());
    Activate(dialog);
    // Each Down both moves focus and checks the next radio: KORUB, then KORU400, then Folder.
    EXPECT_EQ(FocusPath(dialog, "BtnHelp", {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Down}),
              (std::vector<std::string>{"RadioKORUB", "RadioKORU400", "RadioFolder"}));
    EXPECT_TRUE(Child<QRadioButton>(dialog, "RadioFolder")->isChecked());
    // Entering the group again lands on the radio checked last, not on the one saved.
    EXPECT_EQ(FocusPath(dialog, "BtnHelp", {Qt::Key_Tab}), std::vector<std::string>{"RadioFolder"});
}

TEST_F(DialogKeyboard, TheFileListIsReachedAndEmptiedFromTheKeyboard) {
    WriteSettings("[DataSource]\nDevice=FILELIST\n");
    DataSourceDialog dialog(settings_, user_.Hooks());
    // The entries are set before the first showing; a saved FILELIST device alone brings no files.
    dialog.SetFileList({"/data/a.ds", "/data/b.ds"});
    Activate(dialog);
    // Tab reaches the list, and Down moves the current item while focus stays on the list.
    EXPECT_EQ(FocusPath(dialog, "RadioFileList", {Qt::Key_Tab, Qt::Key_Down}),
              (std::vector<std::string>{"ListBoxFileList", "ListBoxFileList"}));
    auto* list = Child<QListWidget>(dialog, "ListBoxFileList");
    ASSERT_NE(list->currentItem(), nullptr);
    const QString chosen = list->currentItem()->text();
    // The current item is selected as well, so Remove has a selection to act on.
    list->currentItem()->setSelected(true);
    EXPECT_EQ(FocusPath(dialog, "ListBoxFileList", {Qt::Key_Tab, Qt::Key_Tab}),
              (std::vector<std::string>{"BtnAdd", "BtnRemove"}));
    // Space on a focused push button clicks it.
    QTest::keyClick(Child<QPushButton>(dialog, "BtnRemove"), Qt::Key_Space);
    ASSERT_EQ(list->count(), 1);
    // Only the other entry is left, so Remove took the chosen one.
    EXPECT_NE(list->item(0)->text(), chosen);
}

TEST_F(DialogKeyboard, TabIntoTheAddEditPttGroupsLandsOnTheCheckedButtons) {
    PttEntryDialog dialog(settings_, nullptr, user_.Hooks());
    dialog.Prefill(500, 0, 4660, 1, 2, 30);  // Type 1, hours
    Activate(dialog);
    EXPECT_EQ(FocusPath(dialog, "EditFixInterval", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}),
              (std::vector<std::string>{"RadioBtnHours", "RadioBtnType1", "EditSeed"}));
    EXPECT_EQ(FocusPath(dialog, "EditSeed", {Qt::Key_Backtab, Qt::Key_Backtab}),
              (std::vector<std::string>{"RadioBtnType1", "RadioBtnHours"}));
    // Down checks Days; Tab out and back in comes to Days.
    EXPECT_EQ(FocusPath(dialog, "RadioBtnHours", {Qt::Key_Down, Qt::Key_Tab, Qt::Key_Backtab}),
              (std::vector<std::string>{"RadioBtnDays", "RadioBtnType1", "RadioBtnDays"}));
    // Checking Days by Down is seen in the dialog's value, 3 here.
    EXPECT_EQ(dialog.FixIntervalUnit(), 3);

    // The mode group of a new entry: file mode is checked.
    PttEntryDialog added(settings_, nullptr, user_.Hooks());
    Activate(added);
    EXPECT_EQ(FocusPath(added, "BtnHelp", {Qt::Key_Tab}), std::vector<std::string>{"RadioBtnPPF"});
    // After the click the group is entered at Manual, the newly checked button.
    Click(added, "RadioBtnManual");
    EXPECT_EQ(FocusPath(added, "BtnHelp", {Qt::Key_Tab}), std::vector<std::string>{"RadioBtnManual"});
}

TEST_F(DialogKeyboard, TabIntoTheReportPropertiesGroupsLandsOnTheCheckedButtons) {
    // TSV and Unique are saved, so Tab from Browse passes through exactly those two radios.
    WriteSettings("[ReportProperties]\nFolder=/srv/reports\nFileType=TSV\nFileGen=Unique\n");
    gui::ReportPropertiesDialog dialog(settings_, user_.Hooks());
    Activate(dialog);
    EXPECT_EQ(FocusPath(dialog, "BtnBrowse", {Qt::Key_Tab, Qt::Key_Tab}),
              (std::vector<std::string>{"RadioTSV", "RadioCreateUnique"}));
}

// The data source dialog lives as long as the main window: shown, moved by the user or pushed by the window
// manager's frame, and shown again.
TEST_F(DialogKeyboard, TheDataSourceDialogIsCentredOnTheWindowAtEveryShowing) {
    gui::MainWindow form(settings_, 96);
    form.SetDialogHooks(user_.Hooks());
    form.move(40, 30);
    form.show();
    auto& dialog = form.DataSource();
    std::vector<QPoint> centres;
    // The centre is recorded before the dialog is moved, so the next showing only matches if the
    // dialog is centred again rather than left where it was moved.
    user_.onShow = [&](QDialog& shown) {
        centres.push_back(shown.geometry().center());
        shown.move(shown.pos() + QPoint(37, 20));
        shown.reject();
    };
    Click(form, "BtnDataSource");
    // The window's centre is read after the first showing.
    const QPoint first = form.geometry().center();
    Click(form, "BtnDataSource");
    // The window moves, so the third showing must follow it.
    form.move(70, 10);
    Click(form, "BtnDataSource");
    ASSERT_EQ(centres.size(), 3u);
    const QPoint expected[] = {first, first, form.geometry().center()};
    for (std::size_t i = 0; i < 3; ++i) {
        // Up to one pixel of difference is allowed when centring.
        EXPECT_LE((centres[i] - expected[i]).manhattanLength(), 1)
            << i << ": " << centres[i].x() << "," << centres[i].y() << " for " << expected[i].x() << ","
            << expected[i].y();
    }
    EXPECT_EQ(dialog.Tag(), 0);
}

TEST_F(DialogKeyboard, TheFileDialogKeepsTheFilterChosenLast) {
    std::filesystem::create_directories(Path("data"));
    WriteFile(Path("data/a.ds"), "x\n");
    WriteFile(Path("data/b.dt1"), "x\n");
    WriteSettings("[DataSource]\nDevice=FILELIST\n");
    DataSourceDialog dialog(settings_, user_.Hooks());
    dialog.show();
    // Three Adds: two files, then an empty answer, which cancels.
    user_.files = {{QPath("data/a.ds")}, {QPath("data/b.dt1")}, {}};
    // Only two filters are queued, so the third request leaves the selected filter as the dialog
    // passed it.
    user_.filters = {"Argos DS Files (*.ds)", "Kelvane LUT Files (*.dt*)"};
    for (int i = 0; i < 3; ++i) Click(dialog, "BtnAdd");
    ASSERT_EQ(user_.fileRequests.size(), 3u);
    // Each request starts with the filter chosen in the request before it.
    EXPECT_EQ(user_.fileRequests[0].selectedFilter, "");  // the dialog's first, "Text Files (*.txt)"
    EXPECT_EQ(user_.fileRequests[1].selectedFilter, "Argos DS Files (*.ds)");
    EXPECT_EQ(user_.fileRequests[2].selectedFilter, "Kelvane LUT Files (*.dt*)");
    // The list of filters stays as it is.
    for (const auto& request : user_.fileRequests) EXPECT_EQ(request.filter, user_.fileRequests[0].filter);
}

TEST_F(DialogKeyboard, AFolderSourceThatDoesNotExistTurnsRed) {
    const QString missing = QPath("not-yet");
    WriteSettings("[DataSource]\nDevice=FILELIST\n");
    DataSourceDialog dialog(settings_, user_.Hooks());
    dialog.show();
    Click(dialog, "RadioFolder");
    // Type replaces the field's text key by key, as a user would.
    Type(dialog, "EditFolder", missing);
    Click(dialog, "BtnOk");
    EXPECT_TRUE(IsRed(dialog, "EditFolder"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Tag(), 0);
    // The refused OK wrote nothing, so FILELIST is still saved.
    EXPECT_EQ(settings_.ReadString("DataSource", "Device", ""), "FILELIST");

    // Once the folder exists, the same path is accepted with no retyping.
    std::filesystem::create_directories(missing.toStdString());
    Click(dialog, "BtnOk");
    EXPECT_EQ(dialog.Tag(), 1);
    EXPECT_EQ(settings_.ReadString("DataSource", "Device", ""), "FOLDER");
    // The typed path is saved as it stands, with no trailing separator.
    EXPECT_EQ(settings_.ReadString("DataSource", "Folder", ""), missing.toStdString());
}

// Runs a check on the Add/Edit PTT dialog as PTT Properties opens it for Add.
class AddEditPttStart : public DialogsTest {
protected:
    // Opens Add/Edit PTT from PTT Properties and hands it to `look`.
    void OpenAddEditPtt(const std::function<void(PttEntryDialog&)>& look) {
        // The registry and properties dialog are local and stay alive until the Add click returns.
        PttRegistry registry(settings_);
        gui::PttPropertiesDialog properties(settings_, user_.Hooks());
        properties.SetRegistry(&registry);
        properties.show();
        bool seen = false;
        user_.onShow = [&](QDialog& shown) {
            seen = true;
            // The cast to a reference throws if the modal dialog is not a PttEntryDialog.
            look(dynamic_cast<PttEntryDialog&>(shown));
            // Rejecting after look ends the showing, so the Add click returns.
            shown.reject();
        };
        Click(properties, "BtnAdd");
        EXPECT_TRUE(seen);
    }
};

TEST_F(AddEditPttStart, TheTreeStartsAtTheFolderOfTheLastParameterFile) {
    // The tree starts at ppf/2024, the folder of PTT40001, the later file entry in the settings.
    // It lists c.ppf there although no entry names it.
    const std::string first = WritePpf("ppf/2023/a.ppf", "40000");
    const std::string last = WritePpf("ppf/2024/b.ppf", "40001");
    WritePpf("ppf/2024/c.ppf", "40002");
    // PTT500 is a USER entry with no parameter file, so it adds no folder; the next test shows
    // that such entries alone fall back to home.
    WriteSettings("[PTTProperties]\nPTT40000=" + first + ",Yes\nPTT40001=" + last +
                  ",Yes\nPTT500=USER,Yes,500,0000000,30,minutes,0,0\n");
    OpenAddEditPtt([&](PttEntryDialog& dialog) {
        EXPECT_EQ(dialog.SelectedFolder(), QPath("ppf/2024"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "EditFolderPath")->text(), QPath("ppf/2024"));
        EXPECT_EQ(Column(*Child<QTreeWidget>(dialog, "ListViewPPF"), 0), (std::vector<std::string>{"b.ppf", "c.ppf"}));
    });
}

TEST_F(AddEditPttStart, WithoutParameterFilesTheTreeStartsAtHome) {
    WriteSettings("[PTTProperties]\nPTT500=USER,Yes,500,0000000,30,minutes,0,0\n");
    OpenAddEditPtt([&](PttEntryDialog& dialog) { EXPECT_EQ(dialog.SelectedFolder(), QDir::homePath()); });
}

TEST_F(AddEditPttStart, ATypedPathOpensItsFolderAndEnterDoesNotCloseTheDialog) {
    WritePpf("typed/here/x.ppf", "40005");
    PttEntryDialog dialog(settings_, nullptr, user_.Hooks());
    Activate(dialog);
    Type(dialog, "EditFolderPath", QPath("typed/here"));
    // Return in the path field opens the typed folder; it neither accepts nor closes the dialog.
    QTest::keyClick(Child<QLineEdit>(dialog, "EditFolderPath"), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Accepted());
    EXPECT_EQ(dialog.SelectedFolder(), QPath("typed/here"));
    EXPECT_EQ(Column(*Child<QTreeWidget>(dialog, "ListViewPPF"), 0), std::vector<std::string>{"x.ppf"});

    // A folder that is not there: the field turns red and the tree stays.
    Type(dialog, "EditFolderPath", QPath("typed/nowhere"));
    // Key_Enter is handled as Return; the missing folder only marks the field red.
    QTest::keyClick(Child<QLineEdit>(dialog, "EditFolderPath"), Qt::Key_Enter);
    EXPECT_TRUE(IsRed(dialog, "EditFolderPath"));
    EXPECT_EQ(dialog.SelectedFolder(), QPath("typed/here"));
    EXPECT_TRUE(dialog.isVisible());
    // Typing into the field clears its red mark.
    QTest::keyClicks(Child<QLineEdit>(dialog, "EditFolderPath"), "x");
    EXPECT_FALSE(IsRed(dialog, "EditFolderPath"));
}

}  // namespace
}  // namespace tessel::test
