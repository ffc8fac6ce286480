#pragma once
// Finding and reading report files: a file named on the command line is taken as given; a folder
// gives its files named like reports ("<PTT ID>[_yymmddhhmmss].csv" or ".tsv"), sorted by name.
// Reading streams the lines, so that memory does not grow with the files.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::exports {

struct ReportFileList {
    std::vector<std::filesystem::path> files;  // each file once, in the order given
    std::uint64_t bytes = 0;
    std::string problem;  // set when a path cannot be read: "x.csv: No such file or directory"
};

ReportFileList ListReportFiles(const std::vector<std::filesystem::path>& paths);

// Lines longer than this are handed on cut; no report line comes near it.
inline constexpr std::size_t kLongestLine = 4096;

// Hands each line (without its line feed) to `onLine`, and the bytes read so far to `onBlock`
// after each block, which stops the reading by returning false. Empty when the file was read
// through or stopped; else why it could not be read.
std::optional<std::string> ReadLines(const std::filesystem::path& file,
                                     const std::function<void(std::string_view)>& onLine,
                                     const std::function<bool(std::uint64_t)>& onBlock);

}  // namespace tessel::exports
