/*
 * Checks how single report lines are parsed. ParseReportLine sorts a line into a fix, a message
 * line or no report line and fills its row, and ParseLongitude and ParseLatitude read one
 * coordinate each. Both report styles are covered: comma-separated with hemisphere letters and
 * tab-separated with signed degrees, and a trailing CR is accepted. Times are compared as seconds
 * built by At, and coordinates as signed ten-thousandths of a degree, so 147.5217W is -1475217.
 */
#include "core/export/report_line.h"

#include <gtest/gtest.h>

#include "core/export/utc_time.h"

namespace tessel::exports {
namespace {

// Every case builds its expected seconds the same way: days from DaysOfDate times 86400 plus the
// time of day. The optional is dereferenced unchecked, so only real dates may be passed.
std::int64_t At(int year, unsigned month, unsigned day, unsigned hour, unsigned minute, unsigned second = 0) {
    return *DaysOfDate({year, month, day}) * 86400 + hour * 3600 + minute * 60 + second;
}

TEST(ExportReportLine, ReadsTheLinesTheRunWrites) {
    struct Case {
        const char* legend;
        const char* line;
        LineKind kind;
        std::optional<std::int64_t> transmission;
        std::uint32_t ptt;
        std::uint16_t fixNumber;
        FixStatus status;
        std::optional<std::int64_t> fixTime;
        std::optional<Position> position;
    };
    // An Error fix time gives no fix time but keeps the position, and one bad coordinate drops the
    // whole position. An Unrecoverable line with every fix field empty is still a Fix. Lines with
    // fix number 0 and an Err code or Invalid as status are Message lines.
    const Case cases[] = {
        {"CSV, alphanumeric, CR LF", "2025.07.01,00:00:00,12345,1,Good,2025.06.30,23:00,147.5217W,65.2380N\r",
         LineKind::Fix, At(2025, 7, 1, 0, 0), 12345, 1, FixStatus::Good, At(2025, 6, 30, 23, 0),
         Position{-1475217, 652380}},
        {"TSV, signed", "2025.07.02\t12:00:00\t123456\t2\tBad\t2025.07.02\t10:03\t171.4434\t-43.2270", LineKind::Fix,
         At(2025, 7, 2, 12, 0), 123456, 2, FixStatus::Bad, At(2025, 7, 2, 10, 3), Position{1714434, -432270}},
        {"east and south letters", "2026.07.03,10:15:00,54321,1,Good,2026.07.03,09:01,153.5022E,23.2444S",
         LineKind::Fix, At(2026, 7, 3, 10, 15), 54321, 1, FixStatus::Good, At(2026, 7, 3, 9, 1),
         Position{1535022, -232444}},
        {"the date line and zero carry no letter", "2010.01.03,00:00:00,12345,2,Good,2009.12.26,21:04,180.0000,0.0000",
         LineKind::Fix, At(2010, 1, 3, 0, 0), 12345, 2, FixStatus::Good, At(2009, 12, 26, 21, 4), Position{1800000, 0}},
        {"not obtained: no position", "2025.07.01,12:00:00,40001,4,Unavailable,2025.07.01,08:00,,", LineKind::Fix,
         At(2025, 7, 1, 12, 0), 40001, 4, FixStatus::Unavailable, At(2025, 7, 1, 8, 0), std::nullopt},
        {"no key: every fix field empty", "2025.07.01,12:00:00,40001,1,Unrecoverable,,,,", LineKind::Fix,
         At(2025, 7, 1, 12, 0), 40001, 1, FixStatus::Unrecoverable, std::nullopt, std::nullopt},
        {"fix time not rebuilt", "2025.07.01,12:00:00,40001,3,Good,Error,Error,122.9832W,36.4390N", LineKind::Fix,
         At(2025, 7, 1, 12, 0), 40001, 3, FixStatus::Good, std::nullopt, Position{-1229832, 364390}},
        {"transmission time unknown", "Error,Error,12345,1,Good,Error,Error,1.0000E,1.0000N", LineKind::Fix,
         std::nullopt, 12345, 1, FixStatus::Good, std::nullopt, Position{10000, 10000}},
        {"a coordinate out of range", "2025.07.01,12:00:00,12345,2,Good,2025.07.01,10:00,Error,36.4390N", LineKind::Fix,
         At(2025, 7, 1, 12, 0), 12345, 2, FixStatus::Good, At(2025, 7, 1, 10, 0), std::nullopt},
        {"error report", "2025.07.03,02:00:00,12345,0,Err:073-007,2025.07.03,01:50:00,,", LineKind::Message,
         At(2025, 7, 3, 2, 0), 12345, 0, FixStatus::Good, std::nullopt, std::nullopt},
        {"invalid message", "2025.07.03,02:00:00,12345,0,Invalid,,,,", LineKind::Message, At(2025, 7, 3, 2, 0), 12345,
         0, FixStatus::Good, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        const ParsedLine parsed = ParseReportLine(c.line);
        // A wrong kind stops the whole test, since ASSERT returns from the test body and the later
        // cases are not run.
        ASSERT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.row.transmissionTime, c.transmission);
        EXPECT_EQ(parsed.row.ptt, c.ptt);
        EXPECT_EQ(parsed.row.fixNumber, c.fixNumber);
        // Status, fix time and position are compared for Fix lines only; the Message cases' values
        // for them are not checked.
        if (c.kind != LineKind::Fix) continue;
        EXPECT_EQ(parsed.row.status, c.status);
        EXPECT_EQ(parsed.row.fixTime, c.fixTime);
        EXPECT_EQ(parsed.row.position, c.position);
    }
}

TEST(ExportReportLine, RefusesWhatIsNoReportLine) {
    // Each line must come back as NotReportLine rather than as a row with empty fields. The
    // reasons include a wrong field count, mixed separators, an impossible date or time, a signed
    // ID, a fix number past 65535, and a coordinate out of range or in the wrong form.
    const char* const lines[] = {
        "",
        "PTT,Date,Time",                                                             // a header someone added
        "2025.07.01,00:00:00,12345,1,Good,2025.06.30,23:00,147.5217W",               // eight values
        "2025.07.01,00:00:00,12345,1,Good,2025.06.30,23:00,147.5217W,65.2380N,x",    // ten
        "2025.07.01,00:00:00,12345,1,Good,2025.06.30,23:00,147.5217W\t65.2380N",     // separators mixed
        "2025-07-01,00:00:00,12345,1,Good,2025.06.30,23:00,147.5217W,65.2380N",      // another date style
        "2025.02.30,00:00:00,12345,1,Good,2025.06.30,23:00,147.5217W,65.2380N",      // no such day
        "2025.07.01,24:00:00,12345,1,Good,2025.06.30,23:00,147.5217W,65.2380N",      // no such hour
        "2025.07.01,00:00:00,-12345,1,Good,2025.06.30,23:00,147.5217W,65.2380N",     // signed ID
        "2025.07.01,00:00:00,12345,70000,Good,2025.06.30,23:00,147.5217W,65.2380N",  // fix number > 16 bits
        "2025.07.01,00:00:00,12345,1,Fine,2025.06.30,23:00,147.5217W,65.2380N",      // no such status
        "2025.07.01,00:00:00,12345,1,Good,2025.06.30,23:60,147.5217W,65.2380N",      // no such minute
        "2025.07.01,00:00:00,12345,1,Good,2025.06.30,23:00,147.5217N,65.2380N",      // latitude letter
        "2025.07.01,00:00:00,12345,1,Good,2025.06.30,23:00,180.0001W,65.2380N",      // past 180
        "2025.07.01,00:00:00,12345,1,Good,2025.06.30,23:00,147.52171W,65.2380N",     // five decimals
        "2025.07.01,00:00:00,12345,1,Good,2025.06.30,23:00,147.5217W,90.0001N",      // past the pole
        "\x01\x02\x03 garbage \xFF",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(ParseReportLine(line).kind, LineKind::NotReportLine);
    }
}

TEST(ExportReportLine, CoordinatesOfEitherStyle) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> longitude;
        std::optional<std::int32_t> latitude;
    };
    // Each text goes to both parsers. A W or E letter makes it a longitude only and N or S a
    // latitude only, while a bare signed number serves either axis within its range, so 180.0000
    // is no latitude. Fewer than four decimals are read (12.5 gives 125000), but a point with no
    // digit after it and a leading plus are refused.
    const Case cases[] = {
        {"111.8113W", -1118113, std::nullopt},
        {"-111.8113", -1118113, std::nullopt},
        {"-33.3842", -333842, -333842},
        {"33.3842N", std::nullopt, 333842},
        {"33.3842S", std::nullopt, -333842},
        {"0.0005E", 5, std::nullopt},
        {"0.0000", 0, 0},
        {"180.0000", 1800000, std::nullopt},
        {"90.0000N", std::nullopt, 900000},
        {"-90.0000", -900000, -900000},
        {"12.5", 125000, 125000},
        {"Error", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"W", std::nullopt, std::nullopt},
        {"1.W", std::nullopt, std::nullopt},
        {"+1.0", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseLongitude(c.text), c.longitude);
        EXPECT_EQ(ParseLatitude(c.text), c.latitude);
    }
}

}  // namespace
}  // namespace tessel::exports
