/*
 * Parses one report line back into a row. It splits exactly nine fields, then reads the
 * transmission date and time, PTT, fix number, status, fix date and time, longitude and latitude.
 * A fix number of 0 marks an error report or invalid message, which returns with only the first
 * five fields checked. Any value the run would not have written gives NotReportLine. The run's own
 * "Error" and empty texts for unknown times and positions are accepted and leave those values
 * empty.
 */
#include "core/export/report_line.h"

#include <array>

#include "core/export/utc_time.h"
#include "core/text/integer_text.h"

namespace tessel::exports {
namespace {

constexpr std::size_t kFieldCount = 9;
constexpr std::string_view kError = "Error";

using Fields = std::array<std::string_view, kFieldCount>;

// Exactly nine values; a CSV line holds no tab, so a tab marks a TSV line.
bool SplitFields(std::string_view line, Fields& fields) {
    // A tab anywhere makes the whole line TSV.
    const char separator = line.find('\t') != std::string_view::npos ? '\t' : ',';
    std::size_t start = 0;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const std::size_t end = line.find(separator, start);
        const bool last = i + 1 == kFieldCount;
        // Each field but the last must end in a separator, and the last must contain none: eight
        // values fail at the eighth field, ten at the ninth.
        if ((end == std::string_view::npos) != last) return false;
        fields[i] = line.substr(start, last ? std::string_view::npos : end - start);
        start = end + 1;
    }
    return true;
}

// A date and a time that are both texts the run writes: a time, or "Error" for either.
struct TimeField {
    bool valid = false;
    std::optional<std::int64_t> seconds;
};

TimeField ParseTime(std::string_view date, std::string_view clock, bool emptyAllowed) {
    const auto days = DaysOfDateText(date, '.');
    const auto inDay = SecondsOfClockText(clock);
    const auto known = [&](std::string_view text, bool parsed) {
        return parsed || text == kError || (emptyAllowed && text.empty());
    };
    if (!known(date, days.has_value()) || !known(clock, inDay.has_value())) return {};
    // If either part is unknown, the whole time is unknown, though the field is still valid.
    if (!days || !inDay) return {true, std::nullopt};
    return {true, *days * 86400 + *inDay};
}

std::optional<FixStatus> ParseStatus(std::string_view text) {
    if (text == "Good") return FixStatus::Good;
    if (text == "Bad") return FixStatus::Bad;
    if (text == "Unavailable") return FixStatus::Unavailable;
    if (text == "Unrecoverable") return FixStatus::Unrecoverable;
    return std::nullopt;
}

std::optional<std::uint32_t> ParseUnsigned(std::string_view text, std::uint32_t max) {
    const auto value = WholeInteger<std::int64_t>(text);
    // A leading sign is refused, and so is a value above max, before narrowing.
    if (!value || text.front() == '+' || text.front() == '-' || *value > max) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

std::optional<std::int32_t> ParseCoordinate(std::string_view text, char positive, char negative, std::int32_t limit) {
    if (text.empty()) return std::nullopt;
    int sign = 1;
    // A trailing axis letter gives the sign; a leading minus is read only when there is no letter,
    // so "-1.0W" fails on the minus.
    if (text.back() == positive || text.back() == negative) {
        sign = text.back() == negative ? -1 : 1;
        text.remove_suffix(1);
    } else if (text.front() == '-') {
        sign = -1;
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // One to three whole digits and up to four decimals are allowed; a point with no decimals, as
    // in "12.", is refused.
    if (whole.empty() || whole.size() > 3 || decimals.size() > 4 ||
        (point != std::string_view::npos && decimals.empty())) {
        return std::nullopt;
    }
    std::int32_t units = 0;
    for (const char c : whole) {
        if (!integer_text::IsDecimalDigit(c)) return std::nullopt;
        units = units * 10 + (c - '0');
    }
    // Missing decimals are filled with zeros, which gives 0.0001-degree units: "147.5217W" gives
    // 1475217 and then -1475217, and "12.5" gives 125000.
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = i < decimals.size() ? decimals[i] : '0';
        if (!integer_text::IsDecimalDigit(c)) return std::nullopt;
        units = units * 10 + (c - '0');
    }
    // The limit is inclusive: "180.0000" is accepted and "180.0001" is not.
    if (units > limit) return std::nullopt;
    return sign * units;
}

// Empty and "Error" coordinates are the run's own texts for a fix without a position.
bool IsCoordinateText(std::string_view text, bool parsed) {
    return parsed || text.empty() || text == kError;
}

}  // namespace

std::optional<std::int32_t> ParseLongitude(std::string_view text) {
    return ParseCoordinate(text, 'E', 'W', 1800000);
}

std::optional<std::int32_t> ParseLatitude(std::string_view text) {
    return ParseCoordinate(text, 'N', 'S', 900000);
}

ParsedLine ParseReportLine(std::string_view line) {
    // ReadLines splits on line feeds only, so lines of CR LF files still end in the CR.
    if (line.ends_with('\r')) line.remove_suffix(1);
    Fields f;
    if (!SplitFields(line, f)) return {};

    ReportRow row;
    const TimeField transmission = ParseTime(f[0], f[1], false);
    const auto ptt = ParseUnsigned(f[2], 0xFFFFFFFFu);
    const auto fixNumber = ParseUnsigned(f[3], 0xFFFFu);
    // A status text must be present even on message lines, though it is parsed only for fixes.
    if (!transmission.valid || !ptt || !fixNumber || f[4].empty()) return {};
    row.transmissionTime = transmission.seconds;
    row.ptt = *ptt;
    row.fixNumber = static_cast<std::uint16_t>(*fixNumber);
    // Error reports ("Err:058-007") and invalid messages carry no fix.
    if (row.fixNumber == 0) return {LineKind::Message, row};

    const auto status = ParseStatus(f[4]);
    const TimeField fix = ParseTime(f[5], f[6], true);
    const auto longitude = ParseLongitude(f[7]);
    const auto latitude = ParseLatitude(f[8]);
    // Each coordinate is checked on its own, so a line with one coordinate parsed and the other
    // "Error" is still a fix.
    if (!status || !fix.valid || !IsCoordinateText(f[7], longitude.has_value()) ||
        !IsCoordinateText(f[8], latitude.has_value())) {
        return {};
    }
    row.status = *status;
    row.fixTime = fix.seconds;
    // A position needs both coordinates; if either is missing, the fix has no position.
    if (longitude && latitude) row.position = Position{*longitude, *latitude};
    return {LineKind::Fix, row};
}

}  // namespace tessel::exports
