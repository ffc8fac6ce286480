#pragma once
// The line a report file gets for a converted row: its nine values between field separators,
// without the line end.

#include <string>
#include <string_view>

#include "core/decode/converted_row.h"

namespace tessel {

// Appends the line to `out`.
void AppendReportLine(const ConvertedRow& row, std::string_view separator, std::string& out);

}  // namespace tessel
