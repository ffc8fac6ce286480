// The replay of a PTT's programmed schedule; the records it reads are drawn in schedule_record.h.
#include "core/decode/fix_schedule.h"

#include <algorithm>

#include "core/decode/schedule_record.h"

namespace tessel {
namespace {

constexpr std::uint16_t kNoEnd = 65535;
constexpr unsigned kLastRecord = kLastScheduleRecord;
// Time ends where the seconds count ends (2106): a schedule that gets there ends.
constexpr std::uint64_t kLastSecond = 0xFFFFFFFFu;

// Bounds that keep a faulty image from stepping without end.
constexpr unsigned kChainSteps = kScheduleChainSteps;
constexpr unsigned kPeriodsWithoutCycle = 12;
constexpr std::uint32_t kNormaliseSteps = 1000000;

using Record = ScheduleRecord;

unsigned NextRecord(const PttParameterImage& image, unsigned q) {
    return NextScheduleRecord(image, q);
}

unsigned NextAnchored(const PttParameterImage& image, unsigned q) {
    return NextAnchoredScheduleRecord(image, q);
}

// Whether a replay can reach an anchored period: records 0-11, and record 14, where a next code
// of 15 leads when its period is passed over.
bool HasAnchoredPeriod(const PttParameterImage& image) {
    for (unsigned r = 0; r <= kLastRecord; ++r)
        if (Record(image, r).Anchored()) return true;
    return Record(image, 14).Anchored();
}

}  // namespace

std::optional<std::uint32_t> FixSchedule::Restart(std::uint32_t t, const PttParameterImage& image,
                                                  std::uint32_t horizon) {
    return Position(t, image, horizon, false);
}

std::optional<std::uint32_t> FixSchedule::RestartAtOrAfter(std::uint32_t t, const PttParameterImage& image,
                                                           std::uint32_t horizon) {
    return Position(t, image, horizon, true);
}

std::optional<std::uint32_t> FixSchedule::Position(std::uint32_t t, const PttParameterImage& image,
                                                   std::uint32_t horizon, bool withT) {
    image_ = &image;
    horizon_ = horizon;
    goesBack_ = HasAnchoredPeriod(image);
    period_ = previousPeriod_ = 0;
    window_ = 0;
    cycle_ = 0;
    ended_ = false;
    SetNow(t);
    if (Record(image, 0).Anchored()) FindAnchoredPeriod();
    if (Record(image, period_).Next() == kNextEnds) return Result(Step::kEnded);
    periodEndDay_ = NowCalendar().dayNumber;  // a relative period starts today
    SetPeriodDays();
    if (Record(image, period_).CycleDays() == 0) {
        if (AdvancePeriod() == Step::kEnded) return Result(Step::kEnded);
        ResetWindow();
    } else {
        LocateWindow();
    }
    candidate_ = windowStart_;
    if (withT && t > 0) {
        // The periods and windows stay those of t's day; only the comparisons start a second earlier.
        NowCalendar();
        now_ = t - 1;
    }
    return Result(Normalise());
}

std::optional<std::uint32_t> FixSchedule::NextFixTime(std::uint32_t t) {
    if (ended_ || image_ == nullptr || Record(*image_, period_).Next() == kNextEnds) return Result(Step::kEnded);
    SetNow(t);
    if (candidate_ + std::uint64_t{interval_} > kLastSecond) return Result(Step::kEnded);
    candidate_ += interval_;
    return Result(Normalise());
}

std::uint32_t FixSchedule::SkipAhead(std::uint32_t limit, std::uint32_t keep) {
    if (ended_ || image_ == nullptr || interval_ == 0) return 0;
    const std::uint64_t periodEnd = std::uint64_t{periodEndDay_} * kSecondsPerDay;
    std::uint64_t last = std::min<std::uint64_t>({std::uint64_t{windowEnd_}, periodEnd});
    if (last == 0) return 0;
    last = std::min<std::uint64_t>(last - 1, limit);
    if (last <= candidate_) return 0;
    const std::uint64_t ahead = (last - candidate_) / interval_;
    if (ahead <= keep) return 0;
    const auto passed = static_cast<std::uint32_t>(ahead - keep);
    candidate_ += passed * interval_;
    return passed;
}

std::optional<std::uint32_t> FixSchedule::Result(Step step) {
    if (step == Step::kEnded) {
        ended_ = true;
        return std::nullopt;
    }
    return candidate_;
}

void FixSchedule::SetNow(std::uint32_t t) {
    now_ = t;
    nowCalendarStale_ = true;
}

// Most steps stay inside a window and never look at the calendar.
const CalendarTime& FixSchedule::NowCalendar() {
    if (nowCalendarStale_) {
        nowCalendar_ = SecondsToCalendar(now_);
        nowCalendarStale_ = false;
    }
    return nowCalendar_;
}

// Moves candidate onto the first fix time after now, passing closed windows and ended periods.
//
// A state that comes back can only repeat until the step bound ends the schedule, so it ends at
// once: a candidate that an interval of 0 never moves, or a period change that returns to the
// same period, days and candidate as an earlier one (checked at powers of two), such as periods of
// no days in a loop, or a period that its own catch-up steps leave again for itself. Steps of one
// interval inside a window are taken together, and counted one by one against the bound.
FixSchedule::Step FixSchedule::Normalise() {
    struct PeriodState {
        std::uint8_t period;
        std::uint16_t startDay;
        std::uint16_t endDay;
        std::uint32_t candidate;
        bool operator==(const PeriodState&) const = default;
    };
    std::optional<PeriodState> mark;
    std::uint32_t advances = 0;
    for (std::uint32_t steps = 0; steps < kNormaliseSteps; ++steps) {
        if (PastHorizon()) return Step::kEnded;
        const std::uint64_t periodEnd = std::uint64_t{periodEndDay_} * kSecondsPerDay;
        if (candidate_ >= periodEnd) {
            if (AdvancePeriod() == Step::kEnded) return Step::kEnded;
            ResetWindow();
            if (windowPastTime_) return Step::kEnded;
            candidate_ = windowStart_;
            const PeriodState state{period_, periodStartDay_, periodEndDay_, candidate_};
            if (state == mark) return Step::kEnded;
            ++advances;
            if ((advances & (advances - 1)) == 0) mark = state;
            continue;
        }
        if (candidate_ >= windowEnd_) {
            NextWindow();
            if (windowPastTime_) return Step::kEnded;
            candidate_ = windowStart_;
        } else if (candidate_ <= now_) {
            if (interval_ == 0) return Step::kEnded;
            // The steps up to the first time after now, or to the window's or the period's end.
            const std::uint64_t target = std::min({std::uint64_t{now_} + 1, std::uint64_t{windowEnd_}, periodEnd});
            const std::uint64_t count = (target - candidate_ + interval_ - 1) / interval_;
            const std::uint64_t next = candidate_ + count * interval_;
            if (count > kNormaliseSteps - steps || next > kLastSecond) return Step::kEnded;
            steps += static_cast<std::uint32_t>(count - 1);
            candidate_ = static_cast<std::uint32_t>(next);
        } else {
            return Step::kFix;
        }
    }
    return Step::kEnded;
}

// The candidate itself may pass the horizon and come back: a later window can open earlier in the
// cycle, and a period change can go back to the new period's start. Only anchored periods go back
// further than the current cycle of the period, or than its end (where a relative period starts),
// so without them the replay is done once both lie past the horizon.
bool FixSchedule::PastHorizon() const {
    if (goesBack_ || horizon_ == 0xFFFFFFFF) return false;
    const std::uint64_t cycleDay = std::uint64_t{cycle_} * Record(*image_, period_).CycleDays() + periodStartDay_;
    return std::min<std::uint64_t>(cycleDay, periodEndDay_) * kSecondsPerDay > horizon_;
}

FixSchedule::Step FixSchedule::AdvancePeriod() {
    const PttParameterImage& image = *image_;
    for (unsigned passed = 0; passed < kPeriodsWithoutCycle; ++passed) {
        const unsigned next = Record(image, period_).Next();
        if (next == kNextEnds) return Step::kEnded;
        previousPeriod_ = period_;
        if (next == kNextFollowing) {
            period_ = static_cast<std::uint8_t>(NextRecord(image, period_));
        } else {
            period_ = static_cast<std::uint8_t>(next == 13 ? 0 : next - 1);
        }

        const bool wasAnchored = Record(image, previousPeriod_).Anchored();
        const bool isAnchored = Record(image, period_).Anchored();
        if (!wasAnchored && isAnchored) {
            FindAnchoredPeriod();
        } else if (wasAnchored && !isAnchored) {
            period_ = static_cast<std::uint8_t>(NextAnchored(image, period_));
        }

        if (Record(image, period_).Next() == kNextEnds) return Step::kEnded;
        SetPeriodDays();
        if (Record(image, period_).CycleDays() != 0) return Step::kFix;
    }
    return Step::kEnded;
}

void FixSchedule::FindAnchoredPeriod() {
    const PttParameterImage& image = *image_;
    const CalendarTime& now = NowCalendar();
    const unsigned yearLength = YearLength(now.year);
    unsigned q = 0;
    for (unsigned i = 0; i < kChainSteps; ++i, q = NextRecord(image, q)) {
        const Record record(image, q);
        if (!record.Anchored()) continue;
        const unsigned start = record.Days();
        unsigned today = now.dayOfYear;
        unsigned end = kNoEnd;
        if (record.Next() != kNextNeverEnds) {
            end = Record(image, NextAnchored(image, q)).Days();
            if (end <= start) {  // runs over the new year
                end += yearLength;
                if (today < start) today += yearLength;
            }
        }
        if (start <= today && today < end) {
            previousPeriod_ = period_;
            period_ = static_cast<std::uint8_t>(q);
            return;
        }
    }
}

void FixSchedule::SetPeriodDays() {
    const Record record(*image_, period_);
    const bool endless = record.Next() == kNextNeverEnds;
    if (!record.Anchored()) {
        periodStartDay_ = periodEndDay_;
        // A period that ends after the last day the day numbers hold (long after the last second)
        // never ends within the time scale; wrapping round to 1970 would replay it for ever.
        const unsigned end = unsigned{periodEndDay_} + record.Days();
        periodEndDay_ = endless || end > kNoEnd ? kNoEnd : static_cast<std::uint16_t>(end);
        return;
    }
    const CalendarTime& now = NowCalendar();
    const unsigned old = periodEndDay_;
    const unsigned base = static_cast<std::uint16_t>(now.dayNumber - now.dayOfYear);
    periodStartDay_ = static_cast<std::uint16_t>(base + record.Days());
    periodEndDay_ =
        endless ? kNoEnd : static_cast<std::uint16_t>(base + Record(*image_, NextAnchored(*image_, period_)).Days());
    const unsigned thisYear = YearLength(now.year);
    if (old < periodStartDay_)
        periodStartDay_ = static_cast<std::uint16_t>(periodStartDay_ - YearLength(now.year - 1u));
    if (periodEndDay_ <= periodStartDay_) periodEndDay_ = static_cast<std::uint16_t>(periodEndDay_ + thisYear);
    if (periodEndDay_ <= old) {
        periodEndDay_ = static_cast<std::uint16_t>(periodEndDay_ + thisYear);
        periodStartDay_ = static_cast<std::uint16_t>(periodStartDay_ + thisYear);
    }
}

// The window of now's day that opened last, window 0 when none has yet.
void FixSchedule::LocateWindow() {
    const Record record(*image_, period_);
    const unsigned cycleDays = record.CycleDays();
    const CalendarTime& now = NowCalendar();
    const unsigned elapsed = static_cast<std::uint16_t>(now.dayNumber - periodStartDay_);
    cycle_ = static_cast<std::uint16_t>(elapsed / cycleDays);
    const unsigned dayInCycle = elapsed % cycleDays + 1;
    const unsigned minuteOfDay = 60u * now.hour + now.minute;
    window_ = 0;
    for (unsigned k : {2u, 1u}) {
        if (!record.WindowUsed(k)) continue;
        const unsigned day = record.WindowDay(k);
        if (dayInCycle > day || (dayInCycle == day && minuteOfDay >= record.WindowStart(k))) {
            window_ = static_cast<std::uint8_t>(k);
            break;
        }
    }
    SetWindow();
}

void FixSchedule::ResetWindow() {
    cycle_ = 0;
    window_ = 0;
    SetWindow();
}

void FixSchedule::NextWindow() {
    const Record record(*image_, period_);
    for (unsigned i = 0; i < 3; ++i) {
        if (++window_ > 2) {
            window_ = 0;
            ++cycle_;
        }
        if (record.WindowDay(window_) != 0) break;
    }
    SetWindow();
}

void FixSchedule::SetWindow() {
    const Record record(*image_, period_);
    unsigned day = record.WindowDay(window_);
    unsigned hours = record.WindowHours(window_);
    if (day == 0 || hours == 0) {  // opens and closes at once
        day = 1;
        hours = 0;
    }
    const std::uint32_t dayNumber = std::uint32_t{cycle_} * record.CycleDays() + (day - 1) + periodStartDay_;
    const std::uint64_t start = std::uint64_t{dayNumber} * kSecondsPerDay + 60u * record.WindowStart(window_);
    // A window past the last second never opens; one that reaches it is cut there.
    windowPastTime_ = start > kLastSecond;
    windowStart_ = static_cast<std::uint32_t>(std::min(start, kLastSecond));
    windowEnd_ = static_cast<std::uint32_t>(std::min(start + 3600u * hours, kLastSecond));
    interval_ = record.WindowInterval(window_) * kUnitSeconds[record.Unit()];
}

}  // namespace tessel
