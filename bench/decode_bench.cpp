// Decoding speed: messages per second through the records, and the schedule replay of
// ComputeFixTimes for a PTT that takes a fix every minute.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/decode/fix_bits.h"
#include "core/decode/gps_fix_message.h"
#include "core/decode/transmission_processing.h"
#include "core/formats/protocol.h"
#include "core/registry/ptt_registry.h"
#include "core/registry/settings_store.h"
#include "core/run/decode_options_reader.h"
#include "core/time/calendar_time.h"
#include "msgenc/message_encoder.h"
#include "msgenc/ppf_builder.h"

namespace tessel {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kSeed = 0x2A5C;
constexpr std::uint32_t kSent = 1236427217;  // 2009-03-07 12:00:17

// Encodes a fresh copy each time, since the encipher calls change the bytes in place.
Bytes SixFixes() {
    return msgenc::EncodeFixMessage(msgenc::SampleSixFixes());
}

// An image that is all zeros except a fix interval of 15 and the schedule byte's bit 2, matching
// the 15-minute manual PTT in BM_ProcessTransmissionPlain's settings.
PttParameterImage ManualImage() {
    PttParameterImage image{};
    image[ppf::kFixIntervalOffset] = 15;
    image[ppf::kScheduleOffset] = 1 << 2;  // minutes
    return image;
}

// Tries the 120 offsets from -60 to 59 around the low 16 bits of kSent plus the seed, deciphering
// only the first fix block and one more byte. Negative k wraps through uint32 and the cast to 16
// bits, so k = -1 gives low16(kSent) - 1 + kSeed modulo 65536.
bool AnyKeyFits(const Bytes& sent) {
    for (std::int32_t k = -60; k < 60; ++k) {
        // Rebuilt for each key, because ApplyKeystream changes the bytes in place.
        std::array<std::uint8_t, kFirstFixBytes + 1> head{};
        std::copy_n(sent.begin(), head.size(), head.begin());
        msgenc::ApplyKeystream(head,
                               static_cast<std::uint16_t>((kSent & 0xFFFF) + static_cast<std::uint32_t>(k) + kSeed));
        // A key fits when the first byte's top bit is clear and the first fix block shows no
        // faults.
        if ((head[0] & 0x80) == 0 && FirstFixFaults(ReadFirstFixBlock(head)) == 0) return true;
    }
    return false;
}

// Builds a manual PTT around the image, with seed 0 for plain messages. Each iteration constructs
// the message and decodes the first fix, then each next fix until DecodeNextFix returns false,
// counting one item per message.
void DecodeMessages(benchmark::State& state, const Bytes& sent, std::uint16_t type) {
    const PttParameterImage image = ManualImage();
    PttDecoding ptt;
    ptt.parameters = &image;
    ptt.isManual = true;
    ptt.encryptionType = type;
    ptt.seed = type == 0 ? 0 : kSeed;
    for (auto _ : state) {
        GpsFixMessage v(sent, kSent, ptt, {});
        v.DecodeFirstFix();
        benchmark::DoNotOptimize(v.LongitudeText().data());
        while (v.DecodeNextFix()) benchmark::DoNotOptimize(v.LatitudeText().data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DecodePlain(benchmark::State& state) {
    DecodeMessages(state, SixFixes(), 0);
}

void BM_DecodeType1(benchmark::State& state) {
    Bytes sent = SixFixes();
    msgenc::EncipherType1(sent, kSeed);
    DecodeMessages(state, sent, 1);
}

void BM_DecodeType2ClockInStep(benchmark::State& state) {
    Bytes sent = SixFixes();
    msgenc::EncipherType2(sent, kSeed, kSent);
    DecodeMessages(state, sent, 2);
}

// The worst case: all 120 keys of the default window tried, none fits.
void BM_DecodeType2NoKeyFound(benchmark::State& state) {
    // Searches clocks from 1000 s past kSent for an encipherment whose first byte has its top bit
    // clear while no key in the window fits, so the decoder must try every key. The loop ends only
    // when such a clock is found.
    Bytes sent;
    for (std::uint32_t clock = kSent + 1000;; ++clock) {
        sent = SixFixes();
        msgenc::EncipherType2(sent, kSeed, clock);
        if ((sent[0] & 0x80) == 0 && !AnyKeyFits(sent)) break;
    }
    DecodeMessages(state, sent, 2);
}

void BM_ComputeFixTimesOneMinuteSchedule(benchmark::State& state) {
    msgenc::PpfContents contents;
    contents.periods = {msgenc::DailyPeriod(1, 1)};  // a fix every minute, all day
    const PttParameterImage image = msgenc::BuildHostImage(contents);
    PttDecoding ptt;
    ptt.parameters = &image;
    // The first fix is decoded once, outside the loop, so only ComputeFixTimes is timed.
    GpsFixMessage v(SixFixes(), kSent, ptt, {});
    v.DecodeFirstFix();
    for (auto _ : state) {
        v.ComputeFixTimes(kSent, 66, 10, 37);
        benchmark::DoNotOptimize(v.FixTimes().data());
    }
    state.SetItemsProcessed(state.iterations());
}

// Puts bytes straight into the protocol's message buffer and sets both length and value index to
// their count, as a reader does when a transmission ends; TakeMessage hands the message on and
// zeroes both, so the next Hold starts empty.
class HeldMessage : public Protocol {
public:
    void Hold(const Bytes& bytes, std::uint32_t pttId, std::uint32_t txTime) {
        std::copy(bytes.begin(), bytes.end(), message_.begin());
        length_ = valueIndex_ = static_cast<std::uint16_t>(bytes.size());
        pttId_ = pttId;
        txTime_ = txTime;
    }
    std::span<const std::uint8_t> TakeMessage() override {
        const std::span<const std::uint8_t> held(message_.data(), length_);
        length_ = valueIndex_ = 0;
        return held;
    }
};

// Discards rows but touches each status so that building the rows cannot be optimised away.
class NullSink : public RowSink {
public:
    void AddTableRow(const ConvertedRow& row) override { benchmark::DoNotOptimize(row.status.data()); }
    void QueueReportRow(const ConvertedRow& row) override { benchmark::DoNotOptimize(row.status.data()); }
};

// Whole transmissions, with the registry lookup of each message.
void BM_ProcessTransmissionPlain(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "tessel-bench-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, which is why the string's writable buffer is
    // passed.
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path ini = std::filesystem::path(folder) / "Tessel.ini";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // SettingsStore reads it.
    std::ofstream(ini) << "[PTTProperties]\nPTT123456=USER,Yes,123456,0000000,15,minutes,0,0\n";
    {
        SettingsStore settings(ini);
        PttRegistry registry(settings);
        const DecodeOptions options = ReadDecodeOptions(settings);
        HeldMessage reader;
        NullSink sink;
        TransmissionCounters counters;
        const Bytes message = SixFixes();
        for (auto _ : state) {
            // Held again on every iteration, because processing takes the message.
            reader.Hold(message, 123456, kSent);
            ProcessTransmission(reader, registry, options, sink, counters);
        }
        state.SetItemsProcessed(state.iterations());
    }
    std::filesystem::remove_all(folder);
}

BENCHMARK(BM_DecodePlain);
BENCHMARK(BM_DecodeType1);
BENCHMARK(BM_DecodeType2ClockInStep);
BENCHMARK(BM_DecodeType2NoKeyFound);
BENCHMARK(BM_ComputeFixTimesOneMinuteSchedule);
BENCHMARK(BM_ProcessTransmissionPlain);

}  // namespace
}  // namespace tessel
