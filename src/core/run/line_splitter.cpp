#include "core/run/line_splitter.h"

#include <algorithm>

namespace tessel {

bool ContinueLine(std::string_view bytes, std::size_t& pos, std::string& line) {
    while (pos < bytes.size()) {
        const std::size_t lineFeed = std::min(bytes.find('\n', pos), bytes.size());
        // The bytes up to the line feed, without carriage returns, in pieces no longer than the
        // room left in the line.
        while (pos < lineFeed) {
            const std::size_t stop = std::min(lineFeed, pos + (kMaxLineLength - line.size()));
            const std::string_view piece = bytes.substr(pos, stop - pos);
            const std::size_t carriageReturn = piece.find('\r');
            const std::string_view kept = piece.substr(0, carriageReturn);
            line.append(kept);
            pos += kept.size() + (carriageReturn == std::string_view::npos ? 0 : 1);
            if (line.size() == kMaxLineLength) return true;
        }
        if (pos < bytes.size()) {
            ++pos;                           // the line feed
            if (!line.empty()) return true;  // empty lines are never delivered
        }
    }
    return false;
}

}  // namespace tessel
