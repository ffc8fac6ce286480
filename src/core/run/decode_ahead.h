#pragma once
// Decodes the transmissions of a file run on a thread of its own while the run reads and parses
// the next lines: the run adds each transmission as its reader hands it on, and takes back, in
// the order they were added, the table rows and report lines they became. Transmissions travel
// in batches, so that a hand-over costs nothing next to the decoding. When the thread is behind,
// a full batch is decoded on the caller's thread instead, so that both keep busy; the caller
// keeps at most a few batches in hand, so that memory stays flat however long the input.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/decode/converted_row.h"
#include "core/decode/decode_options.h"
#include "core/run/report_batches.h"

namespace tessel {

class PttRegistry;

class DecodeAhead {
public:
    // Small enough that a file of a few thousand transmissions keeps both threads busy; an idle
    // thread gets a smaller batch at once (the first of a file).
    static constexpr std::size_t kBatchTransmissions = 128;
    static constexpr std::size_t kFirstBatchTransmissions = 16;

    // What a batch of transmissions became, in order.
    struct Decoded {
        std::vector<ConvertedRow> tableRows;
        std::string reportBytes;  // the report lines, each ended by CR LF
        std::vector<ReportBatches::Line> reportLines;
        TransmissionCounters counters;  // examined is counted by whoever takes the messages
    };

    // The registry is only read, between a run's Start and its end.
    explicit DecodeAhead(const PttRegistry& registry);
    // Finishes the batch being decoded, then stops.
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // Before a run's first transmission; forgets anything left in hand.
    void StartRun(const DecodeOptions& options, std::string_view fieldSeparator);
    // Keeps a copy of the message; a full batch goes to the thread, or is decoded here.
    void Add(std::span<const std::uint8_t> message, std::uint32_t pttId, std::uint32_t txTime);
    // Hands over the transmissions added since the last full batch (or decodes them here).
    void HandOver();
    // Batches handed over and not yet taken back.
    std::size_t InHand() const { return handedOver_ - takenBack_; }
    // The oldest batch in hand, once decoded (`wait` waits for it); false when there is none, or
    // it is not decoded yet. What `decoded` held is kept for a later batch.
    bool TakeDecoded(Decoded& decoded, bool wait);
    // Drops every batch in hand and the transmissions not yet handed over.
    void Discard();
    // Thread-safe: a table that is full takes no more rows; until StartRun, none are made.
    void StopTableRows() { tableRowsWanted_ = false; }

private:
    struct Transmission {
        std::uint32_t pttId = 0;
        std::uint32_t txTime = 0;
        std::uint8_t length = 0;
        std::array<std::uint8_t, 32> bytes{};
    };
    enum class State { Waiting, Decoding, Decoded };
    struct Batch {
        std::vector<Transmission> transmissions;
        Decoded decoded;
        State state = State::Waiting;
    };

    void Serve();
    // Also on the caller's thread: it reads only the batch and what StartRun set.
    void Decode(Batch& batch) const;
    // The open batch to the thread, or decoded here when the thread has that many to decode.
    void Dispatch(std::size_t threadBehindAt);
    // Under the lock: the batch goes in hand behind the others.
    void PutInHand(std::unique_ptr<Batch> batch);
    std::unique_ptr<Batch> SpareBatch();

    const PttRegistry& registry_;
    DecodeOptions options_;
    std::string fieldSeparator_;

    // The caller's side: the batch filling, and the batches handed over and taken back.
    std::unique_ptr<Batch> open_;
    std::size_t handedOver_ = 0;
    std::size_t takenBack_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Batch>> inHand_;  // oldest first
    // Of those in hand, waiting or being decoded; changed under the lock, read without it too.
    std::atomic<std::size_t> undecoded_{0};
    std::vector<std::unique_ptr<Batch>> spare_;
    bool terminate_ = false;
    std::atomic<bool> tableRowsWanted_{true};
    std::thread thread_;
};

}  // namespace tessel
