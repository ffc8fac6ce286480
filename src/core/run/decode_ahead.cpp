/*
 * Passes transmissions in batches from the caller to a worker thread and gives back their decoded
 * output in the order they were handed over. Each batch moves from the caller's open slot to the
 * inHand_ queue (Waiting, Decoding, Decoded) and, after TakeDecoded, to the spare_ pool for reuse.
 * The mutex guards inHand_, spare_, the batch states and terminate_; undecoded_ is atomic so that
 * Add can test it without the lock. Serve decodes the oldest waiting batch, while Dispatch decodes
 * one on the caller's thread when the worker already has enough to do.
 */
#include "core/run/decode_ahead.h"

#include <algorithm>

#include "core/decode/transmission_processing.h"
#include "core/run/report_row_line.h"

namespace tessel {
namespace {

// Rows as the run engine would take them: the table's copy and the report's line.
class BatchRows final : public RowSink {
public:
    BatchRows(DecodeAhead::Decoded& decoded, std::string_view separator, bool tableRows)
        : decoded_(decoded), separator_(separator), tableRows_(tableRows) {}

    // The PTT of the transmission whose rows come next (their text of it is its decimal form).
    void SetPtt(std::uint32_t pttId) { pttId_ = pttId; }

    void AddTableRow(const ConvertedRow& row) override {
        if (tableRows_) decoded_.tableRows.push_back(row);
    }

    void QueueReportRow(const ConvertedRow& row) override {
        const std::size_t start = decoded_.reportBytes.size();
        AppendReportLine(row, separator_, decoded_.reportBytes);
        decoded_.reportBytes.append("\r\n");
        // Each line records its byte length with the CR LF, its PTT and whether it has a fix, so a
        // report line of 40 bytes is recorded as 42 and reportBytes can be cut back into lines.
        decoded_.reportLines.push_back({decoded_.reportBytes.size() - start, pttId_, row.fixNumber != 0});
    }

private:
    DecodeAhead::Decoded& decoded_;
    std::string_view separator_;
    const bool tableRows_;
    std::uint32_t pttId_ = 0;
};

}  // namespace

DecodeAhead::DecodeAhead(const PttRegistry& registry) : registry_(registry) {}

DecodeAhead::~DecodeAhead() {
    {
        std::lock_guard lock(mutex_);
        // Serve checks terminate_ before taking another batch, so a batch being decoded is
        // finished first, and batches still waiting stay undecoded.
        terminate_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void DecodeAhead::StartRun(const DecodeOptions& options, std::string_view fieldSeparator) {
    // Discard takes the same mutex itself, so it must run before the lock here; batches of an
    // earlier run are settled before the options change.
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
    // Longer messages are cut to the 32-byte array, which also keeps the length within uint8_t.
    t.length = static_cast<std::uint8_t>(std::min(message.size(), t.bytes.size()));
    std::copy_n(message.begin(), t.length, t.bytes.begin());
    // The thread is behind when it has two batches to decode: this one is then decoded here.
    const std::size_t size = open_->transmissions.size();
    // With the thread idle, the 16th transmission already sends the batch off. Otherwise the batch
    // grows to 128, and then goes to the thread when it has fewer than two batches pending, else
    // it is decoded here. The relaxed load is only a hint, since Dispatch checks again under the
    // lock.
    if (size >= kBatchTransmissions) {
        Dispatch(2);
    } else if (size >= kFirstBatchTransmissions && undecoded_.load(std::memory_order_relaxed) == 0) {
        Dispatch(1);
    }
}

void DecodeAhead::HandOver() {
    // The last batch of a file is waited for: decoded here unless the thread is idle.
    Dispatch(1);
}

void DecodeAhead::Dispatch(std::size_t threadBehindAt) {
    // There is nothing to hand over, so a HandOver right after a full batch was dispatched does
    // nothing.
    if (!open_ || open_->transmissions.empty()) return;
    bool decodeHere = false;
    {
        std::lock_guard lock(mutex_);
        decodeHere = undecoded_ >= threadBehindAt;
        if (!decodeHere) {
            open_->state = State::Waiting;
            PutInHand(std::move(open_));
            // The thread starts with the first batch handed to it and runs until the destructor.
            if (!thread_.joinable()) thread_ = std::thread([this] { Serve(); });
        }
    }
    if (!decodeHere) {
        changed_.notify_all();
        return;
    }
    // The batch is decoded outside the lock and is not in inHand_ yet, so the thread cannot take
    // it. Going in afterwards puts it behind every batch handed over before it, which keeps the
    // order.
    Decode(*open_);
    open_->state = State::Decoded;
    std::lock_guard lock(mutex_);
    PutInHand(std::move(open_));
}

void DecodeAhead::PutInHand(std::unique_ptr<Batch> batch) {
    // Only batches for the thread count in undecoded_; Serve takes one off when it finishes a
    // batch.
    if (batch->state != State::Decoded) ++undecoded_;
    inHand_.push_back(std::move(batch));
    ++handedOver_;
}

bool DecodeAhead::TakeDecoded(Decoded& decoded, bool wait) {
    std::unique_lock lock(mutex_);
    // Only the front batch counts, so a later batch that is decoded first still waits behind an
    // older one. When waiting, an empty inHand_ also ends the wait, and the result is then false.
    auto ready = [this] { return !inHand_.empty() && inHand_.front()->state == State::Decoded; };
    if (wait) changed_.wait(lock, [&] { return inHand_.empty() || ready(); });
    if (!ready()) return false;
    std::unique_ptr<Batch> batch = std::move(inHand_.front());
    inHand_.pop_front();
    ++takenBack_;
    // The swap gives the caller the output and keeps the caller's old buffers in the batch, which
    // Decode clears before it uses them again.
    std::swap(decoded, batch->decoded);
    batch->transmissions.clear();
    spare_.push_back(std::move(batch));
    return true;
}

void DecodeAhead::Discard() {
    if (open_) open_->transmissions.clear();
    std::unique_lock lock(mutex_);
    // A batch being decoded is the thread's until it is done.
    changed_.wait(lock, [this] {
        return std::none_of(inHand_.begin(), inHand_.end(), [](const auto& b) { return b->state == State::Decoding; });
    });
    for (auto& batch : inHand_) {
        batch->transmissions.clear();
        spare_.push_back(std::move(batch));
    }
    inHand_.clear();
    undecoded_ = 0;
    // Waiting batches go back to the pool undecoded. Making takenBack_ equal handedOver_ brings
    // InHand() to zero.
    takenBack_ = handedOver_;
}

void DecodeAhead::Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        Batch* next = nullptr;
        changed_.wait(lock, [&] {
            const auto waiting =
                std::find_if(inHand_.begin(), inHand_.end(), [](const auto& b) { return b->state == State::Waiting; });
            next = waiting == inHand_.end() ? nullptr : waiting->get();
            return terminate_ || next != nullptr;
        });
        if (terminate_) return;
        // A Decoding batch is the thread's own, and Discard waits for it; the lock is released
        // during decoding so that the caller can go on adding and taking.
        next->state = State::Decoding;
        lock.unlock();
        Decode(*next);
        lock.lock();
        next->state = State::Decoded;
        --undecoded_;
        changed_.notify_all();
    }
}

void DecodeAhead::Decode(Batch& batch) const {
    Decoded& out = batch.decoded;
    out.tableRows.clear();
    out.reportBytes.clear();
    out.reportLines.clear();
    out.counters = {};
    // The output buffers and counters are reset for each batch. options_ and fieldSeparator_ are
    // the values StartRun set.
    BatchRows rows(out, fieldSeparator_, tableRowsWanted_.load(std::memory_order_relaxed));
    for (const Transmission& t : batch.transmissions) {
        rows.SetPtt(t.pttId);
        ProcessMessage({t.bytes.data(), t.length}, t.pttId, t.txTime, registry_, options_, rows, out.counters);
    }
}

}  // namespace tessel
