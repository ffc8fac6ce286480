#pragma once
// A conversion run in a temporary folder: settings file, input folder, report folder, the real
// engine with its file threads, its own event loop and a view that records what it is shown.

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/registry/settings_store.h"
#include "core/run/queue_event_loop.h"
#include "core/run/run_engine.h"
#include "core/run/run_view.h"
#include "support/temp_dir.h"

namespace tessel::test {

class RecordingView final : public RunView {
public:
    void AddSummaryLine(std::string_view line) override { summary.emplace_back(line); }
    void ClearSummary() override { summary.clear(); }
    void SetPanelText(Panel panel, std::string_view text) override { panels[static_cast<int>(panel)] = text; }
    void SetStatusColour(StatusColour c) override { colour = c; }
    void SetButtonEnabled(ToolButton button, bool enabled) override { buttons[static_cast<int>(button)] = enabled; }
    void ClearTable() override { table.clear(); }
    void AppendTableRow(const ConvertedRow& row) override { table.push_back(row); }
    void RemoveFirstTableRows(std::size_t count) override { table.erase(table.begin(), table.begin() + count); }
    void ScrollTableToEnd() override { ++scrolls; }
    void ShowWarning(std::string_view text) override { warnings.emplace_back(text); }
    void ShowDetail(std::string_view text) override { details.emplace_back(text); }
    bool AskYesNo(std::string_view text) override {
        questions.emplace_back(text);
        return answer;
    }
    void InputConverted(std::string_view path) override {
        converted.emplace_back(path);
        if (onConverted) onConverted(path);
    }
    std::vector<std::string> FileList() const override { return files; }
    void ClearFileList() override { files.clear(); }

    std::vector<std::string> summary;
    std::vector<ConvertedRow> table;
    std::vector<std::string> warnings;
    std::vector<std::string> details;
    std::vector<std::string> questions;
    std::vector<std::string> files;
    std::vector<std::string> converted;
    std::function<void(std::string_view)> onConverted;
    std::string panels[4];
    bool buttons[6] = {};
    StatusColour colour = StatusColour::ButtonFace;
    int scrolls = 0;
    bool answer = false;
};

// 2023-12-05 13:45:01 UTC: the start time of every run here (the tests run in UTC).
inline constexpr std::time_t kRunStart = 1701783901;

class RunFixture {
public:
    RunFixture();

    const std::filesystem::path& Root() const { return dir_.Path(); }
    std::filesystem::path SettingsPath() const { return dir_ / "Tessel.ini"; }
    std::filesystem::path InputDir() const { return dir_ / "in"; }
    std::filesystem::path ReportDir() const { return dir_ / "reports"; }

    // Settings of a folder run into the report folder, plus any further lines (sections included).
    void WriteSettings(const std::string& extra = "");
    void WriteInput(const std::string& name, const std::vector<std::string>& lines);

    // Starts a run and serves it to its end. `onNotify` runs after each handled notification.
    void Run(const std::function<void(RunEngine&)>& onNotify = {});

    std::string Report(const std::string& name) const;

    RecordingView view;
    // Where the engine serves the file requests: as the command line does, unless a test takes
    // the window's way (CallerThreadUnlessWaiting).
    FileWorker::Mode fileIo = FileWorker::Mode::CallerThread;

private:
    TempDir dir_;
};

}  // namespace tessel::test
