#pragma once
// The Good fixes of a run as its rows reach the converted-data table, for a map that follows the
// run; and the report files the run says it wrote, which hold every fix once the run has ended
// (a file run stops handing rows to a full table).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/decode/converted_row.h"
#include "core/tracks/track_set.h"

namespace tessel::tracks {

// A table row as a fix: the later fixes of a message come without transmission and PTT, which
// `previous` (the message's first row) gives. Empty unless the row is a Good fix with a time and
// a position.
std::optional<DistinctFix> GoodFixOfRow(const ConvertedRow& row, const ConvertedRow& previous);

// "12 Fixes written to 12345_250701120000.csv" gives "12345_250701120000.csv".
std::optional<std::string> WrittenReportName(std::string_view summaryLine);

class RunFixes {
public:
    // A new run.
    void Clear();
    // True when the row added a fix or counted one again.
    bool AddRow(const ConvertedRow& row);
    void AddSummaryLine(std::string_view line);

    const TrackSet& Fixes() const { return fixes_; }
    // The names of the report files the run wrote, in its summary's order.
    const std::vector<std::string>& WrittenReports() const { return written_; }

private:
    TrackSet fixes_;
    ConvertedRow message_;  // the first row of the current message
    std::vector<std::string> written_;
};

}  // namespace tessel::tracks
