/*
 * Lays out rows of text cells under a header, either padded into columns or joined by tabs.
 */
#include "text_table.h"

#include <algorithm>

namespace tessel::cli {

TextTable::TextTable(std::vector<std::string> header, std::vector<bool> rightAligned)
    : rightAligned_(std::move(rightAligned)) {
    // Pads a short alignment list with false, meaning left-aligned, so every column has a flag.
    rightAligned_.resize(header.size(), false);
    rows_.push_back(std::move(header));
}

void TextTable::AddRow(std::vector<std::string> cells) {
    // Cuts a long row or fills a short one with empty cells, so each row has the header's column
    // count.
    cells.resize(rows_.front().size());
    rows_.push_back(std::move(cells));
}

std::string TextTable::Aligned() const {
    const std::size_t columns = rows_.front().size();
    std::vector<std::size_t> widths(columns, 0);
    for (const auto& row : rows_) {
        // Example: header "ID" and a cell "12345" make that column 5 wide.
        for (std::size_t c = 0; c < columns; ++c) widths[c] = std::max(widths[c], row[c].size());
    }
    std::string text;
    for (const auto& row : rows_) {
        std::string line;
        for (std::size_t c = 0; c < columns; ++c) {
            const std::string padding(widths[c] - row[c].size(), ' ');
            if (c > 0) line += "  ";
            // With that width, a right-aligned "ID" becomes "   ID".
            line += rightAligned_[c] ? padding + row[c] : row[c] + padding;
        }
        // Strips trailing blanks; on a line that is all blanks find_last_not_of gives npos, npos +
        // 1 wraps to 0, and the line is cleared.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}

std::string TextTable::Tabbed() const {
    std::string text;
    for (const auto& row : rows_) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) text += '\t';
            text += row[c];
        }
        text += '\n';
    }
    return text;
}

}  // namespace tessel::cli
