#pragma once
// One line of a report file read back: the nine values the run wrote, joined by commas (CSV) or
// tabs (TSV), with coordinates in either style ("147.5217W" or "-147.5217"). A pure function.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessel::exports {

enum class FixStatus : std::uint8_t { Good, Bad, Unavailable, Unrecoverable };

// 0.0001-degree units, east and north positive, as the transmitters send them.
struct Position {
    std::int32_t longitude = 0;
    std::int32_t latitude = 0;
    friend bool operator==(const Position&, const Position&) = default;
};

struct ReportRow {
    std::optional<std::int64_t> transmissionTime;  // UTC seconds; empty when the text is "Error"
    std::uint32_t ptt = 0;
    std::uint16_t fixNumber = 0;  // 0: an error report or an invalid message, no fix
    FixStatus status = FixStatus::Good;
    std::optional<std::int64_t> fixTime;  // empty when the fix date or time is not a date ("Error", empty)
    std::optional<Position> position;     // empty when a coordinate is empty or "Error"
};

enum class LineKind : std::uint8_t {
    NotReportLine,
    Message,  // an error report or an invalid message (fix number 0)
    Fix,
};

struct ParsedLine {
    LineKind kind = LineKind::NotReportLine;
    ReportRow row;  // set for Message (transmission and PTT only) and Fix
};

// A trailing carriage return is ignored.
ParsedLine ParseReportLine(std::string_view line);

// "147.5217W", "-147.5217", "0.0000", "180.0000": up to four decimals, the letters of the axis
// (E/W for longitude, N/S for latitude) or a sign, within +-180 or +-90 degrees.
std::optional<std::int32_t> ParseLongitude(std::string_view text);
std::optional<std::int32_t> ParseLatitude(std::string_view text);

}  // namespace tessel::exports
