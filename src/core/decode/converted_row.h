#pragma once
// One row of converted data, as the table and the report files receive it.

#include <cstdint>
#include <string>

namespace tessel {

struct ConvertedRow {
    std::string txDate;
    std::string txTime;
    std::string pttId;
    std::uint16_t fixNumber = 0;  // 0 for error reports and invalid messages
    std::string status;
    std::string fixDate;
    std::string fixTime;
    std::string longitude;
    std::string latitude;
};

// Where transmission processing hands its rows: the table gets the later fixes of a message
// with empty transmission date, time and PTT ID; the report queue always gets all nine values.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void AddTableRow(const ConvertedRow& row) = 0;
    virtual void QueueReportRow(const ConvertedRow& row) = 0;
};

// The three counters of a run's summary.
struct TransmissionCounters {
    std::uint32_t examined = 0;
    std::uint32_t processed = 0;
    std::uint32_t fixesConverted = 0;
};

}  // namespace tessel
