#pragma once
// A `tessel watch` run in temporary folders: the delivery folder, a staging folder on the same
// file system (to rename files in from), the reports with the journal, and the settings; waits on
// what the journal names and what the program says, each with a deadline.

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/watch/conversion_journal.h"
#include "core/watch/journal_record.h"
#include "support/temp_dir.h"
#include "support/tessel_process.h"

namespace tessel::test {

inline const char* const kWatchPtts =
    "[PTTProperties]\nPTT12345=USER,Yes,12345,0000000,30,minutes,0,0\n"
    "PTT23456=USER,Yes,23456,0000000,30,minutes,0,0\n";

// True once `done` holds, false at the deadline.
inline bool WaitUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class WatchFolders {
public:
    WatchFolders() {
        for (const auto& folder : {In(), Stage(), Reports()}) std::filesystem::create_directories(folder);
        WriteFile(Settings(), kWatchPtts);
    }

    std::filesystem::path Root() const { return dir_.Path(); }
    std::filesystem::path In() const { return dir_ / "in"; }
    std::filesystem::path Stage() const { return dir_ / "stage"; }
    std::filesystem::path Reports() const { return dir_ / "reports"; }
    std::filesystem::path Settings() const { return dir_ / "Tessel.ini"; }
    std::filesystem::path Journal() const { return Reports() / watch::ConversionJournal::kFileName; }

    std::vector<std::string> Args(const std::vector<std::string>& more = {}) const {
        std::vector<std::string> args{"watch", "--settings", Settings().string(), "--report-dir", Reports().string()};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(In().string());
        return args;
    }

    // Started, and watching its folder.
    std::unique_ptr<TesselProcess> Start(const std::vector<std::string>& args) const {
        auto process = std::make_unique<TesselProcess>(args);
        process->WaitForOutput("tessel: watching ");
        return process;
    }
    std::unique_ptr<TesselProcess> Start() const { return Start(Args()); }

    // Written whole in the staging folder, then renamed in: how a careful sender delivers.
    void Deliver(const std::string& name, const std::string& bytes) const {
        WriteFile(Stage() / name, bytes);
        std::filesystem::rename(Stage() / name, In() / name);
    }

    // The files the journal names as converted, in the order they were recorded.
    std::vector<std::string> Converted() const {
        std::error_code ec;
        if (!std::filesystem::exists(Journal(), ec)) return {};
        std::vector<std::string> paths;
        const std::string text = ReadFile(Journal());
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            const auto record = watch::ParseRecord(std::string_view(text).substr(start, end - start));
            if (!record) continue;
            if (record->kind == watch::JournalRecord::Kind::Converted) {
                paths.push_back(record->path);
            } else {
                std::erase(paths, record->path);
            }
        }
        return paths;
    }
    bool JournalNames(const std::string& name) const {
        const auto paths = Converted();
        return std::find(paths.begin(), paths.end(), (In() / name).string()) != paths.end();
    }
    bool WaitForConversion(const std::string& name) const {
        return WaitUntil([&] { return JournalNames(name); });
    }

    std::string Report(const std::string& name) const {
        std::error_code ec;
        return std::filesystem::exists(Reports() / name, ec) ? ReadFile(Reports() / name) : std::string("<missing>");
    }

private:
    TempDir dir_;
};

}  // namespace tessel::test
