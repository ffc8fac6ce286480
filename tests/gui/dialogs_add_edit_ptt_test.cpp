/*
 * Tests PttEntryDialog, which adds a PTT either from parameter files picked out of a folder (file
 * mode) or from fields typed in by hand (manual mode). The DialogsTest fixture supplies the
 * settings store, the scratch paths and the Click, Type, Child and IsRed helpers. Radio buttons
 * switch the mode and the encryption type, and these enable or disable the matching widgets. OK
 * checks the manual fields, marks each bad one red and keeps the dialog open, while file mode
 * accepts without checks. The folder list's sort column and direction are written to settings and
 * restored by the next dialog.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QTreeWidget>
#include <cstring>

#include "dialogs_fixture.h"
#include "gui/dialogs/ptt_entry_dialog.h"

namespace tessel::test {
namespace {

using gui::PttEntryDialog;

using AddEditPttDialog = DialogsTest;

TEST_F(AddEditPttDialog, OpensInFileModeWithoutEncryption) {
    PttEntryDialog dialog(settings_);
    EXPECT_EQ(dialog.windowTitle(), "Add/Edit PTT");
    EXPECT_TRUE(Child<QRadioButton>(dialog, "RadioBtnPPF")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "RadioBtnNone")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "RadioBtnHours")->isChecked());
    EXPECT_EQ(dialog.SeedText(), "0");
    EXPECT_TRUE(Child<QTreeView>(dialog, "PTShellTree1")->isEnabled());
    EXPECT_TRUE(Child<QTreeWidget>(dialog, "ListViewPPF")->isEnabled());
    // Disabled edits take the palette's button colour as their base, which IsRed is later compared
    // against.
    for (const char* name : {"EditPttId", "EditHex", "EditFixInterval", "EditSeed"}) {
        EXPECT_FALSE(Child<QWidget>(dialog, name)->isEnabled()) << name;
        EXPECT_EQ(BaseColour(dialog, name), QApplication::palette().color(QPalette::Button)) << name;
    }
    // Limits: up to 6 ID digits, 7 hex digits, 3 interval digits and 5 seed digits.
    EXPECT_EQ(Child<QLineEdit>(dialog, "EditPttId")->maxLength(), 6);
    EXPECT_EQ(Child<QLineEdit>(dialog, "EditHex")->maxLength(), 7);
    EXPECT_EQ(Child<QLineEdit>(dialog, "EditFixInterval")->maxLength(), 3);
    EXPECT_EQ(Child<QLineEdit>(dialog, "EditSeed")->maxLength(), 5);
    EXPECT_EQ(Child<QLineEdit>(dialog, "EditHex")->toolTip(),
              "Required only if processing transmissions via KORU B\nor KORU-400 from PTTs with ID higher than 32767");

    // Manual mode: the seed stays off while "None" is selected.
    dialog.show();
    // Manual mode disables the folder tree and the file list and enables the fields, but the seed
    // stays off while no encryption is chosen.
    Click(dialog, "RadioBtnManual");
    EXPECT_FALSE(Child<QTreeView>(dialog, "PTShellTree1")->isEnabled());
    EXPECT_FALSE(Child<QTreeWidget>(dialog, "ListViewPPF")->isEnabled());
    EXPECT_TRUE(Child<QLineEdit>(dialog, "EditPttId")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(dialog, "EditSeed")->isEnabled());
    Click(dialog, "RadioBtnType1");
    EXPECT_TRUE(Child<QLineEdit>(dialog, "EditSeed")->isEnabled());
    EXPECT_TRUE(Child<QLabel>(dialog, "LabelSeedRange")->isEnabled());
    Type(dialog, "EditSeed", "77");
    // Going back to "None" clears the typed 77 back to "0" and disables the seed again.
    Click(dialog, "RadioBtnNone");
    EXPECT_EQ(dialog.SeedText(), "0");
    EXPECT_FALSE(Child<QLineEdit>(dialog, "EditSeed")->isEnabled());
}

// Rules these cases show: the ID is digits with an optional single sign. Hex is checked only for
// IDs of 32768 and up, where it must be empty or exactly seven hex digits of either case. The
// interval runs 1 to 255 and the seed 1 to 65535 when encrypted. Spaces, exponents and 0x prefixes
// are refused, and every failing field is marked at once.
TEST_F(AddEditPttDialog, ManualEntriesAreCheckedFieldByField) {
    const struct {
        const char* id;
        const char* hex;
        const char* interval;
        const char* encryption;
        const char* seed;
        std::vector<const char*> red;  // empty: accepted
    } cases[] = {
        {"12345", "", "30", "RadioBtnNone", "", {}},
        {"12345", "zz", "30", "RadioBtnNone", "", {}},  // hex only checked from 32768 on
        {"40000", "12AB3", "30", "RadioBtnNone", "", {"EditHex"}},
        {"40000", "0012AB3", "30", "RadioBtnNone", "", {}},
        {"40000", "0012ab3", "30", "RadioBtnNone", "", {}},
        {"40000", "0012AG3", "30", "RadioBtnNone", "", {"EditHex"}},
        {"40000", "", "30", "RadioBtnNone", "", {}},
        {"32767", "1", "30", "RadioBtnNone", "", {}},
        {"32768", "1", "30", "RadioBtnNone", "", {"EditHex"}},
        {"999999", "", "1", "RadioBtnNone", "", {}},
        {"", "", "30", "RadioBtnNone", "", {"EditPttId"}},
        {"12a", "", "30", "RadioBtnNone", "", {"EditPttId"}},
        {"-1", "", "30", "RadioBtnNone", "", {"EditPttId"}},
        {"500", "", "0", "RadioBtnNone", "", {"EditFixInterval"}},
        {"500", "", "256", "RadioBtnNone", "", {"EditFixInterval"}},
        {"500", "", "255", "RadioBtnNone", "", {}},
        {"500", "", "", "RadioBtnNone", "", {"EditFixInterval"}},
        {"500", "", "30", "RadioBtnType1", "0", {"EditSeed"}},
        {"500", "", "30", "RadioBtnType1", "65535", {}},
        {"500", "", "30", "RadioBtnType2", "65536", {"EditSeed"}},
        {"500", "", "30", "RadioBtnType2", "1", {}},
        {"x", "", "0", "RadioBtnType2", "", {"EditPttId", "EditFixInterval", "EditSeed"}},
        {"+12345", "", "+30", "RadioBtnType1", "+9", {}},
        {"-0", "", "030", "RadioBtnType1", "00009", {}},
        {"000000", "", "001", "RadioBtnNone", "", {}},
        {"+", "", "-", "RadioBtnType1", "+", {"EditPttId", "EditFixInterval", "EditSeed"}},
        {"-", "", "+-1", "RadioBtnType1", "-1", {"EditPttId", "EditFixInterval", "EditSeed"}},
        {"+-5", "", "1 ", "RadioBtnType1", " 1", {"EditPttId", "EditFixInterval", "EditSeed"}},
        {" 500", "", "1e2", "RadioBtnType1", "0x1F", {"EditPttId", "EditFixInterval", "EditSeed"}},
        {"500 ", "", "30", "RadioBtnNone", "", {"EditPttId"}},
        {"+32768", "0012ab", "30", "RadioBtnNone", "", {"EditHex"}},
        {"032768", "+012AB3", "30", "RadioBtnNone", "", {"EditHex"}},
        {"40000", " 012AB3", "30", "RadioBtnNone", "", {"EditHex"}},
        {"40000", "0x12AB3", "30", "RadioBtnNone", "", {"EditHex"}},
        {"40000", "FFFFFFF", "30", "RadioBtnNone", "", {}},
    };
    // Each case uses a new dialog, so red marks and typed text do not carry over.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.hex + " " + c.interval + " " + c.encryption + " " + c.seed);
        PttEntryDialog dialog(settings_);
        dialog.show();
        Click(dialog, "RadioBtnManual");
        Type(dialog, "EditPttId", c.id);
        Type(dialog, "EditHex", c.hex);
        Type(dialog, "EditFixInterval", c.interval);
        Click(dialog, c.encryption);
        if (*c.seed) Type(dialog, "EditSeed", c.seed);
        Click(dialog, "BtnOK");
        // A rejected entry leaves the dialog open with its marks, and an accepted one closes it.
        EXPECT_EQ(dialog.Accepted(), c.red.empty());
        EXPECT_EQ(dialog.isVisible(), !c.red.empty());
        for (const char* field : {"EditPttId", "EditHex", "EditFixInterval", "EditSeed"}) {
            const bool red = std::find_if(c.red.begin(), c.red.end(),
                                          [&](const char* r) { return std::string(r) == field; }) != c.red.end();
            EXPECT_EQ(IsRed(dialog, field), red) << field;
        }
        // Typing into a marked field takes the mark away.
        if (!c.red.empty()) {
            // Retyping only the first marked field is enough to show that editing clears that
            // field's own mark.
            auto* marked = Child<QLineEdit>(dialog, c.red.front());
            marked->selectAll();
            QTest::keyClicks(marked, "1");
            EXPECT_FALSE(IsRed(dialog, c.red.front()));
        }
    }
}

// setText puts the line break into the text the way a paste would. One trailing LF after a valid
// number is accepted. Two LFs, a leading or inner LF, an LF alone, a CR, or a space before the LF
// are refused.
TEST_F(AddEditPttDialog, APastedLineBreakAfterANumberIsPassedOver) {
    const struct {
        const char* id;
        const char* interval;
        bool accepted;
    } cases[] = {
        {"500\n", "30\n", true}, {"-0\n", "+1\n", true}, {"500\n\n", "30", false}, {"5\n00", "30", false},
        {"\n500", "30", false},  {"500", "\n", false},   {"500", "30\r", false},   {"500", "30 \n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + "|" + c.interval);
        PttEntryDialog dialog(settings_);
        dialog.show();
        Click(dialog, "RadioBtnManual");
        Child<QLineEdit>(dialog, "EditPttId")->setText(QString::fromLatin1(c.id));
        Child<QLineEdit>(dialog, "EditFixInterval")->setText(QString::fromLatin1(c.interval));
        Click(dialog, "BtnOK");
        EXPECT_EQ(dialog.Accepted(), c.accepted);
    }
}

// Prefill shows the hex zero-padded to seven digits, maps an unknown type such as 7 to Type 2, and
// maps unit 0 to hours. It locks the dialog in manual mode by disabling the file-mode button, and
// enables the seed only for a nonzero type.
TEST_F(AddEditPttDialog, PrefillShowsAManualEntry) {
    const struct {
        std::uint32_t hexId;
        std::uint16_t seed, type;
        std::uint8_t unit, interval;
        const char *hex, *seedText, *typeRadio, *unitRadio;
    } cases[] = {
        {0x12AB3, 0, 0, 0, 10, "0012AB3", "0", "RadioBtnNone", "RadioBtnHours"},  // seconds show as hours
        {0xFFFFFFF, 4660, 1, 1, 30, "FFFFFFF", "4660", "RadioBtnType1", "RadioBtnMinutes"},
        {0, 65535, 2, 3, 255, "0000000", "65535", "RadioBtnType2", "RadioBtnDays"},
        {5, 9, 7, 2, 1, "0000005", "9", "RadioBtnType2", "RadioBtnHours"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        PttEntryDialog dialog(settings_);
        dialog.Prefill(40000, c.hexId, c.seed, c.type, c.unit, c.interval);
        EXPECT_EQ(dialog.PttIdText(), "40000");
        EXPECT_EQ(dialog.HexText(), c.hex);
        EXPECT_EQ(dialog.FixIntervalText(), QString::number(c.interval));
        EXPECT_EQ(dialog.SeedText(), c.seedText);
        EXPECT_TRUE(Child<QRadioButton>(dialog, c.typeRadio)->isChecked());
        EXPECT_TRUE(Child<QRadioButton>(dialog, c.unitRadio)->isChecked());
        EXPECT_TRUE(dialog.ManualMode());
        EXPECT_FALSE(Child<QRadioButton>(dialog, "RadioBtnPPF")->isEnabled());
        EXPECT_EQ(Child<QLineEdit>(dialog, "EditSeed")->isEnabled(), c.type != 0);
    }
}

// Files are listed by name regardless of case (A, b, c.PPF). notes.txt, the file with the broken
// signature and the empty file are not listed.
TEST_F(AddEditPttDialog, AFolderListsItsParameterFilesSorted) {
    WritePpf("ppf/b.ppf", "9", "abc");
    // A CTN that fills its 10 bytes runs on into the ID text; the column shows the 10.
    msgenc::PpfContents full;
    full.pttId = "40000";
    auto fullImage = msgenc::BuildPpfImage(full);
    // Filling all ten CTN bytes leaves no terminator, yet the column still shows just the ten
    // characters.
    std::memcpy(fullImage.data() + ppf::kCtnOffset, "CTN-012345", 10);
    WriteFile(Path("ppf/A.ppf"), std::string(fullImage.begin(), fullImage.end()));
    WritePpf("ppf/c.PPF", "123", "Zed");
    WritePpf("ppf/notes.txt", "77");
    // Not listed: a signature followed by a space, and a file that is not one at all.
    auto image = msgenc::BuildPpfImage({});
    image[std::strlen(ppf::kSignature)] = ' ';
    WriteFile(Path("ppf/bad.ppf"), std::string(image.begin(), image.end()));
    WriteFile(Path("ppf/empty.ppf"), "");

    {
        PttEntryDialog dialog(settings_);
        dialog.show();
        dialog.SelectFolder(QPath("ppf"));
        EXPECT_EQ(dialog.SelectedFolder(), QPath("ppf"));
        auto& list = *Child<QTreeWidget>(dialog, "ListViewPPF");
        EXPECT_EQ(list.headerItem()->text(0), "Filename");
        EXPECT_EQ(list.headerItem()->text(1), "PTT ID");
        EXPECT_EQ(list.headerItem()->text(2), "PTT CTN");
        EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"A.ppf", "b.ppf", "c.PPF"}));
        EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"40000", "9", "123"}));
        EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"CTN-012345", "abc", "Zed"}));

        // The first click on the ID column sorts ascending by value (9, 123, 40000), and a second
        // click on the same column reverses it.
        ClickHeader(list, 1);
        EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"9", "123", "40000"}));
        ClickHeader(list, 1);
        EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"40000", "123", "9"}));
        ClickHeader(list, 2);  // keeps the direction
        EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"Zed", "CTN-012345", "abc"}));
        // Switching back to column 1 keeps the descending direction, giving 40000, 123, 9. That
        // state is saved as column 1 with direction 0 and restored by the next dialog.
        ClickHeader(list, 1);

        // The selection, top to bottom, as the PTT properties dialog reads it.
        list.topLevelItem(0)->setSelected(true);
        list.topLevelItem(2)->setSelected(true);
        const auto rows = dialog.SelectedFiles();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].fileName, "A.ppf");
        EXPECT_EQ(rows[1].pttId, "9");
        Click(dialog, "BtnOK");  // file mode: no checks
        EXPECT_TRUE(dialog.Accepted());
    }
    // The sort is kept for the next time.
    EXPECT_EQ(settings_.ReadInt("Misc", "UPTTPropSortCol", -1), 1);
    EXPECT_EQ(settings_.ReadInt("Misc", "UPTTPropSortDir", -1), 0);
    PttEntryDialog again(settings_);
    again.SelectFolder(QPath("ppf"));
    EXPECT_EQ(Column(*Child<QTreeWidget>(again, "ListViewPPF"), 1), (std::vector<std::string>{"40000", "123", "9"}));
}

// Each ID sorts by the number in its leading digits. "-5x" gives -5, "abc" gives 0, "+3" gives 3
// and " 12" gives 12 after the space, so a first ascending click puts 2147483648 and then
// 4294967297 last.
TEST_F(AddEditPttDialog, ParameterFileIdsSortByTheirLeadingDigitsInALong) {
    // a and b tie when held at 32 bits; a long keeps them apart.
    const char* const files[][2] = {
        {"ppf/a.ppf", "4294967297"}, {"ppf/b.ppf", "2147483648"}, {"ppf/c.ppf", " 12"},
        {"ppf/d.ppf", "-5x"},        {"ppf/e.ppf", "abc"},        {"ppf/f.ppf", "+3"},
    };
    for (const auto& f : files) WritePpf(f[0], f[1]);
    PttEntryDialog dialog(settings_);
    dialog.show();
    dialog.SelectFolder(QPath("ppf"));
    auto& list = *Child<QTreeWidget>(dialog, "ListViewPPF");
    ClickHeader(list, 1);
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"-5x", "abc", "+3", " 12", "2147483648", "4294967297"}));
}

}  // namespace
}  // namespace tessel::test
