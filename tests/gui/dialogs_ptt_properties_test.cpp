/*
 * Drives the PTT Properties dialog with mouse and key events. It checks the dialog's working list,
 * its tree, and the questions and warnings it raises through the fixture's user hooks. It also
 * checks what OK or Cancel leaves in the settings file and the registry. Each test starts from
 * three entries written by SetUp, two manual and one from a PPF file, with the dialog built over a
 * registry of them and shown. Nested Add/Edit PTT dialogs are answered from user_.onShow, and
 * yes/no questions take their answers in order from user_.yesNo.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "core/registry/ptt_registry.h"
#include "dialogs_fixture.h"
#include "gui/dialogs/ptt_entry_dialog.h"
#include "gui/dialogs/ptt_properties_dialog.h"
#include "gui/main_window.h"

namespace tessel::test {
namespace {

using gui::PttEntryDialog;
using gui::PttListEntry;
using gui::PttPropertiesDialog;

// Lists the pttId of each working-list entry in list order, which is the order OK writes back, so
// tests can check what moved where.
std::vector<std::int32_t> Ids(const PttPropertiesDialog& dialog) {
    std::vector<std::int32_t> ids;
    for (const PttListEntry& entry : dialog.WorkingList()) ids.push_back(entry.pttId);
    return ids;
}

QTreeWidget& List(const PttPropertiesDialog& dialog) {
    return *Child<QTreeWidget>(dialog, "ListView1");
}

// Finds the one row whose column 1, the PTT ID, matches the text exactly; a missing or duplicate
// ID fails the expectation, and with no match value(0) gives a null pointer.
QTreeWidgetItem* Row(const PttPropertiesDialog& dialog, const char* pttId) {
    const auto found = List(dialog).findItems(QString::fromLatin1(pttId), Qt::MatchExactly, 1);
    EXPECT_EQ(found.size(), 1) << pttId;
    return found.value(0);
}

// A click on a row's "PTT Properties" cell; with Ctrl it adds to the selection.
void ClickRow(const PttPropertiesDialog& dialog, const char* pttId, Qt::KeyboardModifiers modifiers = {}) {
    QTreeWidget& list = List(dialog);
    const QRect cell = list.visualItemRect(Row(dialog, pttId));
    // visualItemRect covers the whole row, so a point 20 pixels in from its right edge lands in
    // the last column, away from the check box in column 0, and selects the row without toggling
    // its tick.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, QPoint(cell.right() - 20, cell.center().y()));
}

// A click on a row's check box.
void ClickCheckBox(const PttPropertiesDialog& dialog, const char* pttId) {
    QTreeWidget& list = List(dialog);
    // Clicks the centre of column 0's cell, the column with no header text; the tests below show
    // such a click flips the row's tick.
    const QRect cell = list.visualRect(list.indexFromItem(Row(dialog, pttId), 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
}

// Types a manual PTT into the Add/Edit PTT dialog and confirms it.
void EnterManual(QDialog& shown, const QString& pttId, const char* interval = "30") {
    auto& dialog = dynamic_cast<PttEntryDialog&>(shown);
    // Clicks the radio button only when the dialog is not already in manual mode, so an edit of a
    // manual row goes straight to the fields.
    if (!dialog.ManualMode()) Click(dialog, "RadioBtnManual");
    Type(dialog, "EditPttId", pttId);
    Type(dialog, "EditFixInterval", interval);
    Click(dialog, "BtnOK");
    // An ASSERT in a void helper ends only this helper on failure; the calling test goes on.
    ASSERT_TRUE(dialog.Accepted());
}

class PttPropertiesDialogTest : public DialogsTest {
protected:
    void SetUp() override {
        // a.ppf holds PTT ID 40000, the same ID as the PTT40000 entry, so later files with 40000
        // clash with it.
        a_ = WritePpf("ppf/a.ppf", "40000");
        // Values are comma separated; for manual entries the tests read them as source USER,
        // process Yes/No, ID, hex ID, interval, unit, encryption type and seed, while the file
        // entry has its path, the process flag and a scheduler start time.
        WriteSettings(
            "[Misc]\nSplash=Off\n[PTTProperties]\nPTT500=USER,Yes,500,0000000,30,minutes,0,0\n"
            "PTT600=USER,No,600,0001F40,2,hours,1,4660\nPTT40000=" +
            a_ + ",Yes,1700000000\n");
        registry_ = std::make_unique<PttRegistry>(settings_);
        dialog_ = std::make_unique<PttPropertiesDialog>(settings_, user_.Hooks());
        // The registry is set before show, and the tests find all three entries listed once SetUp
        // returns.
        dialog_->SetRegistry(registry_.get());
        dialog_->show();
    }

    // Shows the file part of the Add/Edit PTT dialog on a folder, selects every file and confirms.
    void AddAllFilesOf(const std::string& folder) {
        // onShow runs when the dialog opens the Add/Edit PTT dialog through the hooks; Ctrl+A in
        // the file list selects every file of the folder before OK.
        user_.onShow = [this, folder](QDialog& shown) {
            auto& dialog = dynamic_cast<PttEntryDialog&>(shown);
            dialog.SelectFolder(QPath(folder));
            auto* files = Child<QTreeWidget>(dialog, "ListViewPPF");
            QTest::keyClick(files, Qt::Key_A, Qt::ControlModifier);
            Click(dialog, "BtnOK");
        };
        Click(*dialog_, "BtnAdd");
    }

    std::string a_;
    std::unique_ptr<PttRegistry> registry_;
    std::unique_ptr<PttPropertiesDialog> dialog_;
};

TEST_F(PttPropertiesDialogTest, ShowsTheRegistry) {
    EXPECT_EQ(dialog_->windowTitle(), "PTT Properties");
    QTreeWidget& list = List(*dialog_);
    EXPECT_EQ(list.headerItem()->text(0), "");
    EXPECT_EQ(list.headerItem()->text(1), "PTT ID");
    EXPECT_EQ(list.headerItem()->text(2), "PTT Properties");
    // Rows come in the settings order 500, 600, 40000; file entries show their path where manual
    // ones show Manually Specified.
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"500", "600", "40000"}));
    EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"Manually Specified", "Manually Specified", a_}));
    EXPECT_EQ(Row(*dialog_, "600")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Row(*dialog_, "500")->checkState(0), Qt::Checked);
    const PttListEntry& file = dialog_->WorkingList().at(2);
    EXPECT_EQ(file.source, a_);
    EXPECT_EQ(file.schedulerStartTime, 1700000000);
    const PttListEntry& manual = dialog_->WorkingList().at(1);
    // Entry 1 is PTT600: its hex field 0001F40 reads as 0x1F40 and its unit hours maps to 2.
    EXPECT_EQ(manual.hexId, 0x1F40u);
    EXPECT_EQ(manual.encryptionType, 1);
    EXPECT_EQ(manual.seed, 4660);
    EXPECT_EQ(manual.fixIntervalUnit, 2);
    EXPECT_FALSE(Child<QPushButton>(*dialog_, "BtnEdit")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(*dialog_, "BtnDelete")->isEnabled());

    // Edit only for one manual row; Delete for any selection.
    const struct {
        std::vector<const char*> rows;
        bool edit;
    } selections[] = {{{"500"}, true}, {{"40000"}, false}, {{"500", "600"}, false}};
    // Each case first clicks its first row plainly to replace the previous selection, then
    // Ctrl-clicks the rest, so the selection count equals the case's row count.
    for (const auto& s : selections) {
        ClickRow(*dialog_, s.rows[0]);
        for (std::size_t i = 1; i < s.rows.size(); ++i) ClickRow(*dialog_, s.rows[i], Qt::ControlModifier);
        EXPECT_EQ(static_cast<std::size_t>(list.selectedItems().size()), s.rows.size());
        EXPECT_EQ(Child<QPushButton>(*dialog_, "BtnEdit")->isEnabled(), s.edit) << s.rows[0];
        EXPECT_TRUE(Child<QPushButton>(*dialog_, "BtnDelete")->isEnabled()) << s.rows[0];
    }
}

TEST_F(PttPropertiesDialogTest, FilesWithAListedPathOrPttIdAreRefused) {
    WritePpf("more/b.ppf", "40000");
    const std::string c = WritePpf("more/c.ppf", "41000");
    // b.ppf repeats ID 40000 of a.ppf and is skipped with a warning naming the file that already
    // holds the ID; c.ppf with 41000 is appended.
    AddAllFilesOf("more");
    EXPECT_EQ(user_.warnings, std::vector<QString>{QString::fromStdString(
                                  "File b.ppf ignored.\nIt contains a PTT ID already represented by file\n" + a_)});
    EXPECT_EQ(Ids(*dialog_), (std::vector<std::int32_t>{500, 600, 40000, 41000}));
    const PttListEntry& added = dialog_->WorkingList().back();
    EXPECT_EQ(added.source, c);
    EXPECT_TRUE(added.process);
    // A newly added file entry is ticked for processing and has no scheduler start time, held as
    // -1.
    EXPECT_EQ(added.schedulerStartTime, -1);

    user_.warnings.clear();
    // a.ppf gets the already-listed message, not the one about its ID, so a file whose path is
    // listed is refused as listed.
    AddAllFilesOf("ppf");
    EXPECT_EQ(user_.warnings, std::vector<QString>{"File a.ppf is already listed."});

    // A path with a comma could not be read back from the settings file.
    user_.warnings.clear();
    // Settings values are split on commas, so a path under x,y could not be read back; the file is
    // refused, and neither the list nor the tree changes.
    WritePpf("x,y/d.ppf", "42000");
    AddAllFilesOf("x,y");
    EXPECT_EQ(user_.warnings, std::vector<QString>{"File d.ppf cannot be used: its path contains a comma."});
    EXPECT_EQ(Ids(*dialog_), (std::vector<std::int32_t>{500, 600, 40000, 41000}));
    EXPECT_EQ(Column(List(*dialog_), 1), (std::vector<std::string>{"500", "600", "40000", "41000"}));
}

TEST_F(PttPropertiesDialogTest, AFileIdTextIsReadAsStrtolThenKept32Bits) {
    // Expected values follow strtol, then keep the low 32 bits. " 12x" skips the space and stops
    // at x, giving 12, and "abc" gives 0. 2147483648 is 2^31 and wraps to INT32_MIN, and
    // 4294967297 is 2^32+1 and wraps to 1. 99999999999 minus 23 times 2^32 leaves 1215752191, and
    // -2147483649 wraps to INT32_MAX.
    const struct {
        const char* idText;
        std::int32_t pttId;
    } cases[] = {
        {"+7", 7},
        {" 12x", 12},
        {"-5", -5},
        {"abc", 0},
        {"2147483648", INT32_MIN},
        {"4294967297", 1},
        {"99999999999", 1215752191},
        {"-2147483649", INT32_MAX},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idText);
        // Each case gets its own folder, so AddAllFilesOf adds only this case's file and no
        // earlier one clashes with it.
        const std::string folder = "odd" + std::to_string(n++);
        WritePpf(folder + "/x.ppf", c.idText);
        AddAllFilesOf(folder);
        // None of these texts raises a warning; the ID is taken as read.
        EXPECT_TRUE(user_.warnings.empty());
        EXPECT_EQ(dialog_->WorkingList().back().pttId, c.pttId);
    }
}

TEST_F(PttPropertiesDialogTest, AddingAListedManualIdAsksBeforeOverwriting) {
    user_.onShow = [](QDialog& shown) { EnterManual(shown, "500", "45"); };
    // The first question is answered No, so the list and the old entry's interval 30 stay as they
    // were.
    user_.yesNo = {false};
    Click(*dialog_, "BtnAdd");
    ASSERT_EQ(user_.questions.size(), 1u);
    EXPECT_EQ(user_.questions[0].text, "PTT ID 500 Is already listed.\nDo you wish to overwrite?");
    EXPECT_EQ(user_.questions[0].icon, QMessageBox::Question);
    EXPECT_EQ(Ids(*dialog_), (std::vector<std::int32_t>{500, 600, 40000}));
    EXPECT_EQ(dialog_->WorkingList()[0].fixInterval, 30);

    // Yes: the new entry replaces the old one at the end of the list.
    user_.yesNo = {true};
    Click(*dialog_, "BtnAdd");
    // Overwriting removes the old 500 and appends the new one, so 500 moves from first to last.
    EXPECT_EQ(Ids(*dialog_), (std::vector<std::int32_t>{600, 40000, 500}));
    EXPECT_EQ(dialog_->WorkingList()[2].fixInterval, 45);
    EXPECT_EQ(dialog_->WorkingList()[2].fixIntervalUnit, 2);  // "Hours" by default

    // A new ID: appended, hex read over the whole field.
    user_.onShow = [](QDialog& shown) {
        Click(shown, "RadioBtnManual");
        Type(shown, "EditHex", "12ab3");  // not checked below 32768; read all the same
        Click(shown, "RadioBtnType2");
        Type(shown, "EditSeed", "65535");
        Click(shown, "RadioBtnDays");
        EnterManual(shown, "700", "7");
    };
    Click(*dialog_, "BtnAdd");
    const PttListEntry& added = dialog_->WorkingList().back();
    EXPECT_EQ(added.source, "USER");
    EXPECT_EQ(added.pttId, 700);
    EXPECT_EQ(added.hexId, 0x12AB3u);
    EXPECT_EQ(added.encryptionType, 2);
    EXPECT_EQ(added.seed, 65535);
    EXPECT_EQ(added.fixInterval, 7);
    // Days is unit 3, after minutes 1 and hours 2 seen above.
    EXPECT_EQ(added.fixIntervalUnit, 3);
    // No question is added for 700, since that ID was not listed.
    EXPECT_EQ(user_.questions.size(), 2u);
}

TEST_F(PttPropertiesDialogTest, EditingToAListedIdReplacesItInPlace) {
    ClickCheckBox(*dialog_, "500");  // unticked: the edit keeps it
    ClickRow(*dialog_, "500");
    bool prefilled = false;
    user_.onShow = [&](QDialog& shown) {
        auto& dialog = dynamic_cast<PttEntryDialog&>(shown);
        // Records whether the edit dialog opened in manual mode, prefilled from row 500, before
        // the hook changes anything.
        prefilled = dialog.PttIdText() == "500" && dialog.FixIntervalText() == "30" && dialog.ManualMode();
        Click(dialog, "RadioBtnMinutes");
        EnterManual(shown, "600", "20");
    };
    user_.yesNo = {false};
    // Renaming 500 to 600, which is listed, asks the same question as Add; No leaves both rows and
    // the interval 30 untouched.
    Click(*dialog_, "BtnEdit");
    EXPECT_TRUE(prefilled);
    EXPECT_EQ(user_.questions.at(0).text, "PTT ID 600 Is already listed.\nDo you wish to overwrite?");
    EXPECT_EQ(Ids(*dialog_), (std::vector<std::int32_t>{500, 600, 40000}));
    EXPECT_EQ(dialog_->WorkingList()[0].fixInterval, 30);

    user_.yesNo = {true};
    // The row is selected again before the second Edit.
    ClickRow(*dialog_, "500");
    Click(*dialog_, "BtnEdit");
    // Yes drops the old 600, and the edited entry stays in the place of 500 at index 0, unlike
    // Add, which appends.
    EXPECT_EQ(Ids(*dialog_), (std::vector<std::int32_t>{600, 40000}));
    const PttListEntry& edited = dialog_->WorkingList()[0];
    EXPECT_EQ(edited.fixInterval, 20);
    EXPECT_EQ(edited.fixIntervalUnit, 1);
    // The edited entry keeps the unticked state of 500 but takes its interval and unit from the
    // edit dialog.
    EXPECT_FALSE(edited.process);
    EXPECT_EQ(edited.seed, 0);  // the old 600 had Type 1 and a seed: it is gone
    EXPECT_EQ(Row(*dialog_, "600")->checkState(0), Qt::Unchecked);
}

TEST_F(PttPropertiesDialogTest, CancelLeavesTheSettingsFileAsItWas) {
    // Captured before any change, so the comparison covers the tick, the add and the delete alike.
    const std::string before = SettingsText();
    ClickCheckBox(*dialog_, "500");
    user_.onShow = [](QDialog& shown) { EnterManual(shown, "800"); };
    Click(*dialog_, "BtnAdd");
    ClickRow(*dialog_, "40000");
    Click(*dialog_, "BtnDelete");
    Click(*dialog_, "BtnCancel");
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);
    // Destroying the dialog first means a write at destruction would also show in the check; the
    // registry still has its three entries.
    dialog_.reset();
    EXPECT_EQ(SettingsText(), before);
    EXPECT_EQ(registry_->Count(), 3u);
}

TEST_F(PttPropertiesDialogTest, OkRebuildsTheRegistryInWorkingListOrder) {
    ClickCheckBox(*dialog_, "500");
    EXPECT_EQ(Row(*dialog_, "500")->checkState(0), Qt::Unchecked);
    user_.onShow = [](QDialog& shown) { EnterManual(shown, "500", "12"); };
    user_.yesNo = {true};
    Click(*dialog_, "BtnAdd");  // 500 moves to the end, processed again
    // 600 was No in the settings, so this click ticks it and it is written with Yes.
    ClickCheckBox(*dialog_, "600");
    Click(*dialog_, "BtnOk");
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    dialog_.reset();
    // The section is rewritten in working-list order, 600, 40000, then 500, and the registry
    // follows the same order.
    EXPECT_EQ(SettingsText(),
              "[Misc]\nSplash=Off\n[PTTProperties]\nPTT600=USER,Yes,600,0001F40,2,hours,1,4660\n"
              "PTT40000=" +
                  a_ + ",Yes,1700000000\nPTT500=USER,Yes,500,0000000,12,hours,0,0\n");
    ASSERT_EQ(registry_->Count(), 3u);
    EXPECT_EQ(registry_->PttIdAt(0), 600);
    EXPECT_EQ(registry_->PttIdAt(2), 500);
}

TEST_F(PttPropertiesDialogTest, ProcessNoneDeleteAndSorting) {
    // Process None unticks every row, 40000 included, which the tick check further down still
    // sees.
    Click(*dialog_, "BtnProcessNone");
    ClickRow(*dialog_, "500");
    ClickRow(*dialog_, "600", Qt::ControlModifier);
    Click(*dialog_, "BtnDelete");
    EXPECT_EQ(Ids(*dialog_), std::vector<std::int32_t>{40000});
    // Both selected rows are deleted, nothing stays selected, and Delete is disabled again.
    EXPECT_FALSE(Child<QPushButton>(*dialog_, "BtnDelete")->isEnabled());
    user_.onShow = [](QDialog& shown) { EnterManual(shown, "7"); };
    Click(*dialog_, "BtnAdd");

    QTreeWidget& list = List(*dialog_);
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"7", "40000"}));
    ClickHeader(list, 2);  // by the properties text, same direction
    EXPECT_EQ(Column(list, 2), (std::vector<std::string>{a_, "Manually Specified"}));
    ClickHeader(list, 0);  // "Process" does nothing
    EXPECT_EQ(Column(list, 2), (std::vector<std::string>{a_, "Manually Specified"}));
    ClickHeader(list, 2);
    EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"Manually Specified", a_}));
    // A second click on column 2 reverses the order, and the header reports descending on that
    // column.
    EXPECT_EQ(list.header()->sortIndicatorSection(), 2);
    EXPECT_EQ(list.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(Row(*dialog_, "40000")->checkState(0), Qt::Unchecked);  // taken by Add, shown again
    Click(*dialog_, "BtnProcessAll");
    // Process All ticks every row, then 7 alone is unticked, so PTT7 is written with No and 40000
    // with Yes.
    ClickCheckBox(*dialog_, "7");
    Click(*dialog_, "BtnOk");
    dialog_.reset();
    EXPECT_EQ(settings_.ReadString("PTTProperties", "PTT40000", ""), a_ + ",Yes,1700000000");
    EXPECT_EQ(settings_.ReadString("PTTProperties", "PTT7", ""), "USER,No,7,0000000,30,hours,0,0");
    // The last sort is saved under Misc: column 2, and descending stored as 0.
    EXPECT_EQ(settings_.ReadInt("Misc", "PTTPropSortCol", -1), 2);
    EXPECT_EQ(settings_.ReadInt("Misc", "PTTPropSortDir", -1), 0);
}

TEST_F(PttPropertiesDialogTest, TheMainWindowHandsItsRegistry) {
    dialog_.reset();
    // The main window is built on the same settings after dialog_ is destroyed, and its dialog
    // lists the three entries SetUp wrote.
    gui::MainWindow form(settings_, 96);
    form.SetDialogHooks(user_.Hooks());
    form.show();
    // One hook sees both dialogs, the PTT Properties dialog first and then the Add/Edit PTT dialog
    // its Add opens, told apart by dynamic_cast.
    user_.onShow = [](QDialog& shown) {
        auto* dialog = dynamic_cast<PttPropertiesDialog*>(&shown);
        if (!dialog) return EnterManual(shown, "900");  // the Add/Edit PTT dialog it opens
        EXPECT_EQ(Ids(*dialog), (std::vector<std::int32_t>{500, 600, 40000}));
        Click(*dialog, "BtnAdd");
        Click(*dialog, "BtnOk");
    };
    Click(form, "BtnPTTProperties");
    // 900 sits at index 3 of the main window's own registry, after the three from the settings,
    // and is saved as a manual entry with the defaults 30 and hours.
    EXPECT_EQ(form.Controller().Registry().FindPtt(900), 3);
    EXPECT_EQ(settings_.ReadString("PTTProperties", "PTT900", ""), "USER,Yes,900,0000000,30,hours,0,0");
}

}  // namespace
}  // namespace tessel::test
