#pragma once
// The report lines of a run waiting to be written, gathered per report file: a write per file
// and batch instead of one per message. Batches leave in the order their files first got a
// line; within a file the lines keep their order.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessel {

class ReportBatches {
public:
    // A line in a batch: its bytes with the line end, and whether it is a fix of `pttId`.
    struct Line {
        std::size_t bytes = 0;
        std::uint32_t pttId = 0;
        bool fix = false;
    };
    struct Batch {
        std::string path;
        std::string bytes;  // each line ended by CR LF
        std::vector<Line> lines;
    };

    // Appends `text` and its line end to the batch of `path`.
    void Add(const std::string& path, std::string_view text, std::uint32_t pttId, bool fix);
    // Appends whole lines (each ended by CR LF) at once; `lines` describes them.
    void AddLines(const std::string& path, std::string_view bytes, std::span<const Line> lines);
    // The oldest batch, moved out; its file has no batch until it gets a line again.
    Batch TakeNext();
    void Clear();

    bool Empty() const { return waiting_.empty(); }
    std::size_t Bytes() const { return bytes_; }

private:
    Batch& BatchOf(const std::string& path);

    std::vector<Batch> batches_;
    std::unordered_map<std::string, std::size_t> indexOfPath_;
    std::vector<std::size_t> waiting_;  // batches with lines, oldest first
    std::size_t nextWaiting_ = 0;
    std::size_t lastIndex_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace tessel
