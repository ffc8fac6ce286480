/*
 * Builds what a watch runs with from the request and a freshly opened settings file. It applies
 * the command-line overrides and picks and normalizes the folders. It then forces a file-list data
 * source, pins the report folder, and opens the journal there or takes it over from the current
 * setup. Each refusal prints its reason and carries the exit status.
 */
#include "watch_setup.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "run_session.h"

namespace tessel::cli {
namespace {

namespace fs = std::filesystem;

// Absolute and without "." or ".." or a trailing slash: the form the journal's paths take.
std::string Absolute(const std::string& path) {
    // The error_code overload keeps a failing path from throwing.
    std::error_code ec;
    std::string text = fs::absolute(fs::path(path), ec).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

SetupRefused Refuse(int status, const std::string& line) {
    std::fprintf(stderr, "tessel: %s\n", line.c_str());
    return {status};
}

}  // namespace

std::variant<WatchSetup, SetupRefused> MakeWatchSetup(const WatchRequest& request, const SettingsOpener& openSettings,
                                                      WatchSetup* current) {
    std::optional<SettingsStore> opened = openSettings();
    // The opener has already said why, so only the status is returned.
    if (!opened) return SetupRefused{kExitUsage};
    WatchSetup setup;
    // Held by pointer, so the store keeps one address when the setup is moved.
    setup.settings = std::make_unique<SettingsStore>(std::move(*opened));
    SettingsStore& settings = *setup.settings;
    request.options.Apply(settings);
    if (!request.moveTo.empty()) {
        // --move-to turns on moving processed files and names their folder.
        settings.SetOverride("Options", "MoveProcFiles", "Yes");
        settings.SetOverride("Options", "ProcFileFolder", request.moveTo);
    }

    std::vector<std::string> folders = request.folders;
    // The data source's folder is used only when no FOLDER was given and the device is "FOLDER".
    if (folders.empty() && settings.ReadString("DataSource", "Device", "") == "FOLDER") {
        folders.push_back(settings.ReadString("DataSource", "Folder", ""));
    }
    // Drops empty names, such as an empty Folder setting.
    std::erase(folders, std::string());
    if (folders.empty()) return Refuse(kExitUsage, "no folder to watch; give FOLDER or choose a folder data source");
    for (auto& folder : folders) {
        folder = Absolute(folder);
        std::error_code ec;
        // A folder that does not exist yet is accepted; only an existing non-folder is refused.
        if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
            return Refuse(kExitUsage, folder + " is not a folder");
        }
        // After normalizing, "in" and "./in/" are the same folder and are kept once.
        if (std::count(setup.watch.folders.begin(), setup.watch.folders.end(), folder) == 0) {
            setup.watch.folders.push_back(folder);
        }
    }
    // Each run gets the files of its batch.
    settings.SetOverride("DataSource", "Device", "FILELIST");

    // Read after the overrides, so --report-dir counts here.
    const std::string reportFolder = settings.ReadString("ReportProperties", "Folder", "");
    if (reportFolder.empty())
        return Refuse(kExitUsage, "no report folder; give --report-dir or choose one in the settings");
    // The journal lies in this folder: the runs write there until the settings are reloaded.
    setup.watch.reportFolder = Absolute(reportFolder);
    // Pins the absolute path, so the runs write where the journal lies.
    settings.SetOverride("ReportProperties", "Folder", setup.watch.reportFolder);
    setup.watch.ignore = request.ignore;
    // Without --poll, the watch settings keep their own default.
    if (request.pollSeconds > 0) setup.watch.poll = std::chrono::seconds(request.pollSeconds);

    // Same report folder: the journal moves out of `current`, which the caller then replaces.
    if (current != nullptr && current->watch.reportFolder == setup.watch.reportFolder) {
        setup.journal = std::move(current->journal);
        return setup;
    }
    auto journal = watch::ConversionJournal::Open(setup.watch.reportFolder);
    if (!journal.journal) {
        // A journal in use by another process is a usage refusal (2); any other failure gives
        // status 1.
        return Refuse(journal.inUse ? kExitUsage : kExitFailed, "cannot keep the journal of converted files in " +
                                                                    setup.watch.reportFolder + ": " + journal.problem);
    }
    // Dropped lines are only reported; the watch goes on with the rest of the journal.
    if (journal.droppedLines > 0) {
        std::fprintf(stderr, "tessel: the journal %s held %zu torn or unreadable lines; they are dropped\n",
                     journal.journal->Path().c_str(), journal.droppedLines);
    }
    std::fprintf(stderr, "tessel: converted files are recorded in %s\n", journal.journal->Path().c_str());
    setup.journal = std::move(journal.journal);
    return setup;
}

}  // namespace tessel::cli
