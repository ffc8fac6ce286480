// tessel: the command line. `convert` runs a file conversion, `listen` a live run from a KORU
// receiver, `watch` converts the files arriving in folders, `ports` lists the serial devices.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "capture_file.h"
#include "core/registry/settings_store.h"
#include "core/version.h"
#include "export_command.h"
#include "ports_command.h"
#include "ppf_command.h"
#include "ptt_command.h"
#include "run_options.h"
#include "run_session.h"
#include "watch_command.h"

namespace {

using namespace tessel;
using namespace tessel::cli;

// The settings file given with --settings, else the default one. Empty, with the reason on
// stderr, when it cannot be read, or when the given one is missing; a missing default file is
// said once and the run takes the command line's options alone.
std::optional<SettingsStore> OpenSettings(const RunOptions& options) {
    // `given` separates an explicit --settings path from the default one; the two are treated
    // alike except when the file does not exist.
    const bool given = !options.settingsFile.empty();
    SettingsStore settings(given ? std::filesystem::path(options.settingsFile) : SettingsStore::DefaultPath());
    // A read problem from the store comes first; existence is tested only when there is none, and
    // with the error_code overload a failed test returns false and counts as a missing file.
    std::optional<std::string> problem = settings.ReadProblem();
    std::error_code ec;
    if (!problem && !std::filesystem::exists(settings.Path(), ec)) {
        if (!given) {
            std::fprintf(stderr, "tessel: no settings file at %s; using the command line's options\n",
                         settings.Path().c_str());
            return settings;
        }
        // A given file that is missing takes the system's text for ENOENT as its reason and is
        // reported by the same message as an unreadable one.
        problem = std::strerror(ENOENT);
    }
    if (problem) {
        std::fprintf(stderr, "tessel: cannot read settings file %s: %s\n", settings.Path().c_str(), problem->c_str());
        return std::nullopt;
    }
    return settings;
}

int Convert(const RunOptions& options, const std::string& moveTo, const std::vector<std::string>& paths) {
    std::optional<SettingsStore> opened = OpenSettings(options);
    if (!opened) return kExitUsage;
    SettingsStore& settings = *opened;
    options.Apply(settings);
    if (!moveTo.empty()) {
        settings.SetOverride("Options", "MoveProcFiles", "Yes");
        settings.SetOverride("Options", "ProcFileFolder", moveTo);
    }
    std::vector<std::string> files;
    std::error_code ec;
    // A single path that is an existing folder makes a folder run: `tessel convert inbox` sets
    // Device FOLDER and Folder inbox; a failed check counts as not a folder.
    if (paths.size() == 1 && std::filesystem::is_directory(paths.front(), ec)) {
        settings.SetOverride("DataSource", "Device", "FOLDER");
        settings.SetOverride("DataSource", "Folder", paths.front());
    } else if (!paths.empty()) {
        // Two or more paths, or one that is not a folder, make a file list in the order given, so
        // `convert b.prv a.prv` converts b.prv first.
        settings.SetOverride("DataSource", "Device", "FILELIST");
        files = paths;
        // "-" is the standard input, read as it comes (a pipe cannot go back).
        std::replace(files.begin(), files.end(), std::string("-"), std::string("/dev/stdin"));
    } else {
        // With no path the settings file's own data source is used, and a receiver source is
        // refused here since receivers are run by `listen`.
        const std::string device = settings.ReadString("DataSource", "Device", "");
        if (device == "KORUB" || device == "KORU-400") {
            std::fprintf(stderr, "tessel: the data source is a receiver; use `tessel listen`\n");
            return kExitUsage;
        }
    }
    return RunSession(settings, std::move(files), false);
}

int Listen(const RunOptions& options, const std::string& device, const std::string& port, bool rows,
           const std::string& capturePath) {
    std::optional<SettingsStore> opened = OpenSettings(options);
    if (!opened) return kExitUsage;
    SettingsStore& settings = *opened;
    options.Apply(settings);
    // --device is limited to korub and koru400 by its IsMember check in main, so any other value
    // here is the empty string, which leaves the settings file's device in place.
    if (device == "korub") settings.SetOverride("DataSource", "Device", "KORUB");
    if (device == "koru400") settings.SetOverride("DataSource", "Device", "KORU-400");
    if (!port.empty()) settings.SetOverride("DataSource", "ComPort", port);
    // The device is read back after the overrides, so a receiver named only in the settings file
    // passes without --device; the port below is checked the same way.
    const std::string chosen = settings.ReadString("DataSource", "Device", "");
    if (chosen != "KORUB" && chosen != "KORU-400") {
        std::fprintf(stderr, "tessel: no receiver chosen; give --device korub or --device koru400\n");
        return kExitUsage;
    }
    if (settings.ReadString("DataSource", "ComPort", "").empty()) {
        std::fprintf(stderr, "tessel: no serial port chosen; give --port DEVICE (`tessel ports` lists them)\n");
        return kExitUsage;
    }
    if (capturePath.empty()) return RunSession(settings, {}, rows);
    // The capture file is opened before the session starts, and a failure to open it ends the run
    // with the usage status.
    const auto capture = OpenCaptureFile(capturePath);
    if (!capture) return kExitUsage;
    // RunSession runs first with a raw pointer to the capture, whose owning object keeps it alive
    // until FinishCapture has received the session's status.
    return FinishCapture(*capture, RunSession(settings, {}, rows, capture.get()));
}

}  // namespace

int main(int argc, char** argv) {
    // A reader of our output that goes away must not cost the reports their last lines.
    std::signal(SIGPIPE, SIG_IGN);
    CLI::App app{"Tessel: converts Argos and KORU receiver transmissions of GPS PTTs into fix reports", "tessel"};
    app.set_version_flag("--version", std::string("Tessel ") + VersionText());
    app.require_subcommand(0, 1);

    RunOptions convertOptions;
    std::string moveTo;
    std::vector<std::string> paths;
    auto* convert = app.add_subcommand("convert", "Convert a folder or a list of input files");
    convertOptions.AddTo(*convert);
    convert->add_option("--move-to", moveTo, "Move each converted input file into this folder");
    convert->add_option("PATH", paths, "One folder, or input files in the order to convert them");

    RunOptions listenOptions;
    std::string device;
    std::string port;
    bool rows = false;
    auto* listen = app.add_subcommand("listen", "Convert the live output of a KORU receiver until Ctrl-C");
    listenOptions.AddTo(*listen);
    listen->add_option("--device", device, "Receiver model")->check(CLI::IsMember({"korub", "koru400"}));
    listen->add_option("--port", port, "Serial device of the receiver, such as /dev/ttyUSB0");
    listen->add_flag("--rows", rows, "Print each converted row as well");
    std::string capture;
    listen->add_option("--capture", capture,
                       "Append the bytes received, as they came, to this file (a receiver file for `convert`)");

    PortsCommand ports(app);

    // The command objects register their subcommands on construction and hold the variables the
    // parser fills, so they must live until their Run returns.
    const ExportCommand exportCommand(app);

    WatchRequest watchRequest;
    auto* watch = AddWatchCommand(app, watchRequest);
    PttCommand ptt(app);
    PpfCommand ppf(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help and --version; app.exit prints them and returns 0, while
        // every other parse error becomes the usage status, whatever code CLI11 chose.
        const int status = app.exit(e);
        return status == 0 ? 0 : kExitUsage;
    }

    if (convert->parsed()) return Convert(convertOptions, moveTo, paths);
    if (listen->parsed()) return Listen(listenOptions, device, port, rows, capture);
    if (exportCommand.Parsed()) return exportCommand.Run();
    // Watch gets a function instead of an opened store, so it opens the settings itself, with the
    // watch request's options, whenever it calls it.
    if (watch->parsed()) return Watch(watchRequest, [&] { return OpenSettings(watchRequest.options); });
    if (ptt.Parsed()) return ptt.Run();
    if (ppf.Parsed()) return ppf.Run();
    if (ports.Parsed()) return ports.Run();
    std::fputs(app.help().c_str(), stdout);
    return kExitSuccess;
}
