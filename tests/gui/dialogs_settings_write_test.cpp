// A settings write that fails in a dialog: a warning box tells the path and the reason, the dialog
// stays open with what the user chose, and the settings file is left as it was.

#include <QLineEdit>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/registry/ptt_registry.h"
#include "dialogs_fixture.h"
#include "gui/dialogs/data_source_dialog.h"
#include "gui/dialogs/processing_options_dialog.h"
#include "gui/dialogs/ptt_entry_dialog.h"
#include "gui/dialogs/ptt_properties_dialog.h"
#include "gui/dialogs/report_properties_dialog.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

using SettingsWrites = DialogsTest;

// Holds one opened dialog: the store it was built on, a registry that only the PTT Properties
// action fills, and the dialog itself. Members are destroyed in reverse order, so the dialog goes
// before the registry it was handed a raw pointer to.
struct Opened {
    SettingsStore* settings = nullptr;
    std::unique_ptr<PttRegistry> registry;
    std::unique_ptr<QDialog> dialog;
};

// Every breakage is crossed with every action, two by six, giving twelve cases. Each case runs in
// its own conf folder, so no case sees another's moved files.
TEST_F(SettingsWrites, AFailedWriteIsShownWithItsReasonAndKeepsTheDialogOpen) {
    // The content each case starts from. After the failed save it must still be found, byte for
    // byte, wherever the breakage moved the file.
    const std::string text = "[Misc]\nSplash=Off\n[PTTProperties]\nPTT500=USER,Yes,500,0000000,30,minutes,0,0\n";
    fs::create_directories(Path("data"));
    // An existing folder, typed into the folder fields so that checks on the chosen folder pass
    // and the failure comes only from the settings write.
    const QString data = QPath("data");

    // apply runs after the dialog is shown and before the action. The dialog therefore loaded a
    // good file, and only the save meets the broken path; reason is the tail expected in the
    // warning.
    struct Breakage {
        const char* legend;
        std::function<void(const fs::path& conf)> apply;  // `conf` holds Tessel.ini
        const char* reason;
    };
    const Breakage breakages[] = {
        {"the settings file turned into a folder",
         [](const fs::path& conf) {
             // The original is kept as kept.ini, and a directory then takes the settings file's
             // name, so opening that path as a file fails.
             fs::rename(conf / "Tessel.ini", conf / "kept.ini");
             fs::create_directory(conf / "Tessel.ini");
         },
         "the file cannot be read (Is a directory)"},
        {"its folder turned into a file",
         [](const fs::path& conf) {
             // The whole folder moves to conf.kept and an empty regular file takes its place. Any
             // path under conf then fails with "Not a directory", and the old settings sit at
             // conf.kept/Tessel.ini.
             fs::rename(conf, conf.string() + ".kept");
             WriteFile(conf, "");
         },
         "Not a directory"},
    };

    struct Action {
        const char* legend;
        std::function<Opened(SettingsStore&, gui::DialogHooks)> open;
        std::function<void(Opened&)> act;
        // When false, the save happens as the dialog is destroyed, so visibility and result cannot
        // be checked afterwards.
        bool staysOpen;  // false: the dialog ends and the message comes after
    };
    const Action actions[] = {
        {"Report Properties OK",
         [](SettingsStore& s, gui::DialogHooks h) {
             return Opened{&s, {}, std::make_unique<gui::ReportPropertiesDialog>(s, h)};
         },
         [&](Opened& o) {
             Type(*o.dialog, "EditFolder", data);
             Click(*o.dialog, "BtnOK");
         },
         true},
        {"Processing Options OK",
         [](SettingsStore& s, gui::DialogHooks h) {
             return Opened{&s, {}, std::make_unique<gui::ProcessingOptionsDialog>(s, h)};
         },
         [](Opened& o) { Click(*o.dialog, "BtnOK"); }, true},
        {"Data Source OK",
         [](SettingsStore& s, gui::DialogHooks h) {
             return Opened{&s, {}, std::make_unique<gui::DataSourceDialog>(s, h)};
         },
         [&](Opened& o) {
             Click(*o.dialog, "RadioFolder");
             Type(*o.dialog, "EditFolder", data);
             Click(*o.dialog, "BtnOk");
         },
         true},
        {"Data Source Add",
         [](SettingsStore& s, gui::DialogHooks h) {
             return Opened{&s, {}, std::make_unique<gui::DataSourceDialog>(s, h)};
         },
         [&](Opened& o) {
             // File-list mode. user_.files is set before Add is clicked, for the hooks to hand
             // over as the user's pick; the path lies under the existing data folder.
             Click(*o.dialog, "RadioFileList");
             user_.files = {{data + "/a.ds"}};
             Click(*o.dialog, "BtnAdd");
         },
         true},
        {"PTT Properties OK",
         [](SettingsStore& s, gui::DialogHooks h) {
             Opened o{&s, std::make_unique<PttRegistry>(s), std::make_unique<gui::PttPropertiesDialog>(s, h)};
             // The registry reads the same store. The dialog only gets a pointer to it; Opened
             // owns it.
             static_cast<gui::PttPropertiesDialog&>(*o.dialog).SetRegistry(o.registry.get());
             return o;
         },
         [](Opened& o) {
             // Choosing Process None and then OK would change the processing flags, but the save
             // fails.
             Click(*o.dialog, "BtnProcessNone");
             Click(*o.dialog, "BtnOk");
             // The registry holds what the settings hold, not the unsaved choice.
             ASSERT_EQ(o.registry->Count(), o.settings->KeyNames("PTTProperties").size());
             if (o.registry->Count() > 0) {
                 EXPECT_TRUE(o.registry->Process(0));
             }
         },
         true},
        {"Add/Edit PTT sort order, kept when the dialog goes",
         [](SettingsStore& s, gui::DialogHooks h) {
             return Opened{&s, {}, std::make_unique<gui::PttEntryDialog>(s, nullptr, h)};
         },
         [](Opened& o) {
             // Clicking column 1's header changes the sort order. Resetting the pointer destroys
             // the dialog, and that is where the order is saved, so the warning arrives with no
             // dialog left.
             ClickHeader(*Child<QTreeWidget>(*o.dialog, "ListViewPPF"), 1);
             o.dialog.reset();
         },
         false},
    };

    for (const auto& b : breakages) {
        for (const auto& a : actions) {
            SCOPED_TRACE(std::string(b.legend) + ", " + a.legend);
            // The folder name comes from the action's and breakage's array indexes through pointer
            // differences; action 4 with breakage 1 gives conf-4-1.
            const fs::path conf =
                Path(std::string("conf-") + std::to_string(&a - actions) + "-" + std::to_string(&b - breakages));
            fs::create_directories(conf);
            WriteFile(conf / "Tessel.ini", text);
            SettingsStore store(conf / "Tessel.ini");
            // Cleared per case, so the size check below counts only this case's warning.
            user_.warnings.clear();
            Opened opened = a.open(store, user_.Hooks());
            opened.dialog->show();

            // This order matters: breaking before open would make the load fail rather than the
            // save.
            b.apply(conf);
            a.act(opened);

            // For example, "The settings could not be saved to <conf>/Tessel.ini: Not a
            // directory." Conf is the original folder path, even after it was moved.
            const std::string expected =
                "The settings could not be saved to " + (conf / "Tessel.ini").string() + ": " + b.reason + ".";
            ASSERT_EQ(user_.warnings.size(), 1u);
            EXPECT_EQ(user_.warnings[0].toStdString(), expected);
            if (a.staysOpen) {
                EXPECT_TRUE(opened.dialog->isVisible());
                // A result other than Accepted means OK did not end the dialog despite the click.
                EXPECT_NE(opened.dialog->result(), QDialog::Accepted);
            }
            // Nothing lost: the settings as they were, wherever the breakage put them.
            const fs::path kept =
                fs::exists(conf / "kept.ini") ? conf / "kept.ini" : fs::path(conf.string() + ".kept") / "Tessel.ini";
            EXPECT_EQ(ReadFile(kept), text);
        }
    }
}

}  // namespace
}  // namespace tessel::test
