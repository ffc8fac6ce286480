// Times of the fixes of a message. The message gives only the day of year, hour and minute of
// fix 1; the year comes from the transmission time, and the older fixes' times from the PTT's
// fix interval (manual entry) or from a replay of its programmed schedule.

#include <algorithm>

#include "core/decode/fix_schedule.h"
#include "core/decode/gps_fix_message.h"

namespace tessel {
namespace {

constexpr std::uint32_t kUnitSeconds[4] = {1, 60, 3600, 86400};
constexpr std::uint32_t kFirstLookBack = 86400;

}  // namespace

void GpsFixMessage::ComputeFixTimes(std::uint32_t txTime, unsigned dayOfYear, unsigned hour, unsigned minute) {
    fixTimes_.fill(-1);
    firstFixTime_ = -1;
    if (dayOfYear < 1 || dayOfYear > 366 || hour > 23 || minute > 59 || parameters_ == nullptr) return;

    const CalendarTime tx = SecondsToCalendar(txTime);
    CalendarTime fix;
    // A day of year later than the transmission's was taken in the previous year.
    fix.year = static_cast<std::uint16_t>(tx.year - (dayOfYear > tx.dayOfYear ? 1 : 0));
    fix.dayOfYear = static_cast<std::uint16_t>(dayOfYear);
    fix.hour = static_cast<std::uint8_t>(hour);

    const PttParameterImage& image = *parameters_;
    if (isManual_) {
        const std::uint32_t unit = (image[ppf::kScheduleOffset] >> 2) & 3u;
        const std::uint32_t interval = image[ppf::kFixIntervalOffset] * kUnitSeconds[unit];
        // Round the minute down to the interval; an interval under a minute leaves it as it is.
        std::uint32_t rounded = minute;
        if (interval >= 3600) {
            rounded = 0;
        } else if (interval >= 60) {
            const std::uint32_t step = interval / 60;
            rounded = minute / step * step;
        }
        fix.minute = static_cast<std::uint8_t>(rounded);
        const auto t0 = CalendarToSeconds(fix);
        if (!t0) return;
        firstFixTime_ = static_cast<std::int32_t>(*t0);
        for (std::size_t i = 0; i < kMaxFixes; ++i)
            fixTimes_[i] = static_cast<std::int32_t>(*t0 - static_cast<std::uint32_t>(i) * interval);
        return;
    }

    fix.minute = static_cast<std::uint8_t>(minute);
    const auto t0 = CalendarToSeconds(fix);
    if (!t0) return;
    firstFixTime_ = static_cast<std::int32_t>(*t0);
    ScheduledFixTimes(*t0);
}

// The latest scheduled fix times at or before t0, newest first. Without a scheduler start time
// the replay starts one day back and, while it finds fewer times than the message has fixes,
// twice as far back again, as long as that stays after 1970.
void GpsFixMessage::ScheduledFixTimes(std::uint32_t t0) {
    const bool hasStart = schedulerStartTime_ >= 0;
    const auto start = static_cast<std::uint32_t>(schedulerStartTime_);
    if (hasStart && t0 < start) return;

    FixSchedule schedule;
    std::array<std::uint32_t, kMaxFixes> ring{};
    std::size_t r = 0;
    std::size_t n = 0;
    std::uint32_t lookBack = kFirstLookBack;
    std::uint32_t t = t0;
    for (;;) {
        t = hasStart ? start : t - lookBack;
        ring.fill(0);
        r = 0;
        n = 0;
        // Fixes after t0 are of no use: the replay ends once none up to it can come.
        if (schedule.Restart(t, *parameters_, t0)) {
            while (const auto x = schedule.NextFixTime(t)) {
                if (*x > t0) break;
                // Only the last few fixes before t0 are kept: pass over the rest of a window at once.
                const std::uint32_t passed = schedule.SkipAhead(t0, kMaxFixes);
                t = passed != 0 ? schedule.Position() : *x;
                r = (r + 1) % kMaxFixes;
                n = std::min<std::size_t>(n + 1 + passed, kMaxFixes);
                ring[r] = t;
            }
        }
        if (hasStart || n >= fixCount_) break;
        if (lookBack > t0 / 2 || lookBack > t / 2) break;  // the next pass would start before 1970
        lookBack *= 2;
    }
    for (std::size_t i = 0; i < n; ++i) fixTimes_[i] = static_cast<std::int32_t>(ring[(r + kMaxFixes - i) % kMaxFixes]);
}

}  // namespace tessel
