#include "core/decode/gps_fix_message.h"

#include <algorithm>

#include "core/decode/fix_bits.h"
#include "core/registry/ptt_registry.h"
#include "core/time/calendar_time.h"

namespace tessel {
namespace {

constexpr std::uint16_t kType1 = 1;
constexpr std::uint16_t kType2 = 2;

// With 65536 candidates every seed has been tried once: a wider window only repeats them, and
// the first success would be the same.
constexpr std::int32_t kWidestSearch = 32768;

PttDecoding PttAt(const PttRegistry& registry, std::size_t index) {
    PttDecoding ptt;
    ptt.parameters = &registry.ParameterImage(index);
    ptt.isManual = registry.IsManual(index);
    ptt.schedulerStartTime = registry.SchedulerStartTime(index);
    ptt.encryptionType = registry.EncryptionType(index);
    ptt.seed = registry.Seed(index);
    return ptt;
}

}  // namespace

GpsFixMessage::GpsFixMessage(std::span<const std::uint8_t> message, std::uint32_t txTime, const PttRegistry& registry,
                             std::size_t index, const DecodeOptions& options)
    : GpsFixMessage(message, txTime, PttAt(registry, index), options) {}

GpsFixMessage::GpsFixMessage(std::span<const std::uint8_t> message, std::uint32_t txTime, const PttDecoding& ptt,
                             const DecodeOptions& options)
    : TransmissionMessage(message, txTime),
      isManual_(ptt.isManual),
      alphanumeric_(options.alphanumeric),
      schedulerStartTime_(ptt.schedulerStartTime),
      parameters_(ptt.parameters) {
    if (ptt.seed != 0) Decipher(ptt.encryptionType, ptt.seed, options.searchLimit);
}

bool GpsFixMessage::HasGpsLength(std::size_t length) {
    switch (length) {
        case 11:
        case 15:
        case 19:
        case 23:
        case 24:
        case 27:
        case 28:
            return true;
        default:
            return false;
    }
}

bool GpsFixMessage::IsGpsMessage() const {
    return HasGpsLength() && (message_[0] & 0x80) == 0 && txTime_ != kTimeUnknown;
}

void GpsFixMessage::Decipher(std::uint16_t encryptionType, std::uint16_t seed, std::int32_t searchLimit) {
    if (!HasGpsLength()) return;
    if (encryptionType == kType1) {
        SetSeed(seed);
        ApplyKeystream(MutableMessage());
    } else if (encryptionType == kType2) {
        DecipherType2(seed, searchLimit);
    }
}

// The key mixes in the transmitter's clock, which may differ from the recorded transmission
// time: try offsets 0, -1, 1, -2, 2, ... seconds and keep the first whose fix-1 block is valid.
// Each trial deciphers only the fix-1 block into a scratch copy; the whole message is
// deciphered once, with the key found.
void GpsFixMessage::DecipherType2(std::uint16_t seed, std::int32_t searchLimit) {
    backup_ = message_;
    const std::int32_t limit = std::min(searchLimit, kWidestSearch);
    for (std::int32_t k = 0; k < limit; k = (k >= 0) ? -(k + 1) : -k) {
        const auto key = static_cast<std::uint16_t>((txTime_ & 0xFFFFu) + static_cast<std::uint32_t>(k) + seed);
        std::array<std::uint8_t, kFirstFixBytes + 1> head{};
        std::copy_n(message_.begin(), head.size(), head.begin());
        SetSeed(key);
        ApplyKeystream(head);
        if ((head[0] & 0x80) != 0) continue;
        if (FirstFixFaults(ReadFirstFixBlock(head)) != 0) continue;
        SetSeed(key);
        ApplyKeystream(MutableMessage());
        return;
    }
    unrecoverable_ = true;
}

}  // namespace tessel
