#pragma once
// Rows of the run's table as the decoder hands them on: the first row of a message names its
// transmission and PTT, the rows after it leave them empty.

#include <cstdint>

#include "core/decode/converted_row.h"

namespace tessel::test {

// An empty `ptt` makes a later row of the message; an empty `fixTime` a row without a fix date.
ConvertedRow TableRow(const char* ptt, std::uint16_t number, const char* status, const char* fixTime,
                      const char* longitude, const char* latitude);

}  // namespace tessel::test
