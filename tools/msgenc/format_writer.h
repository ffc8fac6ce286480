#pragma once
// Renders transmissions as the lines of each input format, column for column, for tests, the
// example data and the benchmark corpus.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tessel::msgenc {

// Argos DS. Header of a PTT block (5- or 6-digit ID); then each transmission's lines: a first
// data line with date, time and four values, continuation lines of four and, for 4k+3 values, a
// last line of three. Values in decimal ("%3u") or hexadecimal ("%02X").
std::string DsHeaderLine(std::uint32_t pttId);
std::vector<std::string> DsTransmissionLines(std::uint32_t txTime, std::span<const std::uint8_t> bytes, bool hex);

// KORU B: a header with the date as mm-dd-yy and the receiver number, then rows of eight values
// and, for a remainder of four, a row of four.
std::string KoruBHeaderLine(std::uint32_t txTime, std::uint32_t receiverNumber);
std::vector<std::string> KoruBRows(std::span<const std::uint8_t> bytes);

// KORU-400: one comma-separated line; `question` writes the ID as "?" + six digits.
std::string Koru400Line(std::uint32_t txTime, std::uint32_t pttId, std::span<const std::uint8_t> bytes,
                        bool question = false);

// LUT: a first line with ID, day of year, time and eight values, then rows of eight or four.
std::vector<std::string> LutLines(std::uint32_t txTime, std::uint32_t pttId, std::span<const std::uint8_t> bytes);

}  // namespace tessel::msgenc
