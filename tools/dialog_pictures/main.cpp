// Pictures of the settings dialogs for the README, on made-up settings, folders and parameter
// files in a temporary folder. Run on Qt's offscreen platform by scripts/screenshots.sh.
//
// Usage: tessel-dialog-pictures OUTPUT_DIR

#include <QApplication>
#include <QDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/registry/ptt_registry.h"
#include "core/registry/settings_store.h"
#include "gui/dialogs/data_source_dialog.h"
#include "gui/dialogs/dialog_hooks.h"
#include "gui/dialogs/processing_options_dialog.h"
#include "gui/dialogs/ptt_entry_dialog.h"
#include "gui/dialogs/ptt_properties_dialog.h"
#include "gui/dialogs/report_properties_dialog.h"
#include "msgenc/ppf_builder.h"

namespace {

namespace fs = std::filesystem;
using namespace tessel;

// Set by WritePpf and Save when a file cannot be written; the other pictures are still made and
// main then exits with 1.
bool failed = false;

// Binary and truncating, so each call replaces the whole file with exactly the given text; main
// writes the settings file twice this way.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Creates the parent folders first and returns the path even when writing fails, so the settings
// can still name it.
std::string WritePpf(const fs::path& path, const std::string& pttId, const std::string& ctn) {
    fs::create_directories(path.parent_path());
    msgenc::PpfContents contents;
    contents.pttId = pttId;
    contents.ctn = ctn;
    if (!msgenc::WritePpfFile(path, contents)) {
        std::fprintf(stderr, "tessel-dialog-pictures: cannot write %s\n", path.c_str());
        failed = true;
    }
    return path.string();
}

// The dialog is shown before it is grabbed; each saved path is printed on stdout.
void Save(QDialog& dialog, const fs::path& file) {
    dialog.show();
    if (!dialog.grab().save(QString::fromStdString(file.string()), "PNG")) {
        std::fprintf(stderr, "tessel-dialog-pictures: cannot save %s\n", file.c_str());
        failed = true;
        return;
    }
    std::printf("%s\n", file.c_str());
}

// A widget missing under the given object name ends the run with 1 at once rather than produce a
// picture of the wrong dialog.
template <typename T>
T* Child(const QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (!child) {
        std::fprintf(stderr, "tessel-dialog-pictures: no %s\n", name);
        std::exit(1);
    }
    return child;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tessel-dialog-pictures OUTPUT_DIR\n");
        return 2;
    }
    const fs::path out = fs::absolute(argv[1]);
    fs::create_directories(out);
    // Settings, parameter files and made-up folders live here and are removed with it at exit.
    QTemporaryDir temp;
    if (!temp.isValid()) return 1;
    const fs::path dir = temp.path().toStdString();
    const auto qpath = [&](const std::string& name) { return QString::fromStdString((dir / name).string()); };
    const fs::path settingsPath = dir / "Tessel.ini";
    SettingsStore settings(settingsPath);
    const gui::DialogHooks hooks = gui::DefaultDialogHooks();

    WriteText(settingsPath,
              "[DataSource]\nDevice=FILELIST\n[ReportProperties]\nFolder=/home/user/tessel/reports\n"
              "FileType=CSV\nFileGen=Append\n[Options]\nCoordinates=Alphanumeric\nMoveProcFiles=Yes\n"
              "ProcFileFolder=/home/user/tessel/processed\n");
    // Two serial ports of a made-up machine, not this one's.
    const fs::path root = dir / "root";
    // Each port is a folder with a device/driver subfolder under root, the tree handed to
    // DataSourceDialog.
    for (const char* tty : {"ttyUSB0", "ttyS0"}) fs::create_directories(root / "sys/class/tty" / tty / "device/driver");
    {
        // Each dialog lives in its own block, so it is destroyed before the next one is built.
        gui::DataSourceDialog dialog(settings, hooks, nullptr, root);
        dialog.SetFileList(
            {"/home/user/argos/2024-06-01.ds", "/home/user/argos/2024-06-02.ds", "/home/user/lut/station-4.dt1"});
        Save(dialog, out / "dialog-data-source.png");
    }
    {
        gui::ReportPropertiesDialog dialog(settings, hooks);
        Save(dialog, out / "dialog-report-properties.png");
    }
    {
        gui::ProcessingOptionsDialog dialog(settings, hooks);
        Save(dialog, out / "dialog-processing-options.png");
    }

    const std::string ppf = WritePpf(dir / "user/ppf/2024/T40000.ppf", "40000", "CTN0417");
    WritePpf(dir / "user/ppf/2024/T40001.ppf", "40001", "CTN0418");
    WritePpf(dir / "user/ppf/2024/T51234.ppf", "51234", "CTN0522");
    for (const char* folder : {"user/ppf/2023", "user/argos", "user/reports"}) fs::create_directories(dir / folder);
    // This write replaces the first settings; PTT40000 names the first parameter file by its path.
    WriteText(settingsPath,
              "[PTTProperties]\nPTT12345=USER,Yes,12345,0000000,30,minutes,0,0\n"
              "PTT23456=USER,No,23456,0000000,2,hours,1,4660\nPTT40000=" +
                  ppf + ",Yes\n");
    {
        // The registry is declared before the dialog that holds a pointer to it, so it outlives
        // the dialog.
        PttRegistry registry(settings);
        gui::PttPropertiesDialog dialog(settings, hooks);
        dialog.SetRegistry(&registry);
        Save(dialog, out / "dialog-ptt-properties.png");
    }
    {
        gui::PttEntryDialog dialog(settings);
        auto* folders = dialog.findChild<QFileSystemModel*>();
        // The spy is attached before the folder is selected, so no directoryLoaded signal is
        // missed.
        QSignalSpy loaded(folders, &QFileSystemModel::directoryLoaded);
        dialog.SelectFolder(qpath("user/ppf/2024"));
        // The picture shows the made-up folders, not the machine's.
        Child<QTreeView>(dialog, "PTShellTree1")->setRootIndex(folders->index(qpath("user")));
        // The field shows a home-style path instead of the temporary folder's.
        Child<QLineEdit>(dialog, "EditFolderPath")->setText(QStringLiteral("/home/user/ppf/2024"));
        // After showing, up to four directory loads are awaited, each wait at most 2 s, stopping
        // at the first timeout.
        dialog.show();
        // The tree fills in from a thread of the model.
        while (loaded.count() < 4 && loaded.wait(2000)) {
        }
        QCoreApplication::processEvents();  // the model's delayed sort
        // Selects the first parameter file listed so the picture has a highlighted row.
        Child<QTreeWidget>(dialog, "ListViewPPF")->topLevelItem(0)->setSelected(true);
        Save(dialog, out / "dialog-add-edit-ptt.png");
    }
    return failed ? 1 : 0;
}
