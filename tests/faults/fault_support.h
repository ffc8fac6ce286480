#pragma once
// What the fault tests share: input transmissions, the check that every report line is whole,
// and a look at how a run's summary ended.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "msgenc/format_writer.h"
#include "msgenc/message_encoder.h"
#include "support/run_fixture.h"
#include "support/sample_messages.h"
#include "support/temp_dir.h"

namespace tessel::test {

inline constexpr std::uint32_t kFaultTx = kSampleTx;

inline const char* const kPtt12345 = "[PTTProperties]\nPTT12345=USER,Yes,12345,0000000,30,minutes,0,0\n";

inline std::string Joined(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string text;
    for (const auto& line : lines) text += line + end;
    return text;
}

// The lines of a report file, each checked to end with CR LF and to hold nine fields.
inline std::vector<std::string> WholeReportLines(const std::filesystem::path& file, char separator = ',') {
    const std::string text = ReadFile(file);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << file << ": a line without CR LF at the end: " << text.substr(start);
            break;
        }
        std::string line = text.substr(start, end - start);
        EXPECT_EQ(std::count(line.begin(), line.end(), separator), 8) << file << ": " << line;
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << file << ": " << line;
        lines.push_back(std::move(line));
        start = end + 2;
    }
    return lines;
}

// Every report file of a folder checked; the number of lines in all of them.
inline std::size_t WholeReportLinesIn(const std::filesystem::path& folder) {
    std::size_t count = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file()) count += WholeReportLines(entry.path()).size();
    }
    return count;
}

inline bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The last `n` lines.
inline std::vector<std::string> Tail(const std::vector<std::string>& lines, std::size_t n) {
    return {lines.end() - static_cast<std::ptrdiff_t>(std::min(n, lines.size())), lines.end()};
}

// Serves the run to its end and calls `fault` once, when the first lines of PTT 12345 have
// reached its report.
inline void RunWithFault(RunFixture& run, const std::function<void()>& fault) {
    bool done = false;
    run.Run([&](RunEngine&) {
        std::error_code ec;
        if (done || std::filesystem::file_size(run.ReportDir() / "12345.csv", ec) == 0 || ec) return;
        done = true;
        fault();
    });
    EXPECT_TRUE(done);
}

// The summary line right after `line`, or "" when there is none.
inline std::string LineAfter(const std::vector<std::string>& lines, const std::string& line) {
    const auto at = std::find(lines.begin(), lines.end(), line);
    return at == lines.end() || at + 1 == lines.end() ? std::string() : *(at + 1);
}

}  // namespace tessel::test
