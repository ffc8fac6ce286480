#include "core/run/line_splitter.h"

namespace tessel {

bool ContinueLine(std::string_view bytes, std::size_t& pos, std::string& line) {
    while (pos < bytes.size()) {
        const char c = bytes[pos++];
        if (c == '\n') {
            if (!line.empty()) return true;  // empty lines are never delivered
            continue;
        }
        if (c == '\r') continue;
        line.push_back(c);
        if (line.size() == kMaxLineLength) return true;
    }
    return false;
}

}  // namespace tessel
