// Fix times of a parameter-file PTT against a plain step-by-step replay of its schedule.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "core/decode/fix_schedule.h"
#include "core/decode/gps_fix_message.h"
#include "decode_fixtures.h"
#include "fix_times_case.h"
#include "msgenc/message_encoder.h"
#include "msgenc/ppf_builder.h"

namespace tessel {
namespace {

using msgenc::SchedulePeriod;

// The latest `wanted` scheduled times at or before t0, one NextFixTime call per fix, the
// look-back doubling from one day while it finds too few.
std::array<std::int32_t, 6> ReferenceFixTimes(const PttParameterImage& image, std::uint32_t t0, std::size_t wanted) {
    // Scheduled times found by the current pass, oldest first. It is cleared at each pass, so only
    // the last pass counts.
    std::vector<std::uint32_t> found;
    std::uint32_t lookBack = 86400;
    std::uint32_t t = t0;
    // Each pass starts lookBack before t. On the first pass t is t0; after that it is where the
    // previous pass stopped, either its last fix or its own start when it found none.
    for (;;) {
        t -= lookBack;
        found.clear();
        FixSchedule schedule;
        if (schedule.Restart(t, image)) {
            // Each call passes the last fix found, so the schedule is walked forward one fix per
            // call; a time past t0 ends the pass.
            while (const auto x = schedule.NextFixTime(t)) {
                if (*x > t0) break;
                found.push_back(*x);
                t = *x;
            }
        }
        // Stops once there are enough times, or before a doubled look-back would take the unsigned
        // start below 0 and wrap.
        if (found.size() >= wanted || 2ull * lookBack > t0 || 2ull * lookBack > t) break;
        lookBack *= 2;
    }
    std::array<std::int32_t, 6> times{-1, -1, -1, -1, -1, -1};
    // found is in increasing order, so the latest time goes to index 0 and any slots left over
    // keep -1.
    for (std::size_t i = 0; i < 6 && i < found.size(); ++i)
        times[i] = static_cast<std::int32_t>(found[found.size() - 1 - i]);
    return times;
}

TEST(FixTimes, OlderFixesOnTheFirstDayOfAnAnchoredPeriod) {
    struct Case {
        const char* name;
        std::uint32_t txTime;
        std::uint16_t dayOfYear;
        std::uint8_t hour, minute;
        std::array<std::uint32_t, 6> fixTimes;
        const char* fix2Date;  // fix 2 is 2 minutes after its scheduled time
        const char* fix2Time;
    };
    // In the first case the spacing changes from 30 minutes on day 329 to two hours on day 330. In
    // the second it changes from two hours on day 4 to 30 minutes from 08:00 on day 5, so the
    // older times follow the day before.
    const std::vector<Case> cases = {
        {"day 330 takes over before the old period's next window",
         test::At(2009, 11, 26, 7, 19, 25),
         330,
         6,
         3,
         {test::At(2009, 11, 26, 6, 0), test::At(2009, 11, 26, 4, 0), test::At(2009, 11, 26, 2, 0),
          test::At(2009, 11, 26, 0, 0), test::At(2009, 11, 25, 17, 30), test::At(2009, 11, 25, 17, 0)},
         "2009.11.26",
         "04:02"},
        {"day 5 takes over at its window over the new year",
         test::At(2010, 1, 5, 9, 10),
         5,
         9,
         0,
         {test::At(2010, 1, 5, 9, 0), test::At(2010, 1, 5, 8, 30), test::At(2010, 1, 5, 8, 0),
          test::At(2010, 1, 4, 22, 0), test::At(2010, 1, 4, 20, 0), test::At(2010, 1, 4, 18, 0)},
         "2010.01.05",
         "08:32"},
    };
    const PttParameterImage image = test::WinterAndSummerImage();
    PttDecoding ptt;
    ptt.parameters = &image;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        msgenc::FixMessage m;
        m.dayOfYear = c.dayOfYear;
        m.hour = c.hour;
        m.minute = c.minute;
        // Five later fixes make six in all, so all six scheduled times are needed.
        m.laterFixes.resize(5);
        m.laterFixes[0].minuteOffset = 2;
        GpsFixMessage v(msgenc::EncodeFixMessage(m), c.txTime, ptt, {});
        ASSERT_TRUE(v.DecodeFirstFix());
        std::array<std::uint32_t, 6> times{};
        // FixTimes holds signed values, which are cast to compare with each case's unsigned times.
        for (std::size_t i = 0; i < times.size(); ++i) times[i] = static_cast<std::uint32_t>(v.FixTimes()[i]);
        EXPECT_EQ(times, c.fixTimes);
        ASSERT_TRUE(v.DecodeNextFix());
        EXPECT_EQ(v.FixDateText(), c.fix2Date);
        EXPECT_EQ(v.FixTimeText(), c.fix2Time);
    }
}

TEST(FixTimes, ScheduledTimesAreThoseOfAStepByStepReplay) {
    SchedulePeriod everyMinute = msgenc::DailyPeriod(test::kMinutes, 1);
    SchedulePeriod twoWindows = msgenc::DailyPeriod(test::kMinutes, 7, 6 * 60, 2);
    twoWindows.windows[1] = {1, 18 * 60 + 5, 3, 13};
    SchedulePeriod everyThirdDay = msgenc::DailyPeriod(test::kSeconds, 45, 600, 1);
    // Fixes come only on day 3 of each three-day cycle.
    everyThirdDay.cycleDays = 3;
    everyThirdDay.windows[0].day = 3;
    SchedulePeriod shortBurst = msgenc::DailyPeriod(test::kSeconds, 10, 0, 1);
    // A relative two-day period whose next code 0 passes on to the following record, everyMinute
    // in its schedule below.
    shortBurst.next = 0;
    shortBurst.days = 2;
    SchedulePeriod spring = msgenc::DailyPeriod(test::kMinutes, 20, 300, 5);
    // spring and autumn point to each other, so spring runs from day of year 100 to day 300 and
    // autumn from day 300 to day 100 of the next year.
    spring.anchored = true;
    spring.days = 100;
    spring.next = 2;
    SchedulePeriod autumn = msgenc::DailyPeriod(test::kHours, 2);
    autumn.anchored = true;
    autumn.days = 300;
    autumn.next = 1;
    const std::vector<std::vector<SchedulePeriod>> schedules = {
        {everyMinute}, {twoWindows}, {everyThirdDay}, {shortBurst, everyMinute}, {spring, autumn},
    };

    // A fixed seed keeps the 200 trials, 5 schedules of 40 each, the same on every run.
    std::mt19937 random(66);
    for (std::size_t s = 0; s < schedules.size(); ++s) {
        msgenc::PpfContents contents;
        contents.periods = schedules[s];
        const PttParameterImage image = msgenc::BuildHostImage(contents);
        PttDecoding ptt;
        ptt.parameters = &image;
        for (int trial = 0; trial < 40; ++trial) {
            const auto txTime =
                std::uniform_int_distribution<std::uint32_t>(test::At(2008, 1, 2), test::At(2012, 1, 1))(random);
            const CalendarTime fix = SecondsToCalendar(txTime - 3600);
            msgenc::FixMessage m;
            m.dayOfYear = fix.dayOfYear;
            m.hour = fix.hour;
            m.minute = fix.minute;
            GpsFixMessage v(msgenc::EncodeFixMessage(m), txTime, ptt, {});
            v.DecodeFirstFix();
            // The reference replays back from the product's own t0, asking for as many times as
            // the message has fixes.
            const auto t0 = static_cast<std::uint32_t>(v.FirstFixTime());
            EXPECT_EQ(v.FixTimes(), ReferenceFixTimes(image, t0, v.FixCount())) << "schedule " << s << " at " << t0;
        }
    }
}

// Random schedules, transmissions and messages: the product's fix times are those of the literal
// replay. Most cases are plausible ones (a fix shortly before its transmission, 1996-2105); one in
// four takes any transmission time, fix fields and scheduler start time.
TEST(FixTimes, SameAsTheLiteralReplayOnRandomSchedules) {
    constexpr int kCases = 2000;
    // Step budget for each literal replay; cases needing more are skipped, not failed.
    constexpr std::uint64_t kLiteralSteps = 300000;
    std::mt19937 random(14);
    int compared = 0;
    int withOlderFixes = 0;
    for (int i = 0; i < kCases; ++i) {
        // FixTimesCaseFromBytes reads bytes past the end as 0, so any length makes a case.
        std::vector<std::uint8_t> bytes(15 + 12 * 19);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        // In three cases of four, bit 2 of byte 0 is the only bit of that byte kept; the fourth
        // case keeps the whole random byte.
        if (i % 4 != 0) bytes[0] &= 0x04;  // only a scheduler start time may be given
        const test::FixTimesCase c = test::FixTimesCaseFromBytes(bytes);
        const test::Comparison result = test::CompareWithLiteralReplay(c, kLiteralSteps);
        if (result.agreement == test::Agreement::kTooCostly) continue;
        ++compared;
        withOlderFixes += result.olderFixes ? 1 : 0;
        EXPECT_EQ(result.agreement, test::Agreement::kSame) << "case " << i << ": " << result.detail;
    }
    // More than 1500 of the 2000 cases must be compared, so the budget skips few. More than 500
    // must have an older fix with a known time, so the check reaches past fix 1.
    EXPECT_GT(compared, kCases * 3 / 4);
    EXPECT_GT(withOlderFixes, kCases / 4);
}

}  // namespace
}  // namespace tessel
