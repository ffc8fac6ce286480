// Byte layout of a case (values of several bytes big-endian):
//
//   0       flags: bit 0 any transmission time (else 1996..2105); bit 1 the fix's day, hour and
//           minute as they come, valid or not (else a fix up to 45 days before the transmission);
//           bit 2 a scheduler start time, bit 3 any one (else up to 3 years before the transmission)
//   1-4     transmission time
//   5-6     day of year (9 bits), or the fix's age in minutes
//   7, 8    hour, minute
//   9       message: format (bits 0-1), one of the seven lengths (bits 2-7)
//   10-13   scheduler start time
//   14      number of periods - 1, modulo 12
//   15-     19 bytes a period:
//     +0    bit 0 anchored, bits 1-2 interval unit, bits 3-7 next code (16-31: the following record)
//     +1-2  days: anchored, modulo 368; relative, modulo 40 or (top bit) any
//     +3    cycle days: below 32, 0; below 224, 1-3; else as it is
//     +4    3 windows of 5 bytes: day (up to one past the cycle), start minute (modulo 1440, or
//           with the top bit up to 32767), hours (modulo 26, or 224-255), interval

#include "fix_times_case.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "core/decode/gps_fix_message.h"
#include "core/time/calendar_time.h"
#include "literal_fix_schedule.h"
#include "msgenc/ppf_builder.h"

namespace tessel::test {
namespace {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint8_t U8() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
    std::uint16_t U16() {
        const unsigned high = U8();
        return static_cast<std::uint16_t>((high << 8) | U8());
    }
    std::uint32_t U32() {
        const std::uint32_t high = U16();
        return (high << 16) | U16();
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

constexpr std::uint32_t k1996 = 820454400;
constexpr std::size_t kLengths[] = {11, 15, 19, 23, 24, 27, 28};

msgenc::SchedulePeriod ReadPeriod(ByteReader& in) {
    msgenc::SchedulePeriod p;
    const std::uint8_t head = in.U8();
    p.anchored = (head & 1) != 0;
    p.intervalUnit = static_cast<std::uint8_t>((head >> 1) & 3);
    const unsigned next = head >> 3;
    p.next = static_cast<std::uint8_t>(next < 16 ? next : 0);
    const std::uint16_t days = in.U16();
    if (p.anchored) {
        p.days = static_cast<std::uint16_t>(days % 368);
    } else {
        p.days = (days & 0x8000) != 0 ? days : static_cast<std::uint16_t>(days % 40);
    }
    const std::uint8_t cycle = in.U8();
    p.cycleDays = static_cast<std::uint8_t>(cycle < 32 ? 0 : cycle < 224 ? 1 + cycle % 3 : cycle);
    for (auto& w : p.windows) {
        const std::uint8_t day = in.U8();
        w.day = p.cycleDays < 8 ? static_cast<std::uint8_t>(day % (p.cycleDays + 2)) : day;
        const std::uint16_t start = in.U16();
        w.startMinute = (start & 0x8000) != 0 ? static_cast<std::uint16_t>(start & 0x7FFF)
                                              : static_cast<std::uint16_t>(start % 1440);
        const std::uint8_t hours = in.U8();
        w.hours = hours < 224 ? hours % 26 : hours;
        w.interval = in.U8();
    }
    return p;
}

std::string Times(const std::array<std::int32_t, 6>& times) {
    std::string text;
    for (std::int32_t t : times) text += " " + std::to_string(t);
    return text;
}

}  // namespace

FixTimesCase FixTimesCaseFromBytes(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    FixTimesCase c;
    const std::uint8_t flags = in.U8();
    const std::uint32_t tx = in.U32();
    c.txTime = (flags & 1) != 0 ? tx : k1996 + tx % 3400000000u;

    const std::uint16_t dayOrAge = in.U16();
    const std::uint8_t hour = in.U8();
    const std::uint8_t minute = in.U8();
    if ((flags & 2) != 0) {
        c.message.dayOfYear = dayOrAge & 0x1FF;
        c.message.hour = hour % 32;
        c.message.minute = minute % 64;
    } else {
        const CalendarTime fix = SecondsToCalendar(c.txTime - 60u * dayOrAge);
        c.message.dayOfYear = fix.dayOfYear;
        c.message.hour = fix.hour;
        c.message.minute = fix.minute;
    }
    const std::uint8_t size = in.U8();
    c.message.format = size & 3;
    c.message.length = kLengths[(size >> 2) % std::size(kLengths)];
    c.message.laterFixes.resize(5);

    const std::uint32_t start = in.U32();
    if ((flags & 4) != 0) {
        const std::uint32_t at = (flags & 8) != 0 ? start : c.txTime - start % (3 * 365 * 86400u);
        c.schedulerStartTime = static_cast<std::int32_t>(at);
    }

    msgenc::PpfContents contents;
    contents.periods.resize(in.U8() % 12 + 1);
    for (auto& period : contents.periods) period = ReadPeriod(in);
    c.image = msgenc::BuildHostImage(contents);
    return c;
}

Comparison CompareWithLiteralReplay(const FixTimesCase& c, std::uint64_t budget) {
    const msgenc::FixMessage& m = c.message;
    const unsigned fixCount = msgenc::FixCapacity(m.format, m.length);
    const auto expected = literal::ComputeFixTimes(c.image, c.schedulerStartTime, fixCount, c.txTime, m.dayOfYear,
                                                   m.hour, m.minute, budget);
    if (!expected) return {Agreement::kTooCostly, {}, false};

    PttDecoding ptt;
    ptt.parameters = &c.image;
    ptt.schedulerStartTime = c.schedulerStartTime;
    GpsFixMessage v(msgenc::EncodeFixMessage(m), c.txTime, ptt, DecodeOptions{});
    v.DecodeFirstFix();
    const literal::FixTimes actual{v.FirstFixTime(), v.FixTimes()};
    const bool olderFixes = actual.fixTimes[1] != -1;
    if (actual == *expected) return {Agreement::kSame, {}, olderFixes};

    char head[160];
    std::snprintf(head, sizeof head, "tx %u, fix day %u %02u:%02u, %u fixes, scheduler start %d:", c.txTime,
                  unsigned{m.dayOfYear}, unsigned{m.hour}, unsigned{m.minute}, fixCount, c.schedulerStartTime);
    std::string detail = head;
    detail += "\n  product " + std::to_string(actual.firstFixTime) + " |" + Times(actual.fixTimes);
    detail += "\n  literal " + std::to_string(expected->firstFixTime) + " |" + Times(expected->fixTimes);
    return {Agreement::kDifferent, detail, olderFixes};
}

}  // namespace tessel::test
