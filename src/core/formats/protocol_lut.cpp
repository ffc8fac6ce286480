/*
 * Reads LUT listings: a first line gives the PTT ID, a day of the year, a time and eight values,
 * and continuation rows of eight or four values follow. The year comes from the clock through
 * DayNumberToDateText. Only the next first line, met while values are held, reports a transmission
 * complete; it is kept back and replayed after TakeMessage, which drops the last byte for IDs of
 * 32768 or more.
 */
#include "core/formats/protocol_lut.h"

#include <array>
#include <cstdio>
#include <ctime>

#include "core/formats/field_parsers.h"
#include "core/formats/line_template.h"
#include "core/text/integer_text.h"
#include "core/time/calendar_time.h"

namespace tessel {
namespace {

constexpr std::string_view kFirstLine =
    "   nnnnn nnn nn:nn:nn.nn rrrrrrrrrrrrrrrrr rrrrr nnn nnn nnn nnn nnn nnn nnn nnn";
constexpr std::string_view kEightValues =
    "                                                 nnn nnn nnn nnn nnn nnn nnn nnn";
constexpr std::string_view kFourValues = "                                                 nnn nnn nnn nnn";

// The last value fills columns 77-79, so a line that fits kFirstLine or kEightValues holds every
// column read.
static_assert(kFirstLine.size() == 80 && kEightValues.size() == 80);

constexpr std::array<std::size_t, 8> kValueColumns = {49, 53, 57, 61, 65, 69, 73, 77};
constexpr std::size_t kPttIdColumn = 3;
constexpr std::size_t kDayColumn = 9;
constexpr std::size_t kTimeColumn = 13;
constexpr std::uint32_t kLongIdStart = 32768;

// First day of each month and of the next year.
constexpr std::array<unsigned, 13> kCommonMonthStarts = {1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr std::array<unsigned, 13> kLeapMonthStarts = {1, 32, 61, 92, 122, 153, 183, 214, 245, 275, 306, 336, 367};

}  // namespace

std::uint32_t ProtocolLut::SystemNow() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

std::string DayNumberToDateText(unsigned day, std::uint32_t now) {
    const CalendarTime today = SecondsToCalendar(now);
    unsigned year = today.year;
    // Example: on day 10 of 2010, a day number of 360 is dated in 2009.
    if (day > today.dayOfYear) --year;

    const auto& starts = IsLeapYear(year) ? kLeapMonthStarts : kCommonMonthStarts;
    unsigned month = starts.size();
    while (month > 0 && starts[month - 1] > day) --month;
    if (month == 0 || month == starts.size()) return "Error";

    std::array<char, 32> text{};
    const int n = std::snprintf(text.data(), text.size(), "%.4u-%.2u-%.2u", year, month, day - starts[month - 1] + 1);
    return std::string(text.data(), static_cast<std::size_t>(n));
}

bool ProtocolLut::IdentifyLine(std::string_view line) {
    if (MatchTemplate(kFirstLine, line)) return true;
    ClearValues();
    return false;
}

bool ProtocolLut::ParseLine(std::string_view line) {
    ParsePendingLine();

    if (MatchTemplate(kFirstLine, line)) {
        if (ValuesHeld()) {
            KeepPending(line);
            return true;
        }
        const unsigned day = ParseDecimalField(Column(line, kDayColumn), 3);
        txTime_ = DateTimeTextToSeconds(DayNumberToDateText(day, clock_()), Column(line, kTimeColumn));
        pttId_ = static_cast<std::uint32_t>(LeadingInteger<std::int32_t>(Column(line, kPttIdColumn)));
        AppendValues(line, 8);
        return false;
    }
    // Eight before four: an eight-value line also fits the four-value template.
    if (MatchTemplate(kEightValues, line)) {
        AppendValues(line, 8);
    } else if (MatchTemplate(kFourValues, line)) {
        AppendValues(line, 4);
    }
    // Nothing but the next first line closes a transmission.
    return false;
}

std::span<const std::uint8_t> ProtocolLut::TakeMessage() {
    // The length check keeps length_ - 1 from wrapping when nothing is held.
    if (pttId_ >= kLongIdStart && length_ != 0) return HandOn(0, length_ - 1u);
    return HandOn(0, length_);
}

void ProtocolLut::AppendValues(std::string_view line, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        AppendValue(static_cast<std::uint8_t>(ParseDecimalField(Column(line, kValueColumns[i]), 3)));
    }
}

}  // namespace tessel
