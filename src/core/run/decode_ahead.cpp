#include "core/run/decode_ahead.h"

#include <algorithm>

#include "core/decode/transmission_processing.h"
#include "core/run/report_row_line.h"
#include "core/text/integer_text.h"

namespace tessel {
namespace {

// Rows as the run engine would take them: the table's copy and the report's line.
class BatchRows final : public RowSink {
public:
    BatchRows(DecodeAhead::Decoded& decoded, std::string_view separator, bool tableRows)
        : decoded_(decoded), separator_(separator), tableRows_(tableRows) {}

    void AddTableRow(const ConvertedRow& row) override {
        if (tableRows_) decoded_.tableRows.push_back(row);
    }

    void QueueReportRow(const ConvertedRow& row) override {
        FormatReportLine(row, separator_, line_);
        decoded_.reportText.append(line_);
        decoded_.reportLines.push_back({static_cast<std::uint32_t>(line_.size()),
                                        static_cast<std::uint32_t>(LeadingInteger<long>(row.pttId)),
                                        row.fixNumber != 0});
    }

private:
    DecodeAhead::Decoded& decoded_;
    std::string_view separator_;
    const bool tableRows_;
    std::string line_;
};

}  // namespace

DecodeAhead::DecodeAhead(const PttRegistry& registry) : registry_(registry) {}

DecodeAhead::~DecodeAhead() {
    {
        std::lock_guard lock(mutex_);
        terminate_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void DecodeAhead::StartRun(const DecodeOptions& options, std::string_view fieldSeparator) {
    Discard();
    // The thread reads these only for batches handed over after this, under the lock.
    std::lock_guard lock(mutex_);
    options_ = options;
    fieldSeparator_ = fieldSeparator;
    tableRowsWanted_ = true;
}

std::unique_ptr<DecodeAhead::Batch> DecodeAhead::SpareBatch() {
    std::lock_guard lock(mutex_);
    if (spare_.empty()) return std::make_unique<Batch>();
    std::unique_ptr<Batch> batch = std::move(spare_.back());
    spare_.pop_back();
    return batch;
}

void DecodeAhead::Add(std::span<const std::uint8_t> message, std::uint32_t pttId, std::uint32_t txTime) {
    if (!open_) open_ = SpareBatch();
    Transmission& t = open_->transmissions.emplace_back();
    t.pttId = pttId;
    t.txTime = txTime;
    t.length = static_cast<std::uint8_t>(std::min(message.size(), t.bytes.size()));
    std::copy_n(message.begin(), t.length, t.bytes.begin());
    if (open_->transmissions.size() >= kBatchTransmissions) HandOver();
}

void DecodeAhead::HandOver() {
    if (!open_ || open_->transmissions.empty()) return;
    {
        std::lock_guard lock(mutex_);
        inHand_.push_back(std::move(open_));
        ++handedOver_;
        if (!thread_.joinable()) thread_ = std::thread([this] { Serve(); });
    }
    changed_.notify_all();
}

bool DecodeAhead::TakeDecoded(Decoded& decoded, bool wait) {
    std::unique_lock lock(mutex_);
    if (wait) changed_.wait(lock, [this] { return inHand_.empty() || decodedCount_ > 0; });
    if (decodedCount_ == 0) return false;
    std::unique_ptr<Batch> batch = std::move(inHand_.front());
    inHand_.pop_front();
    --decodedCount_;
    ++takenBack_;
    std::swap(decoded, batch->decoded);
    batch->transmissions.clear();
    spare_.push_back(std::move(batch));
    return true;
}

void DecodeAhead::Discard() {
    if (open_) open_->transmissions.clear();
    std::unique_lock lock(mutex_);
    // The batch being decoded is the thread's until it is done.
    changed_.wait(lock, [this] { return decodedCount_ == inHand_.size(); });
    for (auto& batch : inHand_) {
        batch->transmissions.clear();
        spare_.push_back(std::move(batch));
    }
    inHand_.clear();
    decodedCount_ = 0;
    takenBack_ = handedOver_;
}

void DecodeAhead::Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return terminate_ || decodedCount_ < inHand_.size(); });
        if (terminate_) return;
        Batch& batch = *inHand_[decodedCount_];
        lock.unlock();
        Decode(batch);
        lock.lock();
        ++decodedCount_;
        changed_.notify_all();
    }
}

void DecodeAhead::Decode(Batch& batch) const {
    Decoded& out = batch.decoded;
    out.tableRows.clear();
    out.reportText.clear();
    out.reportLines.clear();
    out.counters = {};
    BatchRows rows(out, fieldSeparator_, tableRowsWanted_.load(std::memory_order_relaxed));
    for (const Transmission& t : batch.transmissions) {
        ProcessMessage({t.bytes.data(), t.length}, t.pttId, t.txTime, registry_, options_, rows, out.counters);
    }
}

}  // namespace tessel
