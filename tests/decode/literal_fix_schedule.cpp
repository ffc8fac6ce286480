// Each rule of the schedule as it reads, with the same bounds the product sets where an image
// would step without end:
// - a next code of 13 means record 0; a record index past the twelve reads where the record
//   would lie, bytes past the image read 0;
// - a chain walk that comes back to a record it has seen finds nothing;
// - NextWindow moves on at most three windows per call;
// - AdvancePeriod reports kEnded after passing 12 periods without a cycle in a row;
// - one Normalise call reports kEnded after 1,000,000 steps;
// - time ends at the last second of the 32-bit count: a window that starts past it ends the
//   replay when the replay moves to it, window times are cut there, a step past it ends the
//   replay, and a relative period that would end past the last day number never ends.

#include "literal_fix_schedule.h"

#include <algorithm>
#include <cstring>

namespace tessel::literal {
namespace {

// Seconds per interval unit, indexed by the 2-bit unit code: seconds, minutes, hours, days.
constexpr std::uint32_t kUnitFactor[4] = {1, 60, 3600, 86400};
// Day number of a period that never ends; it is also the largest 16-bit day number.
constexpr std::uint16_t kNoEnd = 65535;
constexpr std::uint64_t kLastSecond = 0xFFFFFFFF;
constexpr unsigned kPeriodsWithoutCycle = 12;
constexpr std::uint32_t kNormaliseSteps = 1000000;

// Every fourth year has 366 days. Used to move anchored days across a year end.
unsigned YearLength(unsigned year) {
    return year % 4 == 0 ? 366 : 365;
}

// Records are 48 bytes long and start at offset 240, so record 2, offset 4 is byte 240 + 96 + 4 =
// 340. Offsets past the image read 0.
std::uint8_t Byte(const PttParameterImage& image, unsigned record, unsigned offset) {
    const std::size_t at = 240 + 48 * std::size_t{record} + offset;
    return at < image.size() ? image[at] : 0;
}

// The two bytes are copied into a uint16_t as they lie, so the word is in host byte order,
// matching the host-form image.
std::uint16_t Word(const PttParameterImage& image, unsigned record, unsigned offset) {
    const std::uint8_t bytes[2] = {Byte(image, record, offset), Byte(image, record, offset + 1)};
    std::uint16_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

}  // namespace

// The head byte holds anchored in bit 0, the unit in bits 2-3 and the next code in bits 4-7, so
// 0x35 gives anchored, unit 1 (minutes) and next 3. Window k has its day at 6+6k, its start minute
// at 8+6k, its hours at 10+6k and its interval at 44+k.
ScheduleRecord ScheduleRecord::Read(const PttParameterImage& image, unsigned r) {
    ScheduleRecord record;
    const std::uint8_t head = Byte(image, r, 0);
    record.anchored = (head & 1) != 0;
    record.unit = (head >> 2) & 3;
    record.next = head >> 4;
    record.days = Word(image, r, 2);
    record.cycleDays = Byte(image, r, 4);
    for (unsigned k = 0; k < 3; ++k) {
        record.windowDay[k] = Byte(image, r, 6 + 6 * k);
        record.windowStart[k] = Word(image, r, 8 + 6 * k);
        record.windowHours[k] = Word(image, r, 10 + 6 * k);
        record.windowInterval[k] = Byte(image, r, 44 + k);
    }
    return record;
}

// Code 0 gives the following record, wrapping from 11 to 0; codes 1..12 give records 0..11, and
// codes 13 to 15 give record 0.
unsigned LiteralFixSchedule::NextRecord(unsigned q) const {
    const unsigned next = Record(q).next;
    if (next == 0) return q >= 11 ? 0 : q + 1;
    if (next > 12) return 0;
    return next - 1;
}

// Follows next codes from q to the first anchored record. q is not marked as seen, so an anchored
// q can be found again; a walk that repeats any other record returns q.
unsigned LiteralFixSchedule::NextAnchored(unsigned q) const {
    std::array<bool, 16> seen{};
    unsigned r = q;
    for (;;) {
        r = NextRecord(r);
        if (Record(r).anchored) return r;
        if (seen[r]) return q;
        seen[r] = true;
    }
}

// A window with day 0 or 0 hours becomes a zero-length window at the start of day 1, which Check
// never accepts. For example, period start day 14000, cycle 2 of 3 days, day 3 and start minute
// 600 open on day 14008 at 36000 s.
void LiteralFixSchedule::SetWindow() {
    const ScheduleRecord& record = Record(period_);
    unsigned d = record.windowDay[window_];
    unsigned h = record.windowHours[window_];
    if (d == 0 || h == 0) {
        d = 1;
        h = 0;
    }
    // Computed in 64 bits so a late cycle can pass 2^32 - 1; the start is then cut to kLastSecond
    // and flagged.
    const std::uint64_t start = (std::uint64_t{cycle_} * record.cycleDays + (d - 1) + periodStartDay_) * 86400 +
                                60 * std::uint64_t{record.windowStart[window_]};
    windowPastTime_ = start > kLastSecond;
    windowStart_ = static_cast<std::uint32_t>(std::min(start, kLastSecond));
    windowEnd_ = static_cast<std::uint32_t>(std::min(start + 3600 * std::uint64_t{h}, kLastSecond));
    // For example, 45 in unit 0 is 45 s, and 2 in unit 2 is 7200 s.
    interval_ = record.windowInterval[window_] * kUnitFactor[record.unit];
}

void LiteralFixSchedule::ResetWindow() {
    cycle_ = 0;
    window_ = 0;
    SetWindow();
}

// Windows with day 0 are skipped, but only three moves are made per call. From window 1 with all
// days 0, the call goes to window 2, then window 0 of the next cycle, and stops on window 1 of
// that cycle.
void LiteralFixSchedule::NextWindow() {
    for (int i = 0; i < 3; ++i) {
        window_ += 1;
        if (window_ > 2) {
            window_ = 0;
            cycle_ += 1;
        }
        if (Record(period_).windowDay[window_] != 0) break;
    }
    SetWindow();
}

// Picks the window that holds now within a period with cycles. e is days since the period start,
// cycle_ is e / cycleDays and c is the day in the cycle counted from 1; the window is the later of
// 2 and 1 that is used and already open, else 0. For example, cycleDays 3 and e 7 give cycle 2,
// day 2: with window 2 on day 3, window 1 on day 2 at minute 600 is open at minute 660.
void LiteralFixSchedule::LocateWindow() {
    const ScheduleRecord& record = Record(period_);
    const CalendarTime& now = NowCalendar();
    const std::uint16_t e = static_cast<std::uint16_t>(now.dayNumber - periodStartDay_);
    // Restart calls this only when cycleDays is not 0, so the division is defined.
    cycle_ = static_cast<std::uint16_t>(e / record.cycleDays);
    const unsigned c = e % record.cycleDays + 1;
    const unsigned minuteOfDay = 60u * now.hour + now.minute;
    window_ = 0;
    for (unsigned k : {2u, 1u}) {
        const unsigned day = record.windowDay[k];
        const bool used = day != 0 && record.windowHours[k] != 0;
        const bool opened = c > day || (c == day && minuteOfDay >= record.windowStart[k]);
        if (used && opened) {
            window_ = static_cast<std::uint8_t>(k);
            break;
        }
    }
    SetWindow();
}

// A relative period starts where the previous one ended and lasts `days`; next 15 or an end past
// 65535 gives it no end. An anchored period takes its start and end from days of the current year,
// then shifts them by a year against the old end day.
void LiteralFixSchedule::SetPeriodDays() {
    const ScheduleRecord& record = Record(period_);
    const bool endless = record.next == 15;
    if (!record.anchored) {
        periodStartDay_ = periodEndDay_;
        const unsigned end = unsigned{periodEndDay_} + record.days;
        periodEndDay_ = endless || end > kNoEnd ? kNoEnd : static_cast<std::uint16_t>(end);
        return;
    }
    const CalendarTime& now = NowCalendar();
    const std::uint16_t old = periodEndDay_;
    // base is the day number before January 1, so base + days is the day number of that day of the
    // year.
    const std::uint16_t base = static_cast<std::uint16_t>(now.dayNumber - now.dayOfYear);
    periodStartDay_ = static_cast<std::uint16_t>(base + record.days);
    periodEndDay_ = endless ? kNoEnd : static_cast<std::uint16_t>(base + Record(NextAnchored(period_)).days);
    // For example, with spring from day 100 and autumn from day 300, at day 50 in autumn the start
    // is day 300 of this year, after old. It moves back to day 300 of last year, leaving the end
    // at day 100 of this year after both.
    if (old < periodStartDay_)
        periodStartDay_ = static_cast<std::uint16_t>(periodStartDay_ - YearLength(now.year - 1u));
    if (periodEndDay_ <= periodStartDay_)
        periodEndDay_ = static_cast<std::uint16_t>(periodEndDay_ + YearLength(now.year));
    if (periodEndDay_ <= old) {
        periodEndDay_ = static_cast<std::uint16_t>(periodEndDay_ + YearLength(now.year));
        periodStartDay_ = static_cast<std::uint16_t>(periodStartDay_ + YearLength(now.year));
    }
}

// Walks the chain from record 0, taking each record once, and takes the first anchored record
// whose span holds today. Its end is the next anchored record's start, moved into next year when
// it is not after the start: autumn from 300 to 100 ends at 465, and today 50 counts as 415. If no
// record matches, period_ stays as it is.
void LiteralFixSchedule::FindAnchoredPeriod() {
    const CalendarTime& now = NowCalendar();
    std::array<bool, 16> seen{};
    for (unsigned q = 0; !seen[q]; q = NextRecord(q)) {
        seen[q] = true;
        const ScheduleRecord& record = Record(q);
        if (!record.anchored) continue;
        const unsigned start = record.days;
        unsigned today = now.dayOfYear;
        unsigned end = kNoEnd;
        if (record.next != 15) {
            end = Record(NextAnchored(q)).days;
            if (end <= start) {
                end += YearLength(now.year);
                if (today < start) today += YearLength(now.year);
            }
        }
        if (start <= today && today < end) {
            previousPeriod_ = period_;
            period_ = static_cast<std::uint8_t>(q);
            return;
        }
    }
}

// Moves along next codes until it reaches a period with cycles; code 14 ends the replay and 13
// goes to record 0. Going from relative to anchored picks the anchored period holding today, while
// going from anchored to relative skips on to the next anchored record.
int LiteralFixSchedule::AdvancePeriod() {
    for (unsigned passed = 0;;) {
        const unsigned next = Record(period_).next;
        if (next == 14) return kEnded;
        previousPeriod_ = period_;
        if (next == 0) {
            period_ = static_cast<std::uint8_t>(NextRecord(period_));
        } else {
            period_ = static_cast<std::uint8_t>(next == 13 ? 0 : next - 1);
        }
        const bool wasAnchored = Record(previousPeriod_).anchored;
        const bool isAnchored = Record(period_).anchored;
        if (!wasAnchored && isAnchored) {
            FindAnchoredPeriod();
        } else if (wasAnchored && !isAnchored) {
            period_ = static_cast<std::uint8_t>(NextAnchored(period_));
        }
        if (Record(period_).next == 14) return kEnded;
        SetPeriodDays();
        // A period with cycleDays 0 has no windows, so the walk goes on.
        if (Record(period_).cycleDays != 0) return kPositioned;
        if (++passed == kPeriodsWithoutCycle) return kEnded;
    }
}

// 3: past the period, 4: past the window, 5: not after now, 0: a fix.
int LiteralFixSchedule::Check() const {
    // The period end is tested before the window end, so a window running past the period is cut
    // at the period's last day.
    if (candidate_ / 86400 >= periodEndDay_) return 3;
    if (candidate_ >= windowEnd_) return 4;
    if (candidate_ <= now_) return 5;
    return 0;
}

// Moves candidate_ on until Check accepts it. Each step costs one unit of budget_, and an empty
// budget sets overBudget_, so callers can tell a costly case from a schedule that ends.
int LiteralFixSchedule::Normalise() {
    for (std::uint32_t steps = 0; steps < kNormaliseSteps; ++steps) {
        if (budget_ == 0) {
            overBudget_ = true;
            return kEnded;
        }
        --budget_;
        switch (Check()) {
            case 3:
                if (AdvancePeriod() == kEnded) return kEnded;
                ResetWindow();
                if (windowPastTime_) return kEnded;
                candidate_ = windowStart_;
                break;
            case 4:
                NextWindow();
                if (windowPastTime_) return kEnded;
                candidate_ = windowStart_;
                break;
            case 5:
                // An interval of 0 leaves the state as it is until the step bound ends the replay.
                if (interval_ == 0) return kEnded;
                // The 64-bit sum catches a step past the last 32-bit second.
                if (candidate_ + std::uint64_t{interval_} > kLastSecond) return kEnded;
                candidate_ += interval_;
                break;
            default:
                return kPositioned;
        }
    }
    return kEnded;
}

// The cached calendar belongs to the old now, so it is dropped.
void LiteralFixSchedule::SetNow(std::uint32_t t) {
    now_ = t;
    nowCalendar_.reset();
}

// Worked out when first needed: most steps never look at it, and working it out is slow.
const CalendarTime& LiteralFixSchedule::NowCalendar() {
    if (!nowCalendar_) nowCalendar_ = SecondsToCalendar(now_);
    return *nowCalendar_;
}

// Reads every record afresh and starts at record 0, or at the anchored period holding t when
// record 0 is anchored. The old end is set to t's day, so a relative first period starts on it. A
// period with cycles gets the window holding t, otherwise the period is advanced; Normalise then
// finds the first fix after t.
int LiteralFixSchedule::Restart(std::uint32_t t, const PttParameterImage& image) {
    for (unsigned r = 0; r < records_.size(); ++r) records_[r] = ScheduleRecord::Read(image, r);
    period_ = previousPeriod_ = 0;
    window_ = 0;
    cycle_ = 0;
    SetNow(t);
    if (Record(0).anchored) FindAnchoredPeriod();
    if (Record(period_).next == 14) return kEnded;
    periodEndDay_ = NowCalendar().dayNumber;
    SetPeriodDays();
    if (Record(period_).cycleDays == 0) {
        if (AdvancePeriod() == kEnded) return kEnded;
        ResetWindow();
    } else {
        LocateWindow();
    }
    candidate_ = windowStart_;
    return Normalise();
}

// Steps one interval past the current candidate before normalising, so a caller passing that
// candidate as t gets the fix after it.
int LiteralFixSchedule::NextFixTime(std::uint32_t t) {
    if (Record(period_).next == 14) return kEnded;
    SetNow(t);
    if (candidate_ + std::uint64_t{interval_} > kLastSecond) return kEnded;
    candidate_ += interval_;
    return Normalise();
}

// A pass ends at the first status kEnded, Restart's included. The look-back doubles only while
// the next pass would still start after 1970.
std::optional<FixTimes> ComputeFixTimes(const PttParameterImage& image, std::int32_t schedulerStartTime,
                                        unsigned fixCount, std::uint32_t txTime, unsigned dayOfYear, unsigned hour,
                                        unsigned minute, std::uint64_t budget) {
    FixTimes result;
    // Out-of-range fields leave result as it was constructed, with no times.
    if (dayOfYear < 1 || dayOfYear > 366 || hour > 23 || minute > 59) return result;
    const CalendarTime c = SecondsToCalendar(txTime);
    CalendarTime fix;
    // A day after the transmission's day belongs to the year before: day 360 sent on day 3 of 2010
    // is in 2009.
    fix.year = static_cast<std::uint16_t>(dayOfYear > c.dayOfYear ? c.year - 1 : c.year);
    fix.dayOfYear = static_cast<std::uint16_t>(dayOfYear);
    fix.hour = static_cast<std::uint8_t>(hour);
    fix.minute = static_cast<std::uint8_t>(minute);
    fix.second = 0;
    const auto converted = CalendarToSeconds(fix);
    if (!converted) return result;
    const std::uint32_t t0 = *converted;
    result.firstFixTime = static_cast<std::int32_t>(t0);

    const bool hasStart = schedulerStartTime >= 0;
    const auto start = static_cast<std::uint32_t>(schedulerStartTime);
    // A fix before the start time gets no scheduled times; its own first-fix time is kept.
    if (hasStart && t0 < start) return result;
    std::uint64_t w = 86400;
    std::uint32_t t = t0;
    std::array<std::uint32_t, 6> ring{};
    unsigned r = 0;
    unsigned n = 0;
    LiteralFixSchedule schedule(budget);
    for (;;) {
        // With a start time there is a single pass from it. Otherwise each pass begins w before t:
        // t0 at first, then where the previous pass stopped.
        t = hasStart ? start : static_cast<std::uint32_t>(t - w);
        ring.fill(0);
        r = 0;
        n = 0;
        if (schedule.Restart(t, image) == kPositioned) {
            // The first NextFixTime steps past the candidate Restart stopped on, so that candidate
            // is not recorded.
            while (schedule.NextFixTime(t) == kPositioned) {
                const std::uint32_t x = schedule.Candidate();
                if (x > t0) break;
                // ring keeps the six latest times, with r at the newest and n counting them up to
                // six.
                r = (r + 1) % 6;
                n = std::min(n + 1, 6u);
                ring[r] = x;
                t = x;
            }
        }
        // Going over budget discards any times found, and the caller reports the case as too
        // costly.
        if (schedule.OverBudget()) return std::nullopt;
        if (hasStart || n >= fixCount) break;
        w = 2 * w;
        // Stops before a doubled w could take the unsigned t below 0.
        if (w > t0 || w > t) break;
    }
    // Newest first: i = 0 reads ring[r], and i = 1 reads ring[r - 1] modulo 6.
    for (unsigned i = 0; i < n; ++i) result.fixTimes[i] = static_cast<std::int32_t>(ring[(r + 6 - i) % 6]);
    return result;
}

}  // namespace tessel::literal
