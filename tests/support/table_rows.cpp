/*
 * Builds one expected table row with fixed dates. A non-empty `ptt` also fills in the transmission
 * date and time, and a non-empty `fixTime` fills in the fix date.
 */
#include "support/table_rows.h"

namespace tessel::test {

ConvertedRow TableRow(const char* ptt, std::uint16_t number, const char* status, const char* fixTime,
                      const char* longitude, const char* latitude) {
    ConvertedRow row;
    if (*ptt) {
        row.txDate = "2025.07.01";
        row.txTime = "12:00:00";
        row.pttId = ptt;
    }
    row.fixNumber = number;
    row.status = status;
    row.fixDate = *fixTime ? "2025.07.01" : "";
    row.fixTime = fixTime;
    row.longitude = longitude;
    row.latitude = latitude;
    return row;
}

}  // namespace tessel::test
