/*
 * Formats transmission bytes as the fixed-column text lines of the DS, KORU B, KORU-400 and LUT
 * layouts. Each public function converts the transmission time with SecondsToCalendar and prints a
 * head with snprintf. It then splits the bytes into groups of four or eight, which DsValues or
 * Triplets lay out; Koru400Line instead appends every byte to its single line. The functions keep
 * no state and can be called in any order.
 */
#include "msgenc/format_writer.h"

#include <cstdio>

#include "core/time/calendar_time.h"

namespace tessel::msgenc {
namespace {

// Value columns of a DS data line: the last digit of each value stands in 38, 51, 64, 77.
constexpr std::size_t kDsValueEnd[4] = {38, 51, 64, 77};

std::string DsValues(std::string line, std::span<const std::uint8_t> values, bool hex) {
    line.resize(78, ' ');
    for (std::size_t i = 0; i < values.size(); ++i) {
        char text[8];
        // Hex gives two characters and decimal gives three, space-padded. The replacement
        // therefore starts at end+1-size; a decimal value ending at column 38 starts at 36.
        std::snprintf(text, sizeof text, hex ? "%02X" : "%3u", static_cast<unsigned>(values[i]));
        const std::string_view t(text);
        line.replace(kDsValueEnd[i] + 1 - t.size(), t.size(), t);
    }
    line.resize(kDsValueEnd[values.size() - 1] + 1);
    return line;
}

// Writes each value as three zero-padded decimal digits, separated by one space, with two spaces
// before the fifth when gapAfterFour is set. Values 1 to 5 give "001 002 003 004  005".
std::string Triplets(std::span<const std::uint8_t> values, bool gapAfterFour) {
    std::string row;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) row += (gapAfterFour && i == 4) ? "  " : " ";
        char text[8];
        std::snprintf(text, sizeof text, "%03u", static_cast<unsigned>(values[i]));
        row += text;
    }
    return row;
}

}  // namespace

std::string DsHeaderLine(std::uint32_t pttId) {
    char text[64];
    std::snprintf(text, sizeof text, "09580 %05u  14  3 2", pttId);
    return text;
}

std::vector<std::string> DsTransmissionLines(std::uint32_t txTime, std::span<const std::uint8_t> bytes, bool hex) {
    std::vector<std::string> lines;
    const CalendarTime c = SecondsToCalendar(txTime);
    char head[64];
    std::snprintf(head, sizeof head, "      %04u-%02u-%02u %02u:%02u:%02u  1", unsigned{c.year}, unsigned{c.month},
                  unsigned{c.day}, unsigned{c.hour}, unsigned{c.minute}, unsigned{c.second});
    // Each group of four bytes makes one line. Only the first starts from the dated head; later
    // lines start from 36 spaces, so their values sit in the same columns. Empty bytes yield no
    // lines.
    for (std::size_t at = 0; at < bytes.size(); at += 4) {
        const auto values = bytes.subspan(at, std::min<std::size_t>(4, bytes.size() - at));
        lines.push_back(DsValues(at == 0 ? head : std::string(36, ' '), values, hex));
    }
    return lines;
}

std::string KoruBHeaderLine(std::uint32_t txTime, std::uint32_t receiverNumber) {
    const CalendarTime c = SecondsToCalendar(txTime);
    char text[64];
    // The year is reduced modulo 100 to two digits, so 2024 prints as 24.
    std::snprintf(text, sizeof text, "%02u-%02u-%02u  %02u:%02u:%02u  UP %05u ", unsigned{c.month}, unsigned{c.day},
                  unsigned{c.year} % 100, unsigned{c.hour}, unsigned{c.minute}, unsigned{c.second}, receiverNumber);
    return text;
}

std::vector<std::string> KoruBRows(std::span<const std::uint8_t> bytes) {
    std::vector<std::string> rows;
    // Twelve bytes, for example, give one row of eight (two spaces after the fourth) and one row
    // of four.
    for (std::size_t at = 0; at < bytes.size(); at += 8) {
        rows.push_back(Triplets(bytes.subspan(at, std::min<std::size_t>(8, bytes.size() - at)), true));
    }
    return rows;
}

std::string Koru400Line(std::uint32_t txTime, std::uint32_t pttId, std::span<const std::uint8_t> bytes, bool question) {
    const CalendarTime c = SecondsToCalendar(txTime);
    char text[96];
    // With `question`, a "?" precedes the zero-padded six-digit ID; each byte is then appended as
    // ",%03u".
    std::snprintf(text, sizeof text, "%04u,%02u,%02u,%02u,%02u,%02u,%s%06u,A12", unsigned{c.year}, unsigned{c.month},
                  unsigned{c.day}, unsigned{c.hour}, unsigned{c.minute}, unsigned{c.second}, question ? "?" : "",
                  pttId);
    std::string line = text;
    for (const std::uint8_t b : bytes) {
        char value[8];
        std::snprintf(value, sizeof value, ",%03u", static_cast<unsigned>(b));
        line += value;
    }
    return line;
}

std::vector<std::string> LutLines(std::uint32_t txTime, std::uint32_t pttId, std::span<const std::uint8_t> bytes) {
    const CalendarTime c = SecondsToCalendar(txTime);
    char head[96];
    // The hundredths are always 0, and the position and "12.34" fields are fixed text. With an ID
    // of five digits and a day of three, the head is exactly 49 characters wide.
    std::snprintf(head, sizeof head, "   %05u %03u %02u:%02u:%02u.%02u %17s %5s ", pttId, unsigned{c.dayOfYear},
                  unsigned{c.hour}, unsigned{c.minute}, unsigned{c.second}, 0u, "-33.1234 151.4567", "12.34");
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size(); at += 8) {
        const auto values = bytes.subspan(at, std::min<std::size_t>(8, bytes.size() - at));
        // Continuation rows are indented by 49 spaces, the head's width, so their values line up
        // under the first row's.
        lines.push_back((at == 0 ? std::string(head) : std::string(49, ' ')) + Triplets(values, false));
    }
    return lines;
}

}  // namespace tessel::msgenc
