/*
 * Draws a run for a terminal. Summary lines go to the chosen stream, warnings and details go to
 * stderr with their line breaks flattened, and table rows go to stdout only when asked for. A
 * one-line progress display on stderr (files seen, current file, rows) is erased before any other
 * output and redrawn after it, so the two never share a line.
 */
#include "console_view.h"

#include <unistd.h>

namespace tessel::cli {

// Progress is drawn only when stderr is a terminal; otherwise ShowProgress and ClearProgress do
// nothing.
ConsoleView::ConsoleView(std::vector<std::string> files, bool printRows, std::FILE* summary)
    : files_(std::move(files)), printRows_(printRows), summary_(summary), progress_(::isatty(STDERR_FILENO) == 1) {}

ConsoleView::~ConsoleView() {
    ClearProgress();
}

void ConsoleView::AddSummaryLine(std::string_view line) {
    ClearProgress();
    std::fwrite(line.data(), 1, line.size(), summary_);
    std::fputc('\n', summary_);
    std::fflush(summary_);
    // The prefix has two spaces and is 12 characters long, so substr(12) is the file name. Each
    // such line counts one more file and forces a redraw.
    if (line.starts_with("Processing  ")) {
        currentFile_ = std::string(line.substr(12));
        ++filesSeen_;
        ShowProgress(true);
    }
}

void ConsoleView::SetPanelText(Panel, std::string_view) {}

void ConsoleView::AppendTableRow(const ConvertedRow& row) {
    ++rows_;
    if (printRows_) {
        ClearProgress();
        std::printf("%s,%s,%s,%u,%s,%s,%s,%s,%s\n", row.txDate.c_str(), row.txTime.c_str(), row.pttId.c_str(),
                    static_cast<unsigned>(row.fixNumber), row.status.c_str(), row.fixDate.c_str(), row.fixTime.c_str(),
                    row.longitude.c_str(), row.latitude.c_str());
        std::fflush(stdout);
    }
    ShowProgress(false);
}

void ConsoleView::ShowWarning(std::string_view text) {
    ClearProgress();
    std::string line(text);
    for (char& c : line) {
        if (c == '\n') c = ' ';
    }
    std::fprintf(stderr, "tessel: %s\n", line.c_str());
}

// Unforced redraws come at most once every 200 ms. A name over 50 characters keeps its last 47
// after "...", which makes 50 in all.
void ConsoleView::ShowProgress(bool force) {
    if (!progress_) return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - lastProgress_ < std::chrono::milliseconds(200)) return;
    lastProgress_ = now;
    std::string name = currentFile_;
    if (name.size() > 50) name = "..." + name.substr(name.size() - 47);
    std::fprintf(stderr, "\r\033[K[%zu] %s  %zu rows", filesSeen_, name.c_str(), rows_);
    progressShown_ = true;
}

// "\r\033[K" returns to the line start and erases to its end, leaving a clean line for the next
// output.
void ConsoleView::ClearProgress() {
    if (!progressShown_) return;
    std::fputs("\r\033[K", stderr);
    progressShown_ = false;
}

}  // namespace tessel::cli
