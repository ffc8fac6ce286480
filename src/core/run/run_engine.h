#pragma once
// The run controller of the main window: a conversion run from Start to its end, for file runs
// (a folder or a list of files, read line by line through the input file's thread) and live runs
// (a KORU receiver on a serial port). It owns the PTT registry, the readers, the report queue and
// the run's I/O; it shows everything through a RunView and is driven by the events and
// the timer of an EventLoop, all on the thread that owns it.

#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/decode/converted_row.h"
#include "core/decode/decode_options.h"
#include "core/formats/reader_set.h"
#include "core/registry/ptt_registry.h"
#include "core/run/decode_ahead.h"
#include "core/run/event_loop.h"
#include "core/run/processed_file_moves.h"
#include "core/run/report_batches.h"
#include "core/run/run_files.h"
#include "core/run/run_view.h"
#include "core/run/unique_suffix_claim.h"

namespace tessel {

class SettingsStore;
class SerialLink;
class ReceiveCapture;

class RunEngine final : public RowSink {
public:
    using Clock = std::function<std::time_t()>;
    static constexpr std::size_t kTableCapacity = 20000;
    static constexpr std::size_t kReportBatchBytes = 256 * 1024;
    // Input lines already in the read buffer are handled in one turn of the event loop, up to this many.
    static constexpr int kLinesPerTurn = 1024;

    // How the last run ended, for front ends that report it (the command line's exit status).
    enum class Outcome { None, Running, Complete, Aborted, WriteFailed, PortFailed, Stopped, DeviceLost };

    // `fileIo` says where the file requests are served (see FileWorker).
    RunEngine(
        SettingsStore& settings, RunView& view, EventLoop& loop, Clock clock = [] { return std::time(nullptr); },
        FileWorker::Mode fileIo = FileWorker::Mode::OwnThread);
    ~RunEngine() override;
    RunEngine(const RunEngine&) = delete;
    RunEngine& operator=(const RunEngine&) = delete;

    void Start();
    void Stop();
    // True when the window may close; asks first while a run is active.
    bool CanClose();
    // Routes the events of the file and serial threads and of the silence timer.
    void HandleEvent(const RunEvent& event);
    void OnSilenceTimeout();
    // Re-reads the settings into the panels, sets the buttons and the idle status text.
    void RefreshPanels();

    bool IsRunActive() const {
        return inputFile_ || reportFile_ || serialLink_ || ending_ != Ending::None || moves_.InFlight() > 0;
    }
    Outcome LastOutcome() const { return outcome_; }
    // What went wrong in the last run without ending it: inputs that could not be read through,
    // files that could not be moved after processing.
    std::size_t InputFailures() const { return inputFailures_; }
    std::size_t MoveFailures() const { return moveFailures_; }
    // Thread-safe: a wait of the run's file I/O (a pipe, another program's lock) gives up at once.
    void InterruptIo();
    const TransmissionCounters& Counters() const { return counters_; }
    // Set before Start: a live run's received bytes are also appended there (not owned).
    void SetReceiveCapture(ReceiveCapture* capture) { receiveCapture_ = capture; }
    // Loaded at each run's start; a window that shows it before loads it itself.
    PttRegistry& Registry() { return registry_; }
    bool ButtonEnabled(ToolButton button) const { return buttons_[static_cast<std::size_t>(button)]; }
    const std::string& PanelText(Panel panel) const { return panels_[static_cast<std::size_t>(panel)]; }

    // Rows from transmission processing.
    void AddTableRow(const ConvertedRow& row) override;
    void QueueReportRow(const ConvertedRow& row) override;

private:
    // A file run ends once its report lines are written and its input files moved.
    enum class Ending { None, Complete, Aborted };

    void Handle(const FileEvent& event);
    void Handle(const SerialEvent& event);
    void InputNotify(std::uint16_t status);
    void ReportNotify(const WriteResult& result);
    void SerialNotify(std::uint16_t code);
    void MoveNotify();

    void StartLiveRun(bool koruB);
    bool ListFolder(const std::string& folder);
    void DropOwnReportFiles();
    bool OpenNextInput();
    void GoToNextFile();
    void HandleInputLine(std::string_view line);
    // Asks for the input's next line, or its next bytes when they go to the XML reader.
    void RequestInput();
    // The transmissions the XML reader has made of the bytes so far, and its problem lines; true
    // when the reader stopped at a fault (the file then counts as failed).
    bool DrainArgosXml();
    // The input lines that are already read, without a trip through the event loop each.
    void HandleBufferedLines();
    // A live run's transmission, decoded at once.
    void ProcessTransmission();
    // A file run's transmission goes to the decoding thread; its rows come back in order.
    void QueueTransmission();
    // The rows of the decoded batches: those ready, or (`wait`) the oldest batch, waiting for it.
    void TakeDecodedRows(bool wait);
    // Every transmission queued so far decoded and its rows taken: before a summary line that
    // must follow them, and before a file's lines are sent.
    void FinishDecoding();
    // The report file of a PTT, kept for the next line of the same PTT.
    const std::string& ReportPathOf(std::uint32_t pttId);
    // After a transmission of a live run: write its lines, or listen for the next line.
    void ContinueLiveRun();
    // Sends the next batch of report lines, unless a write is in flight; what was sent is kept in
    // sentLines_ until the write ends.
    void SendNextReportBatch();
    // Report lines are gathered until this many bytes wait, the input file ends, or a live
    // transmission was processed.
    bool ReportBatchesFull() const { return reportBatches_.Bytes() >= kReportBatchBytes; }
    // Counts the fixes of the sent lines that reached the file; false (and a summary line) when
    // the write failed.
    bool WriteEnded(const WriteResult& result);
    std::unique_ptr<ReportFile> MakeReportFile(const std::string& path);
    void MovePendingFiles();
    void EndFileRun(Ending ending);
    void TryToEndFileRun();
    void CompleteRun();
    void AbortRun();
    void InputProblem(std::string_view summaryLine, std::uint16_t status);
    void EndLiveRun(Outcome outcome);
    void WriteSummary();
    void ReleaseIo();
    void FlushReportQueue();

    void AddSummary(std::string_view line) { view_.AddSummaryLine(line); }
    void SetPanel(Panel panel, std::string text);
    void SetStatusColour(StatusColour colour) { view_.SetStatusColour(colour); }
    void SetButton(ToolButton button, bool enabled);
    void SetSettingsButtons(bool enabled);
    std::string ReportPath(const std::string& pttIdText) const;

    SettingsStore& settings_;
    RunView& view_;
    EventLoop& loop_;
    Clock clock_;

    PttRegistry registry_;
    ReaderSet readers_;

    std::vector<std::string> inputList_;
    std::size_t nextInputIndex_ = 0;
    // The threads of the two file channels; they outlive the files they serve.
    FileWorker inputWorker_;
    FileWorker reportWorker_;
    std::unique_ptr<InputFile> inputFile_;
    std::string bufferedLine_;
    std::unique_ptr<ReportFile> reportFile_;
    std::unique_ptr<SerialLink> serialLink_;
    ReceiveCapture* receiveCapture_ = nullptr;

    DecodeAhead decodeAhead_;
    bool decodeBeside_ = true;      // else every transmission is decoded at once
    DecodeAhead::Decoded decoded_;  // the rows of the last batch taken, kept for their capacity

    ReportBatches reportBatches_;
    std::uint32_t lastReportPtt_ = 0;  // the PTT of the last report line, and its file
    std::string lastReportPath_;
    std::string reportLine_;  // the line being formatted, kept for its capacity
    std::vector<ReportBatches::Line> sentLines_;
    bool writeInFlight_ = false;
    bool writeFailed_ = false;
    bool abortRequested_ = false;
    bool displayFull_ = false;
    TransmissionCounters counters_;
    Ending ending_ = Ending::None;
    std::size_t inputFailures_ = 0;
    std::size_t moveFailures_ = 0;

    // Input files read through whose lines are still being written; said converted, and moved,
    // once they are.
    std::vector<std::string> pendingMoves_;
    ProcessedFileMoves moves_;

    UniqueSuffixClaim uniqueClaim_;
    std::string uniqueSuffix_;
    std::string fieldSeparator_;
    DecodeOptions decodeOptions_;  // read at Start
    std::string processedFolder_;

    std::size_t tableRows_ = 0;
    std::deque<std::size_t> tableGroups_;  // rows per message, oldest first

    std::string panels_[4];
    bool buttons_[6] = {};
    Outcome outcome_ = Outcome::None;
};

}  // namespace tessel
