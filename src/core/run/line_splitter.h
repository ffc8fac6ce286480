#pragma once
// Input lines as a file run reads them: a line feed ends a line, carriage returns vanish wherever
// they stand, empty lines are never delivered, and a line is cut after kMaxLineLength characters
// (the rest follows as the next line). Bytes may arrive in any pieces; the result is the same.

#include <cstddef>
#include <string>
#include <string_view>

namespace tessel {

inline constexpr std::size_t kMaxLineLength = 512;

// Moves bytes from `bytes`, starting at `pos`, into `line` until the line is complete: true then,
// with `pos` right behind the last byte used. False when the bytes ran out first; `line` then
// holds what there was of the line (at the end of a file that is its last line, when not empty).
bool ContinueLine(std::string_view bytes, std::size_t& pos, std::string& line);

}  // namespace tessel
