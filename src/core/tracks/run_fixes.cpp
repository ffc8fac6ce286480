/*
 * Turns rows of the converted-data table into Good fixes for a TrackSet, and picks report file
 * names out of a run's summary lines. AddRow remembers the latest row that carries a PTT as the
 * first row of the current message. Later rows of that message leave the transmission and PTT
 * empty, so GoodFixOfRow takes them from the remembered row. It then rebuilds the row as a report
 * line and lets the report parser decide whether it is a Good fix. Clear resets the fixes, the
 * remembered row and the written names before a new run.
 */
#include "core/tracks/run_fixes.h"

#include "core/export/report_line.h"
#include "core/text/ascii_text.h"

namespace tessel::tracks {
namespace {

constexpr std::string_view kWrittenTo = " Fixes written to ";

}  // namespace

std::optional<DistinctFix> GoodFixOfRow(const ConvertedRow& row, const ConvertedRow& previous) {
    // Only the transmission date, time and PTT can come from `previous`, and only when this row
    // has no PTT; the fix fields always come from `row`.
    const ConvertedRow& first = row.pttId.empty() ? previous : row;
    // The row as its report line: the report's own reading of it, in either coordinate style.
    std::string line;
    line.append(first.txDate).append(",").append(first.txTime).append(",").append(first.pttId).append(",");
    line.append(std::to_string(row.fixNumber)).append(",").append(row.status).append(",").append(row.fixDate);
    line.append(",").append(row.fixTime).append(",").append(row.longitude).append(",").append(row.latitude);
    // Parsing the rebuilt line applies the report's own rules for status, times and coordinates,
    // so a row becomes a fix only when the report would read it as a Good fix.
    const exports::ParsedLine parsed = exports::ParseReportLine(line);
    const exports::ReportRow& report = parsed.row;
    if (parsed.kind != exports::LineKind::Fix || report.status != exports::FixStatus::Good || !report.fixTime ||
        !report.position) {
        return std::nullopt;
    }
    DistinctFix fix;
    fix.ptt = report.ptt;
    fix.time = *report.fixTime;
    fix.position = *report.position;
    // A repeat of this fix is summed into `seen` by TrackSet::Add, so each row counts once.
    fix.seen = 1;
    if (report.transmissionTime) fix.firstTransmission = fix.lastTransmission = *report.transmissionTime;
    return fix;
}

std::optional<std::string> WrittenReportName(std::string_view summaryLine) {
    const auto at = summaryLine.find(kWrittenTo);
    // The text before the marker must pass AllDigits, so "12 Fixes written to x.csv" gives
    // "x.csv", while a line with words before the marker gives nothing.
    if (at == std::string_view::npos || !AllDigits(summaryLine.substr(0, at))) return std::nullopt;
    const std::string_view name = summaryLine.substr(at + kWrittenTo.size());
    if (name.empty()) return std::nullopt;
    return std::string(name);
}

void RunFixes::Clear() {
    fixes_.Clear();
    message_ = {};
    written_.clear();
}

bool RunFixes::AddRow(const ConvertedRow& row) {
    if (!row.pttId.empty()) message_ = row;
    const auto fix = GoodFixOfRow(row, message_);
    if (!fix) return false;
    fixes_.Add(*fix);
    return true;
}

void RunFixes::AddSummaryLine(std::string_view line) {
    if (auto name = WrittenReportName(line)) written_.push_back(std::move(*name));
}

}  // namespace tessel::tracks
