/*
 * Formats a converted row as one report line. It gathers the nine fields as views, with the fix
 * number as the only field turned into text here, and sizes the output once. It then copies each
 * field into place with the separator between fields.
 */
#include "core/run/report_row_line.h"

#include <array>
#include <charconv>
#include <cstring>
#include <iterator>

namespace tessel {

void AppendReportLine(const ConvertedRow& row, std::string_view separator, std::string& out) {
    // Every row of a run comes through here: one resize and plain copies.
    char number[8];
    const std::size_t numberLength =
        static_cast<std::size_t>(std::to_chars(number, std::end(number), row.fixNumber).ptr - number);
    const std::array<std::string_view, 9> values{row.txDate,  row.txTime,  row.pttId,   {number, numberLength},
                                                 row.status,  row.fixDate, row.fixTime, row.longitude,
                                                 row.latitude};
    // For example, nine values joined by "," add eight separator bytes to the sum of the field
    // lengths.
    std::size_t length = separator.size() * (values.size() - 1);
    for (const std::string_view value : values) length += value.size();
    std::size_t at = out.size();
    // Existing content of out is kept; the line is written after it, starting at offset at.
    out.resize(at + length);
    char* data = out.data();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            std::memcpy(data + at, separator.data(), separator.size());
            at += separator.size();
        }
        std::memcpy(data + at, values[i].data(), values[i].size());
        at += values[i].size();
    }
}

}  // namespace tessel
