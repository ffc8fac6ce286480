/*
 * Drives one conversion run at a time. Start reads the settings, then either opens a serial
 * receiver for a live run or works through a list of input files, with loop events coming back
 * through HandleEvent. Lines go to the detected protocol reader, and transmissions are decoded on
 * this thread or on a decode-ahead worker. The rows then go to the table and to per-PTT report
 * batches. At most one report write is in flight; its end counts fixes and then sends the next
 * batch or asks for input. Files read through are moved only after their lines are written, and
 * the run ends once writes and moves have drained.
 */
#include "core/run/run_engine.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <variant>

#include "core/decode/transmission_processing.h"
#include "core/formats/argos_xml_problem.h"
#include "core/registry/settings_store.h"
#include "core/run/decode_options_reader.h"
#include "core/run/file_status.h"
#include "core/run/own_report_files.h"
#include "core/run/report_row_line.h"
#include "core/serial/serial_codes.h"
#include "core/serial/serial_link.h"
#include "core/text/ascii_text.h"
#include "core/text/integer_text.h"

namespace tessel {
namespace {

// This is how long the receiver may send no line before it counts as silent; the timer restarts
// with each buffered line.
constexpr auto kReceiverSilence = std::chrono::milliseconds(2000);

// Moves are served like the file requests, but a window never waits for a copy.
FileWorker::Mode MoveMode(FileWorker::Mode fileIo) {
    // CallerThread is kept so that moves stay synchronous when file I/O is; any other mode gets a
    // worker thread of its own.
    return fileIo == FileWorker::Mode::CallerThread ? fileIo : FileWorker::Mode::OwnThread;
}

// Decoding beside the reading pays only with a second processor to run on.
bool SecondProcessorAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // If the affinity query fails, a second processor is assumed.
    return ::sched_getaffinity(0, sizeof set, &set) != 0 || CPU_COUNT(&set) > 1;
}

}  // namespace

// The readers get a clock that is clock_ cut to 32 bits, and registry warnings go straight to the
// view.
RunEngine::RunEngine(SettingsStore& settings, RunView& view, EventLoop& loop, Clock clock, FileWorker::Mode fileIo)
    : settings_(settings),
      view_(view),
      loop_(loop),
      clock_(std::move(clock)),
      registry_(
          settings, [this](std::string_view warning) { view_.ShowWarning(warning); }, false),
      readers_(registry_, [this] { return static_cast<std::uint32_t>(clock_()); }),
      inputWorker_(fileIo),
      reportWorker_(fileIo),
      decodeAhead_(registry_),
      moves_(MoveMode(fileIo), loop) {}

RunEngine::~RunEngine() {
    // Releasing the I/O on destruction writes any queued report lines before the members go away.
    ReleaseIo();
}

void RunEngine::SetPanel(Panel panel, std::string text) {
    view_.SetPanelText(panel, text);
    // panels_ keeps the text so PanelText can read it back; Start uses this for the report folder,
    // for example.
    panels_[static_cast<std::size_t>(panel)] = std::move(text);
}

void RunEngine::SetButton(ToolButton button, bool enabled) {
    buttons_[static_cast<std::size_t>(button)] = enabled;
    view_.SetButtonEnabled(button, enabled);
}

void RunEngine::SetSettingsButtons(bool enabled) {
    SetButton(ToolButton::DataSource, enabled);
    SetButton(ToolButton::ProcessingOptions, enabled);
    SetButton(ToolButton::ReportProperties, enabled);
    SetButton(ToolButton::PttProperties, enabled);
}

void RunEngine::InterruptIo() {
    inputWorker_.Interrupt();
    reportWorker_.Interrupt();
}

void RunEngine::Start() {
    // Everything left from the previous run is reset before the settings are read. Clearing both
    // workers' interrupt flags keeps a Stop of the last run from cutting this one short.
    displayFull_ = abortRequested_ = writeInFlight_ = writeFailed_ = false;
    counters_ = {};
    outcome_ = Outcome::Running;
    ending_ = Ending::None;
    inputFailures_ = moveFailures_ = 0;
    pendingMoves_.clear();
    sentLines_.clear();
    reportBatches_.Clear();
    lastReportPath_.clear();
    inputWorker_.ClearInterrupt();
    reportWorker_.ClearInterrupt();

    // Any file type other than "CSV" gives tab-separated reports with the .tsv extension.
    fieldSeparator_ = settings_.ReadString("ReportProperties", "FileType", "CSV") == "CSV" ? "," : "\t";
    decodeOptions_ = ReadDecodeOptions(settings_);
    processedFolder_ = settings_.ReadString("Options", "MoveProcFiles", "No") == "Yes"
                           ? settings_.ReadString("Options", "ProcFileFolder", "")
                           : std::string();
    // The previous claim is released first. A suffix is claimed only in Unique mode, and it goes
    // into every report file name and every summary line that names one.
    uniqueClaim_.Release();
    uniqueSuffix_ = settings_.ReadString("ReportProperties", "FileGen", "Append") == "Unique"
                        ? uniqueClaim_.Claim(PanelText(Panel::ReportDest), clock_())
                        : std::string();
    moves_.StartRun(processedFolder_);

    registry_.Load();
    decodeAhead_.StartRun(decodeOptions_, fieldSeparator_);
    // This is decided per run; without a second processor, QueueTransmission decodes on this
    // thread.
    decodeBeside_ = SecondProcessorAvailable();
    view_.ClearTable();
    tableRows_ = 0;
    tableGroups_.clear();
    view_.ClearSummary();

    SetSettingsButtons(false);
    SetButton(ToolButton::Start, false);
    SetButton(ToolButton::Stop, true);

    const std::string device = settings_.ReadString("DataSource", "Device", "");
    // Only these two device names start a live run. FOLDER lists a folder, and any other name uses
    // the view's file list.
    if (device == "KORUB" || device == "KORU-400") {
        StartLiveRun(device == "KORUB");
        return;
    }
    SetPanel(Panel::Status, "Processing...");
    AddSummary("Starting conversion...");
    inputList_.clear();
    if (device == "FOLDER") {
        const std::string folder = settings_.ReadString("DataSource", "Folder", "");
        // An unreadable folder counts as a failed input, but the run still goes on and ends at
        // once with an empty list.
        if (!ListFolder(folder)) ++inputFailures_;
    } else {
        inputList_ = view_.FileList();
        view_.ClearFileList();
    }
    // This runs after listing, so report files inside the input folder are not read back as input.
    DropOwnReportFiles();
    nextInputIndex_ = 0;
    // An empty list ends the run as complete straight away.
    if (!OpenNextInput()) EndFileRun(Ending::Complete);
}

bool RunEngine::ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    if (ec) {
        // In the summary: a run of a folder that is not there must not read like one of an empty folder.
        const std::string problem = "The folder " + folder + " cannot be read: " + ec.message();
        AddSummary(problem);
        view_.ShowDetail(problem);
        return false;
    }
    // The order a case-insensitive file system lists names in; ties by the raw bytes.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = LowerAscii(a);
        const std::string lb = LowerAscii(b);
        // For example, "b.txt", "a.txt" and "A.txt" sort as "A.txt", "a.txt", "b.txt".
        return la != lb ? la < lb : a < b;
    });
    // The folder and name are always joined with a slash, even when the folder already ends with
    // one.
    for (const auto& name : names) inputList_.push_back(folder + "/" + name);
    return true;
}

void RunEngine::DropOwnReportFiles() {
    // This is built once per list, so the report folder is stat'ed once here.
    const OwnReportFiles reports(PanelText(Panel::ReportDest));
    std::erase_if(inputList_, [&](const std::string& path) {
        if (!reports.Contains(path)) return false;
        view_.ShowDetail(path + " is a report file of this run; it is not converted.");
        return true;
    });
}

void RunEngine::StartLiveRun(bool koruB) {
    readers_.SelectLive(koruB ? ReaderSet::LiveReceiver::KoruB : ReaderSet::LiveReceiver::Koru400);
    serialLink_ = std::make_unique<SerialLink>(loop_);
    const std::string port = settings_.ReadString("DataSource", "ComPort", "");
    // The baud rate is 2400 for KORU B and 9600 for KORU-400. receiveCapture_ is passed to the
    // link as it stands.
    if (!serialLink_->Open(port, koruB ? 2400 : 9600, receiveCapture_)) {
        view_.ShowWarning("The specified COM port could not be opened");
        view_.ShowDetail(serialLink_->OpenProblem());
        outcome_ = Outcome::PortFailed;
        // No summary totals are written for a port failure. ReleaseIo and RefreshPanels return the
        // engine and the buttons to their idle state.
        ReleaseIo();
        RefreshPanels();
        return;
    }
    SetPanel(Panel::Status, "Listening for Uplink data...");
    SetStatusColour(StatusColour::ButtonFace);
    AddSummary("COM Port opened.");
    // DTR and RTS are raised before Arm starts the first receive.
    serialLink_->SetDtr(true);
    serialLink_->SetRts(true);
    serialLink_->Arm();
}

bool RunEngine::OpenNextInput() {
    // The previous file is closed before the list is checked, so a false result also leaves no
    // input file open.
    inputFile_.reset();
    if (nextInputIndex_ >= inputList_.size()) return false;

    // The reader state restarts for each file, so each file detects its own format.
    readers_.ResetForNewFile();
    const std::string& path = inputList_[nextInputIndex_];
    inputFile_ = std::make_unique<InputFile>(path, inputWorker_, loop_);
    // Said first: a request served on this thread may wait for a pipe.
    AddSummary("Processing  " + path);
    // Lines of the new file wait until the report lines of the last one are written; the drain
    // then asks for the first line.
    if (reportBatches_.Empty() && !writeInFlight_) inputFile_->RequestLine(MoveMethod::Begin);
    ++nextInputIndex_;
    return true;
}

void RunEngine::GoToNextFile() {
    // Rows still being decoded ahead are taken first, so every line of the finished file is in a
    // batch before sending starts.
    FinishDecoding();
    // The lines of a file are in their report files before the next file is read.
    SendNextReportBatch();
    // Stop takes effect between files too: a run of many empty files delivers no line.
    if (abortRequested_ && nextInputIndex_ < inputList_.size()) {
        inputFile_.reset();
        EndFileRun(Ending::Aborted);
        return;
    }
    if (OpenNextInput()) {
        // With nothing left to write, the files read through so far are moved now; otherwise
        // ReportNotify moves them after the last write.
        if (reportBatches_.Empty() && !writeInFlight_) MovePendingFiles();
        return;
    }
    EndFileRun(Ending::Complete);
}

void RunEngine::HandleEvent(const RunEvent& event) {
    std::visit([this](const auto& e) { Handle(e); }, event);
}

void RunEngine::Handle(const FileEvent& event) {
    // An event of a file that no longer exists is stale.
    switch (event.role) {
        case FileRole::Input:
            if (inputFile_) InputNotify(event.status);
            break;
        case FileRole::Report:
            // The event carries how the write ended: its status and the bytes that reached the file.
            if (reportFile_) ReportNotify({event.status, event.count});
            break;
        case FileRole::Move:
            // Moves are not tied to the current file, so their results are taken whenever any move
            // ends.
            MoveNotify();
            break;
    }
}

void RunEngine::Handle(const SerialEvent& event) {
    SerialNotify(event.code);
}

void RunEngine::InputProblem(std::string_view summaryLine, std::uint16_t status) {
    AddSummary(summaryLine);
    ++inputFailures_;
    // This is reached only from InputNotify cases in which inputFile_ is set.
    view_.ShowDetail(inputFile_->Path() + ": " + StatusReason(status));
}

void RunEngine::InputNotify(std::uint16_t status) {
    // The rows of the lines read so far come before what is said of the file now.
    if (status != kStatusSuccess || abortRequested_) FinishDecoding();
    switch (status) {
        case kStatusSuccess:
            if (abortRequested_) {
                // The delivered line is not used; files read through before are still moved.
                inputFile_.reset();
                EndFileRun(Ending::Aborted);
                return;
            }
            if (readers_.ReadsBytes()) {
                readers_.ArgosXml().Feed(inputFile_->TakeChunk());
                // True means the XML reader stopped on a fault. The file is then left behind and
                // is not queued for a move.
                if (DrainArgosXml()) {
                    GoToNextFile();
                    return;
                }
            } else {
                HandleInputLine(inputFile_->TakeLine());
                HandleBufferedLines();
            }
            TakeDecodedRows(false);
            // While ReportBatchesFull holds, input waits; the next line is asked for by
            // ReportNotify after the write ends.
            if (ReportBatchesFull()) {
                SendNextReportBatch();
            } else {
                RequestInput();
            }
            return;
        case kStatusNotFound:
        // ENOTDIR, where a part of the path is not a folder, is reported as a file that was not
        // found.
        case ENOTDIR:
            InputProblem("Error: Input File not found.", status);
            break;
        case kStatusInUse:
            InputProblem("Error: Input File in use by another program.", status);
            break;
        case kStatusInterrupted:
            // Stopped while waiting for a pipe: the file was not read through.
            ++inputFailures_;
            inputFile_.reset();
            EndFileRun(Ending::Aborted);
            return;
        case kStatusEndOfFile:
            // With no reader, no line matched any protocol, yet the file still counts as read
            // through and is moved.
            if (readers_.Current() == nullptr) {
                AddSummary("No valid protocol detected.");
            } else if (readers_.ReadsBytes()) {
                readers_.ArgosXml().Finish();
                // A fault at the very end leaves the file where it is, because the break skips
                // pendingMoves_.
                if (DrainArgosXml()) break;
            } else if (readers_.Current()->HasMessage()) {
                // A message still being assembled at the end of the file is processed before the
                // file is finished.
                QueueTransmission();
            }
            // Read through: it is converted, and goes to the processed folder, once its lines are in
            // their files.
            pendingMoves_.push_back(inputFile_->Path());
            break;
        default:
            InputProblem("Error: Unknown Input File status.", status);
            break;
    }
    GoToNextFile();
}

void RunEngine::ReportNotify(const WriteResult& result) {
    // This is cleared first so SendNextReportBatch can start the next write.
    writeInFlight_ = false;
    if (!WriteEnded(result)) {
        AddSummary("Processing aborted.");
        outcome_ = Outcome::WriteFailed;
        // Any pending ending is dropped. The run stops here as WriteFailed, and no totals are
        // written.
        ending_ = Ending::None;
        ReleaseIo();
        RefreshPanels();
        return;
    }
    if (!reportBatches_.Empty()) {
        SendNextReportBatch();
        return;
    }
    // The report file is closed once every batch is written, so it is not held open while more
    // input is read.
    reportFile_.reset();
    if (serialLink_) {
        // A live run arms the receiver again only after its lines are written.
        serialLink_->Arm();
        return;
    }
    // The files whose lines are all written now are moved.
    MovePendingFiles();
    if (ending_ != Ending::None) {
        TryToEndFileRun();
    } else if (inputFile_) {
        RequestInput();
    }
}

void RunEngine::RequestInput() {
    if (readers_.ReadsBytes()) {
        inputFile_->RequestChunk(MoveMethod::Current);
    } else {
        inputFile_->RequestLine(MoveMethod::Current);
    }
}

bool RunEngine::DrainArgosXml() {
    ProtocolArgosXml& xml = readers_.ArgosXml();
    while (xml.NextMessage()) QueueTransmission();
    // Any problem first finishes decoding, so the rows of the messages before a fault come out
    // before the summary line about it.
    const std::vector<ArgosXmlProblem> problems = xml.TakeProblems();
    if (!problems.empty()) FinishDecoding();
    for (const ArgosXmlProblem& problem : problems) {
        AddSummary(ArgosXmlProblemLine(inputFile_->Path(), problem));
    }
    if (!xml.Stopped()) return false;
    // Not read through: what came before the fault is converted, the file stays.
    ++inputFailures_;
    return true;
}

bool RunEngine::WriteEnded(const WriteResult& result) {
    // The lines of a batch mostly share their PTT: one count for each run of them.
    std::size_t reached = 0;
    std::uint32_t pttId = 0;
    std::uint32_t fixes = 0;
    for (const auto& line : sentLines_) {
        reached += line.bytes;
        // Only lines whose bytes all reached the file are counted. For example, with lines of 30
        // and 30 bytes and 45 bytes written, only the first line counts.
        if (reached > result.bytes) break;
        if (!line.fix) continue;
        // For example, fix lines for A, A, B give CountFix(A, 2) and then CountFix(B, 1).
        if (line.pttId != pttId && fixes > 0) {
            registry_.CountFix(pttId, fixes);
            fixes = 0;
        }
        pttId = line.pttId;
        ++fixes;
    }
    if (fixes > 0) registry_.CountFix(pttId, fixes);
    sentLines_.clear();
    if (result.status == kStatusSuccess) return true;
    writeFailed_ = true;
    // After a failed write no file is moved, because its lines may be missing from the reports.
    pendingMoves_.clear();
    AddSummary("Write error " + SystemErrorText(result.status));
    return false;
}

void RunEngine::MoveNotify() {
    for (const auto& done : moves_.TakeDone()) {
        if (done.result.moved) continue;
        ++moveFailures_;
        view_.ShowWarning("File " + done.path + " could not be moved after processing.\n" + done.result.reason);
    }
    // A run waiting to end was held back by this move, so the ending is tried again.
    if (ending_ != Ending::None) TryToEndFileRun();
}

void RunEngine::MovePendingFiles() {
    if (writeFailed_) pendingMoves_.clear();
    for (auto& path : pendingMoves_) {
        // Every file read through is reported to the view, whether or not a processed folder is
        // set.
        view_.InputConverted(path);
        if (!processedFolder_.empty()) moves_.Move(std::move(path));
    }
    pendingMoves_.clear();
}

void RunEngine::EndFileRun(Ending ending) {
    ending_ = ending;
    TryToEndFileRun();
}

void RunEngine::TryToEndFileRun() {
    // The lines of the last files are written first, then those files moved.
    SendNextReportBatch();
    // The ending is retried from ReportNotify when this write ends.
    if (writeInFlight_) return;
    MovePendingFiles();
    // The ending is retried from MoveNotify once the last move ends.
    if (moves_.InFlight() > 0) return;
    const Ending ending = ending_;
    // This is cleared before the run ends, so a later event cannot end it a second time.
    ending_ = Ending::None;
    if (ending == Ending::Complete) CompleteRun();
    if (ending == Ending::Aborted) AbortRun();
}

void RunEngine::HandleBufferedLines() {
    // Counting starts at 1 because the line InputNotify handled is the first of this turn. The
    // loop stops early when the batches are full, leaving the remaining lines buffered.
    for (int handled = 1; handled < kLinesPerTurn && !ReportBatchesFull(); ++handled) {
        if (!inputFile_->TakeBufferedLine(bufferedLine_)) return;
        HandleInputLine(bufferedLine_);
    }
}

void RunEngine::HandleInputLine(std::string_view line) {
    if (readers_.FormatDetected()) {
        // After detection, each line goes to the reader, and each completed transmission is
        // queued.
        if (readers_.Current()->ParseLine(line)) QueueTransmission();
        return;
    }
    // Until a format is detected, lines are used only to identify it.
    if (auto detected = readers_.Identify(line)) {
        // Read the file again from its first line, so that the lines before this one are parsed
        // too; XML is read again from its first byte.
        if (readers_.ReadsBytes()) {
            inputFile_->RequestChunk(MoveMethod::Begin);
        } else {
            inputFile_->RequestLine(MoveMethod::Begin);
        }
        AddSummary(*detected);
    }
}

void RunEngine::ProcessTransmission() {
    tessel::ProcessTransmission(*readers_.Current(), registry_, decodeOptions_, *this, counters_);
}

void RunEngine::QueueTransmission() {
    if (!decodeBeside_) {
        ProcessTransmission();
        return;
    }
    Protocol& reader = *readers_.Current();
    // examined counts every message taken, including an empty one, which is not decoded.
    ++counters_.examined;
    const std::span<const std::uint8_t> message = reader.TakeMessage();
    if (message.empty()) return;
    decodeAhead_.Add(message, reader.PttId(), reader.TxTime());
    // A few batches in hand keep both threads busy; more would only hold memory, and the rows of
    // a file's last batches are waited for before the next file is read.
    while (decodeAhead_.InHand() > 4) TakeDecodedRows(true);
}

void RunEngine::TakeDecodedRows(bool wait) {
    // With wait false, only batches that are already decoded are taken; with wait true, one batch
    // is waited for and the call returns.
    while (decodeAhead_.TakeDecoded(decoded_, wait)) {
        for (const ConvertedRow& row : decoded_.tableRows) AddTableRow(row);
        // The lines go over in runs of one PTT, each to its report file's batch at once.
        const std::vector<ReportBatches::Line>& lines = decoded_.reportLines;
        std::string_view bytes = decoded_.reportBytes;
        for (std::size_t first = 0; first < lines.size();) {
            std::size_t end = first;
            std::size_t runBytes = 0;
            // For example, lines for PTTs 7, 7 and 9 of 40, 42 and 41 bytes go as 82 bytes to the
            // batch of 7's file and 41 bytes to 9's.
            for (; end < lines.size() && lines[end].pttId == lines[first].pttId; ++end) runBytes += lines[end].bytes;
            reportBatches_.AddLines(ReportPathOf(lines[first].pttId), bytes.substr(0, runBytes),
                                    std::span(lines).subspan(first, end - first));
            bytes.remove_prefix(runBytes);
            first = end;
        }
        counters_.processed += decoded_.counters.processed;
        counters_.fixesConverted += decoded_.counters.fixesConverted;
        if (wait) return;
    }
}

void RunEngine::FinishDecoding() {
    // HandOver passes the partly filled batch on, and then every batch in hand is waited for.
    decodeAhead_.HandOver();
    while (decodeAhead_.InHand() > 0) TakeDecodedRows(true);
}

void RunEngine::AddTableRow(const ConvertedRow& row) {
    if (tableRows_ >= kTableCapacity) {
        if (!displayFull_) {
            displayFull_ = true;
            AddSummary("Display at max capacity.");
        }
        if (inputFile_) {
            // A file run tells decodeAhead_ to stop producing table rows; the summary line is
            // added only once.
            decodeAhead_.StopTableRows();
            return;  // a file run: the report still gets the row
        }
        // A live run: the oldest message makes room.
        const std::size_t oldest = tableGroups_.empty() ? 0 : tableGroups_.front();
        if (!tableGroups_.empty()) tableGroups_.pop_front();
        // For example, with groups 3 and 2, the oldest three rows go before the new row is
        // appended.
        view_.RemoveFirstTableRows(oldest);
        tableRows_ -= oldest;
    }
    view_.AppendTableRow(row);
    ++tableRows_;
    // tableGroups_ holds the number of rows of each message, oldest first. A row with a
    // transmission date starts a new group, and the rows without one join the last group.
    if (!row.txDate.empty() || tableGroups_.empty()) {
        tableGroups_.push_back(1);
    } else {
        ++tableGroups_.back();
    }
    if (serialLink_) view_.ScrollTableToEnd();
}

std::string RunEngine::ReportPath(const std::string& pttIdText) const {
    // For example, folder "/r", PTT text "123", no suffix and CSV give "/r/123.csv".
    return PanelText(Panel::ReportDest) + "/" + pttIdText + uniqueSuffix_ + (fieldSeparator_ == "," ? ".csv" : ".tsv");
}

void RunEngine::QueueReportRow(const ConvertedRow& row) {
    reportLine_.clear();
    AppendReportLine(row, fieldSeparator_, reportLine_);
    // Fixes count as written once their lines are in the file.
    const auto pttId = static_cast<std::uint32_t>(LeadingInteger<long>(row.pttId));
    reportBatches_.Add(ReportPathOf(pttId), reportLine_, pttId, row.fixNumber != 0);
}

const std::string& RunEngine::ReportPathOf(std::uint32_t pttId) {
    // The last path is cached because consecutive rows mostly share a PTT. Start clears the cache,
    // which forces a rebuild with the new suffix and separator.
    if (pttId != lastReportPtt_ || lastReportPath_.empty()) {
        lastReportPtt_ = pttId;
        lastReportPath_ = ReportPath(std::to_string(pttId));
    }
    return lastReportPath_;
}

std::unique_ptr<ReportFile> RunEngine::MakeReportFile(const std::string& path) {
    return std::make_unique<ReportFile>(path, reportWorker_, loop_);
}

void RunEngine::SendNextReportBatch() {
    // At most one write is in flight; the next batch is sent from ReportNotify.
    if (writeInFlight_ || reportBatches_.Empty()) return;
    ReportBatches::Batch batch = reportBatches_.TakeNext();
    // The open report file is kept only for a batch going to the same path.
    if (reportFile_ && reportFile_->Path() != batch.path) reportFile_.reset();
    if (!reportFile_) reportFile_ = MakeReportFile(batch.path);
    // sentLines_ tells WriteEnded which fixes the written bytes hold.
    sentLines_ = std::move(batch.lines);
    reportFile_->WriteBytes(std::move(batch.bytes));
    writeInFlight_ = true;
}

void RunEngine::AbortRun() {
    AddSummary("Processing aborted.");
    outcome_ = Outcome::Aborted;
    WriteSummary();
    ReleaseIo();
    RefreshPanels();
}

void RunEngine::CompleteRun() {
    AddSummary("Conversion complete.");
    outcome_ = Outcome::Complete;
    WriteSummary();
    ReleaseIo();
    RefreshPanels();
}

void RunEngine::Stop() {
    if (serialLink_) {
        // A live run ends at once. A file run only notes the request, which is acted on at the
        // next input event or between files.
        EndLiveRun(Outcome::Stopped);
        return;
    }
    abortRequested_ = true;
    SetButton(ToolButton::Stop, false);
}

void RunEngine::EndLiveRun(Outcome outcome) {
    SetStatusColour(StatusColour::ButtonFace);
    // The timer stops before the link is released, so no silence event follows. writeFailed_ takes
    // precedence over the outcome passed in.
    loop_.StopTimer();
    ReleaseIo();
    AddSummary("COM port closed.");
    outcome_ = writeFailed_ ? Outcome::WriteFailed : outcome;
    WriteSummary();
    RefreshPanels();
}

void RunEngine::SerialNotify(std::uint16_t code) {
    if (!serialLink_) {
        // This stops a silence timer that may still be set.
        loop_.StopTimer();  // an event that arrived after Stop
        return;
    }
    switch (code) {
        case kSerialLineBuffered: {
            // Restarting the timer on each line measures the silence from the last line received.
            loop_.StopTimer();
            loop_.StartTimer(kReceiverSilence);
            SetPanel(Panel::Status, "Acquiring Uplink data...");
            SetStatusColour(StatusColour::Lime);
            const std::string line = serialLink_->TakeLine();
            // True means a transmission is complete. The receiver is armed again through
            // ContinueLiveRun, only once its lines are written.
            if (readers_.Current()->ParseLine(line)) {
                ProcessTransmission();
                ContinueLiveRun();
            } else {
                serialLink_->Arm();
            }
            return;
        }
        case kSerialLineError: {
            const std::uint32_t errors = serialLink_->LastErrors();
            static constexpr std::pair<std::uint32_t, const char*> kErrorLines[] = {
                {kLineErrorBreak, "COM port error: Break detected."},
                {kLineErrorFrame, "COM port error: Framing error detected."},
                {kLineErrorOverrun, "COM port error: UART overrun detected."},
                {kLineErrorRxOver, "COM port error: Buffer overflow detected."},
                {kLineErrorParity, "COM port error: Parity error detected."},
                {kLineErrorTooLong, "COM port error: Line of more than 4096 characters dropped."},
            };
            for (const auto& [flag, text] : kErrorLines) {
                // Each flag that is set adds a summary line of its own.
                if (errors & flag) AddSummary(text);
            }
            serialLink_->Arm();
            return;
        }
        case kSerialReceiverSilent:
            // Silence ends any transmission still being assembled.
            if (readers_.Current()->HasMessage()) {
                ProcessTransmission();
                ContinueLiveRun();
            }
            SetPanel(Panel::Status, "Listening for Uplink data...");
            SetStatusColour(StatusColour::ButtonFace);
            return;
        case kSerialDeviceLost:
            // The receiver went away (adapter pulled): keep what it sent, then end as Stop would;
            // the lines written on the way are written when the run's I/O is released.
            while (serialLink_->HasLine()) {
                if (readers_.Current()->ParseLine(serialLink_->TakeLine())) ProcessTransmission();
            }
            // Lines still buffered are parsed first, and then any unfinished message is processed.
            if (readers_.Current()->HasMessage()) ProcessTransmission();
            AddSummary("COM port error: Receiver disconnected.");
            EndLiveRun(Outcome::DeviceLost);
            return;
        default:
            return;
    }
}

void RunEngine::ContinueLiveRun() {
    if (!reportBatches_.Empty()) {
        SendNextReportBatch();
    } else {
        // With nothing to write, the receiver listens again at once.
        serialLink_->Arm();
    }
}

void RunEngine::OnSilenceTimeout() {
    loop_.StopTimer();
    // Silence is handled as a serial event, in order with the events already queued.
    loop_.Post(SerialEvent{kSerialReceiverSilent, 0});
}

void RunEngine::WriteSummary() {
    AddSummary(std::to_string(counters_.examined) + " Transmissions examined.");
    AddSummary(std::to_string(counters_.processed) + " Transmissions processed.");
    AddSummary(std::to_string(counters_.fixesConverted) + " Fixes converted.");
    std::uint32_t pttId = 0;
    std::uint32_t count = 0;
    for (std::size_t i = 0; registry_.FixesConverted(i, &pttId, &count); ++i) {
        // PTTs with no fixes written are left out, and each id is printed as a signed 32-bit
        // number.
        if (count == 0) continue;
        AddSummary(std::to_string(count) + " Fixes written to " + std::to_string(static_cast<std::int32_t>(pttId)) +
                   uniqueSuffix_ + (fieldSeparator_ == "," ? ".csv" : ".tsv"));
    }
}

void RunEngine::ReleaseIo() {
    // Decoding is discarded and input closed before the queued report lines are flushed; the
    // unique claim is released last.
    decodeAhead_.Discard();
    inputFile_.reset();
    FlushReportQueue();
    reportFile_.reset();
    serialLink_.reset();
    writeInFlight_ = false;
    pendingMoves_.clear();
    uniqueClaim_.Release();
}

void RunEngine::FlushReportQueue() {
    // A write still in flight ends first; its event will find no report file.
    if (writeInFlight_ && reportFile_) {
        writeInFlight_ = false;
        // The pending write is waited for, so its fixes are counted before the rest is written
        // synchronously.
        WriteEnded(reportFile_->WaitForLastWrite());
    }
    // Lines still queued when a run ends are written now, unless a write has failed.
    if (writeFailed_) reportBatches_.Clear();
    while (!reportBatches_.Empty()) {
        ReportBatches::Batch batch = reportBatches_.TakeNext();
        if (reportFile_ && reportFile_->Path() != batch.path) reportFile_.reset();
        if (!reportFile_) reportFile_ = MakeReportFile(batch.path);
        sentLines_ = std::move(batch.lines);
        // A failed synchronous write drops every remaining batch.
        if (!WriteEnded(reportFile_->WriteBytesNow(std::move(batch.bytes)))) reportBatches_.Clear();
    }
}

void RunEngine::RefreshPanels() {
    const std::string reportFolder = settings_.ReadString("ReportProperties", "Folder", "");
    SetPanel(Panel::ReportDest, reportFolder);
    SetPanel(Panel::ReportFileMode, settings_.ReadString("ReportProperties", "FileGen", "Append") == "Append"
                                        ? "Append to existing files"
                                        : "Generate unique files");
    const std::string device = settings_.ReadString("DataSource", "Device", "");
    std::string source;
    if (device == "FOLDER") {
        source = settings_.ReadString("DataSource", "Folder", "");
        if (!source.empty()) {
            if (source.back() != '/') source += '/';
            source += "*.*";
        }
    } else if (device == "FILELIST") {
        const auto files = view_.FileList();
        // An empty list shows nothing, a single file shows its path, and more files show a generic
        // text.
        source = files.empty() ? "" : files.size() == 1 ? files.front() : "User specified list...";
    } else if (device == "KORUB") {
        source = "KORU B on " + settings_.ReadString("DataSource", "ComPort", "");
    } else if (device == "KORU-400") {
        source = "KORU-400 on " + settings_.ReadString("DataSource", "ComPort", "");
    }
    SetPanel(Panel::DataSource, source);

    SetSettingsButtons(true);
    SetButton(ToolButton::Stop, false);
    // Start is enabled only when both a data source and a report folder are set.
    if (!source.empty() && !reportFolder.empty()) {
        SetButton(ToolButton::Start, true);
        SetPanel(Panel::Status, "Waiting for Start");
    } else {
        SetButton(ToolButton::Start, false);
        SetPanel(Panel::Status, source.empty() && reportFolder.empty()
                                    ? "Waiting for Data Source and Report Destination"
                                : source.empty() ? "Waiting for Data Source"
                                                 : "Waiting for Report Destination");
    }
}

bool RunEngine::CanClose() {
    // Closing while no run is active needs no confirmation.
    if (!IsRunActive()) return true;
    return view_.AskYesNo("Data processing is still active.\nDo you really want to exit?");
}

}  // namespace tessel
