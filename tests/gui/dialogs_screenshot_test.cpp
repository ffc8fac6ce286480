// Pictures of the settings dialogs for the documentation. They go to the folder named by
// TESSEL_SCREENSHOT_DIR (docs/ of the source tree when refreshing them), else to a temporary one.

#include <QFileSystemModel>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QSignalSpy>
#include <QTreeView>
#include <QTreeWidget>
#include <cstdlib>
#include <memory>

#include "core/registry/ptt_registry.h"
#include "dialogs_fixture.h"
#include "gui/dialogs/ptt_entry_dialog.h"
#include "gui/dialogs/processing_options_dialog.h"
#include "gui/dialogs/ptt_properties_dialog.h"
#include "gui/dialogs/report_properties_dialog.h"
#include "gui/dialogs/data_source_dialog.h"

namespace tessel::test {
namespace {

// Writes a PNG of each settings dialog and checks that the file reads back.
class DialogScreenshots : public DialogsTest {
protected:
    std::filesystem::path OutputDir() const {
        const char* dir = std::getenv("TESSEL_SCREENSHOT_DIR");
        // An unset or empty variable sends the pictures to shots under the test's folder.
        return dir && *dir ? std::filesystem::path(dir) : Path("shots");
    }

    void Save(QDialog& dialog, const char* name) {
        // The dialog is shown before grab so the picture has its laid-out size, which the next
        // check compares.
        dialog.show();
        const QPixmap picture = dialog.grab();
        EXPECT_EQ(picture.size(), dialog.size()) << name;
        std::filesystem::create_directories(OutputDir());
        const auto file = OutputDir() / name;
        EXPECT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG")) << file;
        // Reading the file back shows the PNG is complete and decodable.
        EXPECT_FALSE(QImage(QString::fromStdString(file.string())).isNull()) << file;
    }
};

TEST_F(DialogScreenshots, EachDialog) {
    WriteSettings(
        "[DataSource]\nDevice=FILELIST\n[ReportProperties]\nFolder=/home/user/tessel/reports\n"
        "FileType=CSV\nFileGen=Append\n[Options]\nCoordinates=Alphanumeric\nMoveProcFiles=Yes\n"
        "ProcFileFolder=/home/user/tessel/processed\n");
    const auto root = Path("root");
    // Fake tty entries under root give the port box two ports to list.
    for (const char* tty : {"ttyUSB0", "ttyS0"})
        std::filesystem::create_directories(root / "sys/class/tty" / tty / "device/driver");
    {
        gui::DataSourceDialog dialog(settings_, user_.Hooks(), nullptr, root);
        dialog.SetFileList(
            {"/home/user/argos/2024-06-01.ds", "/home/user/argos/2024-06-02.ds", "/home/user/lut/station-4.dt1"});
        Save(dialog, "dialog-data-source.png");
    }
    {
        gui::ReportPropertiesDialog dialog(settings_, user_.Hooks());
        Save(dialog, "dialog-report-properties.png");
    }
    {
        gui::ProcessingOptionsDialog dialog(settings_, user_.Hooks());
        Save(dialog, "dialog-processing-options.png");
    }

    const std::string ppf = WritePpf("user/ppf/2024/T40000.ppf", "40000", "CTN0417");
    WritePpf("user/ppf/2024/T40001.ppf", "40001", "CTN0418");
    WritePpf("user/ppf/2024/T51234.ppf", "51234", "CTN0522");
    for (const char* folder : {"user/ppf/2023", "user/argos", "user/reports"})
        std::filesystem::create_directories(Path(folder));
    // Replaces the earlier settings for the PTT dialogs; the file entry has no start time field.
    WriteSettings(
        "[PTTProperties]\nPTT12345=USER,Yes,12345,0000000,30,minutes,0,0\n"
        "PTT23456=USER,No,23456,0000000,2,hours,1,4660\nPTT40000=" +
        ppf + ",Yes\n");
    {
        PttRegistry registry(settings_);
        gui::PttPropertiesDialog dialog(settings_, user_.Hooks());
        dialog.SetRegistry(&registry);
        Save(dialog, "dialog-ptt-properties.png");
    }
    {
        gui::PttEntryDialog dialog(settings_);
        auto* folders = dialog.findChild<QFileSystemModel*>();
        // The spy is made before SelectFolder so no directoryLoaded signal is missed.
        QSignalSpy loaded(folders, &QFileSystemModel::directoryLoaded);
        dialog.SelectFolder(QPath("user/ppf/2024"));
        // The picture shows the test's folders, not the machine's.
        auto* tree = Child<QTreeView>(dialog, "PTShellTree1");
        tree->setRootIndex(folders->index(QPath("user")));
        dialog.show();
        // Only for the picture: the tree fills in from a thread of the model.
        while (loaded.count() < 4 && loaded.wait(2000)) {
        }
        QCoreApplication::processEvents();  // the model's delayed sort
        // Selects the first file so the picture shows a selection.
        Child<QTreeWidget>(dialog, "ListViewPPF")->topLevelItem(0)->setSelected(true);
        Save(dialog, "dialog-add-edit-ptt.png");
    }
}

}  // namespace
}  // namespace tessel::test
