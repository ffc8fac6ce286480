#pragma once
// The command line's window: summary lines on stdout (or the stream given) as they come, warnings
// on stderr, optionally each table row on stdout, and a progress line on stderr when it is a
// terminal.

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/run/run_view.h"

namespace tessel::cli {

class ConsoleView final : public RunView {
public:
    ConsoleView(std::vector<std::string> files, bool printRows, std::FILE* summary = stdout);
    ~ConsoleView() override;

    void AddSummaryLine(std::string_view line) override;
    void ClearSummary() override {}
    void SetPanelText(Panel panel, std::string_view text) override;
    void SetStatusColour(StatusColour) override {}
    void SetButtonEnabled(ToolButton, bool) override {}

    void ClearTable() override { rows_ = 0; }
    void AppendTableRow(const ConvertedRow& row) override;
    void RemoveFirstTableRows(std::size_t) override {}
    void ScrollTableToEnd() override {}

    void ShowWarning(std::string_view text) override;
    void ShowDetail(std::string_view text) override { ShowWarning(text); }
    // Nothing to ask on a command line: the answer is No.
    bool AskYesNo(std::string_view) override { return false; }

    // Called for each input file converted whole.
    void OnInputConverted(std::function<void(std::string_view)> converted) { converted_ = std::move(converted); }
    void InputConverted(std::string_view path) override {
        if (converted_) converted_(path);
    }

    std::vector<std::string> FileList() const override { return files_; }
    void ClearFileList() override { files_.clear(); }

private:
    void ShowProgress(bool force);
    void ClearProgress();

    std::vector<std::string> files_;
    bool printRows_;
    std::FILE* summary_;
    std::function<void(std::string_view)> converted_;
    bool progress_;
    bool progressShown_ = false;
    std::string currentFile_;
    std::size_t filesSeen_ = 0;
    std::size_t rows_ = 0;
    std::chrono::steady_clock::time_point lastProgress_{};
};

}  // namespace tessel::cli
