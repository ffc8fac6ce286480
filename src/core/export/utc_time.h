#pragma once
// UTC times of exported fixes as signed seconds since 1970-01-01 00:00:00 on the Gregorian
// calendar, and the texts the export targets want of them. Pure functions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessel::exports {

struct CivilDate {
    int year = 1970;
    unsigned month = 1;  // 1..12
    unsigned day = 1;    // 1..31
};

// Days since 1970-01-01 of a date; empty when the month or the day does not exist.
std::optional<std::int64_t> DaysOfDate(const CivilDate& date);
CivilDate DateOfDays(std::int64_t days);

// "yyyy.mm.dd" (the reports' dates, mark '.') or "yyyy-mm-dd" (mark '-') as days since 1970;
// empty when the text is not such a date.
std::optional<std::int64_t> DaysOfDateText(std::string_view text, char mark);
// "HH:MM" or "HH:MM:SS" as seconds of the day; empty when the text is not such a time.
std::optional<std::int64_t> SecondsOfClockText(std::string_view text);

// "yyyy-MM-dd HH:mm:ss.SSS", as Movebank takes its timestamps (always UTC, no zone mark).
std::string MovebankTimeText(std::int64_t seconds);
// "yyyy-MM-ddTHH:mm:ssZ" (ISO 8601 / RFC 3339), as KML's <when> and GPX's <time> want it.
std::string IsoTimeText(std::int64_t seconds);

// A time given by the user (--from, --to, a deployment's start and end): "2025-07-01",
// "2025-07-01 12:30", "2025-07-01T12:30:15", Movebank's "2025-07-01 12:30:15.000" (a trailing
// "Z" allowed) or the report style "2025.07.01". A date alone means the start of that day, or
// with `endOfDay` its last second. Empty when the text is none of these.
std::optional<std::int64_t> ParseTimeBound(std::string_view text, bool endOfDay);

}  // namespace tessel::exports
