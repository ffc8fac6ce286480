#pragma once
// A table of text for the terminal (columns padded to their widest cell) or for scripts (cells
// separated by tabs, one row a line).

#include <string>
#include <vector>

namespace tessel::cli {

class TextTable {
public:
    // `rightAligned` names the columns whose cells are padded on the left (numbers).
    TextTable(std::vector<std::string> header, std::vector<bool> rightAligned = {});

    void AddRow(std::vector<std::string> cells);
    // Two blanks between columns, no trailing blanks.
    std::string Aligned() const;
    // The header and the rows with tabs between cells.
    std::string Tabbed() const;

private:
    std::vector<std::vector<std::string>> rows_;  // the header first
    std::vector<bool> rightAligned_;
};

}  // namespace tessel::cli
