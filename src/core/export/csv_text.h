#pragma once
// Comma-separated text as RFC 4180 has it: fields quoted when they hold a comma, a quote or a
// line break, quotes doubled inside. Pure functions.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::exports {

// The field as it goes into a record.
std::string CsvField(std::string_view value);

struct CsvRecord {
    std::size_t line = 0;  // where it starts, from 1
    std::vector<std::string> fields;
};

struct CsvTable {
    std::vector<CsvRecord> records;      // blank lines left out
    std::optional<std::string> problem;  // set when the text is not CSV (an unclosed quote, ...)
};

// Records end at LF or CR LF; a UTF-8 byte-order mark at the start is ignored.
CsvTable ParseCsv(std::string_view text);

}  // namespace tessel::exports
