#pragma once
// The line a report file gets for a converted row: its nine values between field separators,
// without the line end.

#include <string>
#include <string_view>

#include "core/decode/converted_row.h"

namespace tessel {

// Replaces what `line` held (its capacity is kept for the next row).
void FormatReportLine(const ConvertedRow& row, std::string_view separator, std::string& line);

}  // namespace tessel
