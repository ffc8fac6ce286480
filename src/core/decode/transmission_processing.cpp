/*
 * Turns one received transmission into table and report rows. ProcessMessage looks up the PTT,
 * drops the leading byte of short IDs, tries an 11-byte Type 2 error report first, and otherwise
 * builds a GpsFixMessage, whose constructor deciphers it. A message that is not a GPS message
 * becomes an error-report row or an "Invalid" row. A GPS message gives one row for fix 1 and one
 * for each further fix, from DecodeFirstFix and then DecodeNextFix. The counters record
 * transmissions examined, messages processed and fixes converted.
 */
#include "core/decode/transmission_processing.h"

#include <span>
#include <string>

#include "core/decode/error_report.h"
#include "core/decode/gps_fix_message.h"
#include "core/formats/protocol.h"
#include "core/registry/ptt_registry.h"

namespace tessel {
namespace {

constexpr std::uint32_t kLongIdStart = 0x8000;
constexpr std::uint16_t kType2 = 2;
constexpr std::size_t kErrorReportLength = 11;

// The three columns are swapped into empty locals so the table row shows them blank, then swapped
// back so the report row and later rows still carry them.
void HandRow(RowSink& sink, ConvertedRow& row, bool laterFix) {
    if (laterFix) {
        // The table shows the three message columns on the message's first row only.
        std::string txDate;
        std::string txTime;
        std::string pttId;
        txDate.swap(row.txDate);
        txTime.swap(row.txTime);
        pttId.swap(row.pttId);
        sink.AddTableRow(row);
        txDate.swap(row.txDate);
        txTime.swap(row.txTime);
        pttId.swap(row.pttId);
    } else {
        sink.AddTableRow(row);
    }
    sink.QueueReportRow(row);
}

void HandMessageRow(const ErrorReport& record, ConvertedRow& row, RowSink& sink, TransmissionCounters& counters) {
    // Fix number 0 marks a row that holds no fix; only a recognised error report counts as
    // processed.
    row.fixNumber = 0;
    if (record.IsErrorReport()) {
        ++counters.processed;
        row.status = record.ErrorText();
        row.fixDate = record.ErrorDateText();
        row.fixTime = record.ErrorTimeText();
    } else {
        row.status = "Invalid";
    }
    HandRow(sink, row, false);
}

void ReadFixTexts(const GpsFixMessage& record, ConvertedRow& row) {
    row.status = record.StatusText();
    row.fixDate = record.FixDateText();
    row.fixTime = record.FixTimeText();
    row.longitude = record.LongitudeText();
    row.latitude = record.LatitudeText();
}

}  // namespace

void ProcessTransmission(Protocol& reader, const PttRegistry& registry, const DecodeOptions& options, RowSink& sink,
                         TransmissionCounters& counters) {
    // Counted before the empty check, so empty messages are still examined.
    ++counters.examined;
    const std::span<const std::uint8_t> message = reader.TakeMessage();
    if (message.empty()) return;
    ProcessMessage(message, reader.PttId(), reader.TxTime(), registry, options, sink, counters);
}

void ProcessMessage(std::span<const std::uint8_t> message, std::uint32_t pttId, std::uint32_t txTime,
                    const PttRegistry& registry, const DecodeOptions& options, RowSink& sink,
                    TransmissionCounters& counters) {
    if (message.empty()) return;
    bool process = false;
    const int found = registry.FindPtt(pttId, &process);
    // A negative index means the PTT is not in the registry.
    if (found < 0 || !process) return;
    const auto index = static_cast<std::size_t>(found);

    // Below 32768 the first byte carries no message data.
    if (pttId < kLongIdStart) message = message.subspan(1);
    // 28 is the longest GPS length; a 32-byte message with a short ID loses its first byte, then
    // this cut brings it from 31 to 28.
    if (message.size() == 31) message = message.first(28);

    ConvertedRow row;
    row.pttId = std::to_string(pttId);

    const std::uint16_t encryptionType = registry.EncryptionType(index);
    const std::uint16_t seed = registry.Seed(index);
    // A Type 2 transmitter enciphers its error reports with the plain seed; the clock search
    // would miss them, so they are recognised first.
    if (encryptionType == kType2 && message.size() == kErrorReportLength) {
        const ErrorReport report(message, txTime, encryptionType, seed);
        if (report.IsErrorReport()) {
            row.txDate = report.TxDateText();
            row.txTime = report.TxTimeText();
            HandMessageRow(report, row, sink, counters);
            return;
        }
    }

    GpsFixMessage fixes(message, txTime, registry, index, options);
    row.txDate = fixes.TxDateText();
    row.txTime = fixes.TxTimeText();
    // The error report is built from the original bytes, not from the copy `fixes` deciphered.
    if (!fixes.IsGpsMessage()) {
        const ErrorReport other(message, txTime, encryptionType, seed);
        HandMessageRow(other, row, sink, counters);
        return;
    }

    ++counters.processed;
    // The result is not checked: an unrecoverable message still gives one row, with status
    // "Unrecoverable", and a fix count of 0 skips the loop.
    fixes.DecodeFirstFix();
    row.fixNumber = 1;
    ReadFixTexts(fixes, row);
    HandRow(sink, row, false);
    ++counters.fixesConverted;
    // ReadFixTexts overwrites all five fix columns, so nothing from the previous fix carries over.
    for (std::uint16_t k = 2; k <= fixes.FixCount(); ++k) {
        fixes.DecodeNextFix();
        row.fixNumber = k;
        ReadFixTexts(fixes, row);
        HandRow(sink, row, true);
        ++counters.fixesConverted;
    }
}

}  // namespace tessel
