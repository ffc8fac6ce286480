#pragma once
// What the run engine shows, and asks, through the main window of a front end.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/decode/converted_row.h"

namespace tessel {

enum class ToolButton { DataSource, ProcessingOptions, ReportProperties, PttProperties, Start, Stop };
enum class StatusColour { ButtonFace, Lime };
enum class Panel { DataSource, ReportDest, ReportFileMode, Status };

class RunView {
public:
    virtual ~RunView() = default;

    virtual void AddSummaryLine(std::string_view line) = 0;
    virtual void ClearSummary() = 0;
    virtual void SetPanelText(Panel panel, std::string_view text) = 0;
    virtual void SetStatusColour(StatusColour colour) = 0;
    virtual void SetButtonEnabled(ToolButton button, bool enabled) = 0;

    virtual void ClearTable() = 0;
    virtual void AppendTableRow(const ConvertedRow& row) = 0;
    virtual void RemoveFirstTableRows(std::size_t count) = 0;
    virtual void ScrollTableToEnd() = 0;

    // A message box with an OK button and a warning icon.
    virtual void ShowWarning(std::string_view text) = 0;
    // The system's reason that goes with a summary line of a failure; a command line prints it,
    // a window may leave it out.
    virtual void ShowDetail(std::string_view) {}
    // A question with Yes and No buttons; true for Yes.
    virtual bool AskYesNo(std::string_view text) = 0;

    // An input file of a file run, read through, whose report lines are all in their files (said
    // before it is moved to the processed folder and before any line of the next file is read):
    // a front end that converts each file once may record it here.
    virtual void InputConverted(std::string_view) {}

    // The data source dialog's list of files, which a file-list run takes.
    virtual std::vector<std::string> FileList() const = 0;
    virtual void ClearFileList() = 0;
};

}  // namespace tessel
