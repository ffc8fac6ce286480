// A PTT parameter image (the first 1176 bytes of a .ppf file) through the conversion to host
// form and the replay of its fix schedule, then the fix times of a message decoded with it.
//
//   bytes 0-1175     the image in file form; a shorter input is a short file (the rest is zero)
//   bytes 1176-1179  the time the replay starts from, big-endian
//   bytes 1180-1183  the transmission time of the message, big-endian
//   bytes 1184-1187  fix 1: day of year (9 bits), hour, minute
//   bytes 1188-1191  the scheduler start time, big-endian and signed (negative: none)

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/decode/fix_schedule.h"
#include "core/decode/gps_fix_message.h"
#include "core/registry/parameter_image.h"
#include "fuzz_world.h"
#include "msgenc/message_encoder.h"

namespace {

using namespace tessel;
using tessel::fuzz::Require;

constexpr std::size_t kControlBytes = 16;
constexpr int kScheduleSteps = 64;

std::uint32_t BigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void ReplaySchedule(const PttParameterImage& image, std::uint32_t t) {
    FixSchedule schedule;
    auto fix = schedule.Restart(t, image);
    for (int step = 0; fix && step < kScheduleSteps; ++step) {
        Require(*fix > t, "each scheduled fix lies after the time asked for");
        t = *fix;
        if (step == kScheduleSteps / 2) {
            const std::uint32_t before = schedule.Position();
            schedule.SkipAhead(t + 7 * 86400u, 6);
            Require(schedule.Position() >= before, "skipping never goes back");
            t = schedule.Position();
        }
        fix = schedule.NextFixTime(t);
    }
    if (!fix) Require(!schedule.NextFixTime(t), "an ended schedule stays ended");
}

void DecodeWith(const PttParameterImage& image, bool manual, std::int32_t start, std::uint32_t txTime,
                const std::uint8_t* fix1) {
    msgenc::FixMessage m;
    m.dayOfYear = static_cast<std::uint16_t>(((fix1[0] & 1u) << 8) | fix1[1]);
    m.hour = static_cast<std::uint8_t>(fix1[2] % 25);
    m.minute = static_cast<std::uint8_t>(fix1[3] % 61);
    m.laterFixes.resize(5);
    const auto bytes = msgenc::EncodeFixMessage(m);

    PttDecoding ptt;
    ptt.parameters = &image;
    ptt.isManual = manual;
    ptt.schedulerStartTime = start;
    GpsFixMessage record(bytes, txTime, ptt, DecodeOptions{});
    if (!record.IsGpsMessage()) return;
    record.DecodeFirstFix();
    for (std::uint16_t k = 2; k <= record.FixCount(); ++k) record.DecodeNextFix();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PttParameterImage image{};
    std::memcpy(image.data(), data, std::min(size, image.size()));
    std::array<std::uint8_t, kControlBytes> control{};
    if (size > image.size())
        std::memcpy(control.data(), data + image.size(), std::min(size - image.size(), kControlBytes));

    ConvertToHostForm(image);
    ReplaySchedule(image, BigEndian(&control[0]));
    const std::uint32_t txTime = BigEndian(&control[4]);
    const auto start = static_cast<std::int32_t>(BigEndian(&control[12]));
    DecodeWith(image, false, start, txTime, &control[8]);
    DecodeWith(image, true, -1, txTime, &control[8]);
    return 0;
}
