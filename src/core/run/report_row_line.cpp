#include "core/run/report_row_line.h"

namespace tessel {

void FormatReportLine(const ConvertedRow& row, std::string_view separator, std::string& line) {
    const std::string_view sep = separator;
    line.clear();
    line.append(row.txDate).append(sep).append(row.txTime).append(sep).append(row.pttId).append(sep);
    line.append(std::to_string(row.fixNumber)).append(sep).append(row.status).append(sep).append(row.fixDate);
    line.append(sep).append(row.fixTime).append(sep).append(row.longitude).append(sep).append(row.latitude);
}

}  // namespace tessel
