/*
 * Keeps one reusable Batch per report path, found through indexOfPath_. A FIFO list, waiting_,
 * holds the indexes of the batches that currently hold lines. BatchOf queues an index only when
 * its batch goes from empty to non-empty, so each path is queued once until TakeNext empties it.
 * bytes_ tracks the total number of queued bytes.
 */
#include "core/run/report_batches.h"

namespace tessel {

ReportBatches::Batch& ReportBatches::BatchOf(const std::string& path) {
    // Consecutive lines mostly go to the same file.
    if (batches_.empty() || batches_[lastIndex_].path != path) {
        // try_emplace keeps the existing index for a known path. For a new path, the index is
        // batches_.size() before the push.
        auto [it, added] = indexOfPath_.try_emplace(path, batches_.size());
        if (added) batches_.push_back({path, {}, {}});
        lastIndex_ = it->second;
    }
    Batch& batch = batches_[lastIndex_];
    // BatchOf runs before the caller appends, so an empty batch here means it is not queued yet.
    if (batch.lines.empty()) waiting_.push_back(lastIndex_);
    return batch;
}

void ReportBatches::AddLines(const std::string& path, std::string_view bytes, std::span<const Line> lines) {
    // Without this return, BatchOf would queue a batch that then stays empty.
    if (lines.empty()) return;
    Batch& batch = BatchOf(path);
    batch.bytes.append(bytes);
    batch.lines.insert(batch.lines.end(), lines.begin(), lines.end());
    bytes_ += bytes.size();
}

void ReportBatches::Add(const std::string& path, std::string_view text, std::uint32_t pttId, bool fix) {
    Batch& batch = BatchOf(path);
    batch.bytes.append(text).append("\r\n");
    // For example, 40 bytes of text are recorded as 42 bytes, counting the CR LF.
    batch.lines.push_back({text.size() + 2, pttId, fix});
    bytes_ += text.size() + 2;
}

ReportBatches::Batch ReportBatches::TakeNext() {
    // Precondition: Empty() is false. Once the last waiting index is taken, the list is reset
    // instead of growing without end.
    Batch& batch = batches_[waiting_[nextWaiting_++]];
    if (nextWaiting_ == waiting_.size()) {
        waiting_.clear();
        nextWaiting_ = 0;
    }
    bytes_ -= batch.bytes.size();
    Batch taken{batch.path, std::move(batch.bytes), std::move(batch.lines)};
    // The moved-from members are reset so the batch is certainly empty and is queued again by its
    // next line.
    batch.bytes = {};
    batch.lines = {};
    return taken;
}

void ReportBatches::Clear() {
    // Only queued batches hold lines, so resetting these empties them all; the paths and indexes
    // stay for reuse.
    for (const std::size_t index : waiting_) {
        batches_[index].bytes = {};
        batches_[index].lines = {};
    }
    waiting_.clear();
    nextWaiting_ = 0;
    bytes_ = 0;
}

}  // namespace tessel
