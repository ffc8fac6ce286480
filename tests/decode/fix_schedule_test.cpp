/*
 * Tests FixSchedule, which turns the schedule periods of a parameter image into successive fix
 * times. Restart gives the first fix from a start time, optionally bounded by a horizon.
 * NextFixTime then steps from one fix to the next, and Replay chains the two calls. Images come
 * from msgenc::BuildHostImage over SchedulePeriod values. The cases cover daily windows, second,
 * minute and hour intervals, day cycles, relative and anchored periods linked by next codes, and
 * horizons. Faulty images must end the schedule and must not step forever; these are checked under
 * a time limit, both alone and through GpsFixMessage's fix-time search.
 */
#include "core/decode/fix_schedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <vector>

#include "core/decode/gps_fix_message.h"
#include "decode_fixtures.h"
#include "msgenc/message_encoder.h"
#include "msgenc/ppf_builder.h"

namespace tessel {
namespace {

using msgenc::PpfContents;
using msgenc::SchedulePeriod;
using test::At;

// Only the periods are set; every other part of the image keeps its default.
PttParameterImage Image(std::vector<SchedulePeriod> periods) {
    PpfContents c;
    c.periods = std::move(periods);
    return msgenc::BuildHostImage(c);
}

// Restart at `from`, then `count` NextFixTime calls, each from the time before.
std::vector<std::uint32_t> Replay(const PttParameterImage& image, std::uint32_t from, int count,
                                  std::uint32_t horizon = 0xFFFFFFFF) {
    // Returns the Restart time followed by at most `count` more. It stops at the first empty
    // result, so an empty vector means Restart found no fix.
    FixSchedule schedule;
    std::vector<std::uint32_t> times;
    auto t = schedule.Restart(from, image, horizon);
    if (!t) return times;
    times.push_back(*t);
    for (int i = 0; i < count; ++i) {
        t = schedule.NextFixTime(*t);
        if (!t) break;
        times.push_back(*t);
    }
    return times;
}

// From 22:10 the hourly fixes run 23:00, then 00:00 and 01:00 of the next day.
TEST(FixSchedule, HourlyAllDay) {
    const auto image = Image({msgenc::DailyPeriod(test::kHours, 1)});
    FixSchedule schedule;
    EXPECT_EQ(schedule.Restart(At(2009, 3, 7, 10, 30), image), At(2009, 3, 7, 11, 0));
    EXPECT_EQ(schedule.NextFixTime(At(2009, 3, 7, 11, 0)), At(2009, 3, 7, 12, 0));
    EXPECT_EQ(Replay(image, At(2009, 3, 7, 22, 10), 2),
              (std::vector<std::uint32_t>{At(2009, 3, 7, 23, 0), At(2009, 3, 8, 0, 0), At(2009, 3, 8, 1, 0)}));
}

TEST(FixSchedule, TwoWindowsCloseBeforeTheirEnd) {
    SchedulePeriod p = msgenc::DailyPeriod(test::kMinutes, 30, 6 * 60, 2);
    // A second window on day 1: starting at 18:00, open for 2 hours, every 30 minutes.
    p.windows[1] = {1, 18 * 60, 2, 30};
    const auto image = Image({p});
    std::vector<std::uint32_t> expected;
    for (unsigned hour : {6, 18})
        for (unsigned minute = 0; minute < 120; minute += 30)
            expected.push_back(At(2009, 3, 7, hour + minute / 60, minute % 60));
    expected.push_back(At(2009, 3, 8, 6, 0));
    // Each 2-hour window yields 4 fixes, :00 to :30 of its second hour. The fix at the window's
    // end (08:00 or 20:00) is not given, so the ninth time is the next morning.
    EXPECT_EQ(Replay(image, At(2009, 3, 7, 5, 0), 8), expected);
    // Started between the windows, the replay resumes with the evening one.
    EXPECT_EQ(Replay(image, At(2009, 3, 7, 12, 0), 0), (std::vector<std::uint32_t>{At(2009, 3, 7, 18, 0)}));
}

// The window runs 06:00 to 18:00 in steps of 7 s. 17:59:40 is 43180 s after 06:00, and 43180 / 7 =
// 6168.6, so the first fix is 6169 × 7 = 43183 s, or 17:59:43. After 17:59:57 the next step, 43204
// s, passes the 43200 s end, so the fix moves to the next day's 06:00.
TEST(FixSchedule, SecondsCatchUpWithNowAndStopAtTheWindowEnd) {
    const auto image = Image({msgenc::DailyPeriod(test::kSeconds, 7, 6 * 60, 12)});
    EXPECT_EQ(Replay(image, At(2009, 3, 7, 17, 59, 40), 3),
              (std::vector<std::uint32_t>{At(2009, 3, 7, 17, 59, 43), At(2009, 3, 7, 17, 59, 50),
                                          At(2009, 3, 7, 17, 59, 57), At(2009, 3, 8, 6, 0)}));
}

TEST(FixSchedule, AReplayEndsOnceNoFixUpToItsHorizonCanCome) {
    struct Case {
        const char* name;
        PttParameterImage image;
        std::uint32_t from;
        std::uint32_t horizon;
        std::vector<std::uint32_t> times;
    };
    const std::vector<Case> cases = {
        {"hourly: the next day's window opens past the horizon",
         Image({msgenc::DailyPeriod(test::kHours, 1)}),
         At(2009, 3, 7, 22, 10),
         At(2009, 3, 7, 23, 30),
         {At(2009, 3, 7, 23, 0)}},
        // Day 330 is 26 November 2009. The old period's next window (that day, 08:00) lies past
        // the horizon and past the period's end: the new period goes back to midnight.
        {"an anchored period opens before the old one's next window",
         test::WinterAndSummerImage(),
         At(2009, 11, 25, 17, 10),
         At(2009, 11, 26, 2, 30),
         {At(2009, 11, 25, 17, 30), At(2009, 11, 26, 0, 0), At(2009, 11, 26, 2, 0), At(2009, 11, 26, 4, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Replay(c.image, c.from, 3, c.horizon), c.times);
    }
}

// A 2-day cycle whose window sits on day 2. Started at midnight on 7 March, the noon fixes fall on
// 8, 10 and 12 March.
TEST(FixSchedule, EveryOtherDay) {
    SchedulePeriod p = msgenc::DailyPeriod(test::kHours, 1, 12 * 60, 1);
    p.cycleDays = 2;
    p.windows[0].day = 2;
    const auto image = Image({p});
    EXPECT_EQ(Replay(image, At(2009, 3, 7), 2),
              (std::vector<std::uint32_t>{At(2009, 3, 8, 12, 0), At(2009, 3, 10, 12, 0), At(2009, 3, 12, 12, 0)}));
}

// A record whose next code is 14 yields no fix of its own, from either call.
TEST(FixSchedule, ARecordThatEndsTheScheduleGivesNoFix) {
    SchedulePeriod p = msgenc::DailyPeriod(test::kHours, 1);
    p.next = 14;
    const auto image = Image({p});
    FixSchedule schedule;
    EXPECT_FALSE(schedule.Restart(At(2009, 3, 7), image));
    EXPECT_FALSE(schedule.NextFixTime(At(2009, 3, 7)));
}

// Because the last record has next code 14 and so yields nothing, the replay ends after the
// six-hourly day even though 10 more steps are allowed.
TEST(FixSchedule, RelativePeriodsFollowOneAnother) {
    // A day of hourly fixes from the day of the start, a day of six-hourly fixes, then the end.
    SchedulePeriod first = msgenc::DailyPeriod(test::kHours, 1);
    first.next = 0;
    first.days = 1;
    SchedulePeriod second = msgenc::DailyPeriod(test::kHours, 6);
    second.next = 3;  // record 2
    second.days = 1;
    SchedulePeriod last = msgenc::DailyPeriod(test::kHours, 1);
    last.next = 14;
    const auto image = Image({first, second, last});
    const auto times = Replay(image, At(2009, 3, 8, 22, 30), 10);
    EXPECT_EQ(times, (std::vector<std::uint32_t>{At(2009, 3, 8, 23, 0), At(2009, 3, 9, 0, 0), At(2009, 3, 9, 6, 0),
                                                 At(2009, 3, 9, 12, 0), At(2009, 3, 9, 18, 0)}));
}

TEST(FixSchedule, AnchoredPeriodsOverTheNewYear) {
    // Days 100..299 fix at 06:00, days 300..99 at 18:00.
    SchedulePeriod spring = msgenc::DailyPeriod(test::kHours, 1, 6 * 60, 1);
    spring.anchored = true;
    spring.days = 100;
    spring.next = 2;  // record 1
    SchedulePeriod autumn = msgenc::DailyPeriod(test::kHours, 1, 18 * 60, 1);
    autumn.anchored = true;
    autumn.days = 300;
    autumn.next = 1;  // record 0
    // For anchored periods, days is the day of the year the period begins. Each period runs until
    // the other one's start day, wrapping over the new year.
    const auto image = Image({spring, autumn});
    // Day 50 of 2009 is 19 February: the autumn period of 2008 is current.
    EXPECT_EQ(Replay(image, At(2009, 2, 19), 0), (std::vector<std::uint32_t>{At(2009, 2, 19, 18, 0)}));
    // Day 99 (9 April) is its last day; day 100 opens the spring period.
    EXPECT_EQ(Replay(image, At(2009, 4, 9, 12, 0), 1),
              (std::vector<std::uint32_t>{At(2009, 4, 9, 18, 0), At(2009, 4, 10, 6, 0)}));
    // And back to autumn on day 300 (27 October).
    EXPECT_EQ(Replay(image, At(2009, 10, 26, 12, 0), 1),
              (std::vector<std::uint32_t>{At(2009, 10, 27, 18, 0), At(2009, 10, 28, 18, 0)}));
}

// Runs `work` on its own thread; a faulty image must not keep it stepping without end.
void ExpectToFinish(const std::function<void()>& work) {
    // If the work has not finished within 120 s, the process ends at once. The future returned by
    // std::async would otherwise block in its destructor, waiting on the thread that is still
    // stepping.
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
        ADD_FAILURE() << "no end in sight";
        std::_Exit(1);
    }
    // Rethrows any exception raised by the work on its thread.
    done.get();
}

// Each image breaks one assumption the scheduler relies on. A replay must come back empty, and
// every fix time of a decoded message must be -1.
TEST(FixSchedule, FaultyImagesEndTheSchedule) {
    SchedulePeriod noDays = msgenc::DailyPeriod(test::kMinutes, 10);
    noDays.windows = {};  // every window on day 0
    noDays.windows[0] = {0, 0, 24, 10};
    SchedulePeriod zeroInterval = msgenc::DailyPeriod(test::kMinutes, 0);
    SchedulePeriod noCycle = msgenc::DailyPeriod(test::kMinutes, 10);
    noCycle.cycleDays = 0;
    noCycle.next = 0;
    // loopA points to record 1 and loopB to record 0, so the two records point at each other.
    SchedulePeriod loopA = noCycle, loopB = noCycle;
    loopA.next = 2;
    loopB.next = 1;
    SchedulePeriod neverEndingNoCycle = noCycle;
    neverEndingNoCycle.next = 15;
    SchedulePeriod anchoredNoCycle = noCycle;
    anchoredNoCycle.anchored = true;
    anchoredNoCycle.days = 10;
    SchedulePeriod thirteen = noCycle;
    thirteen.next = 13;
    SchedulePeriod noLength = msgenc::DailyPeriod(test::kMinutes, 10);
    noLength.days = 0;
    noLength.next = 0;
    // Closed windows every 48 days of a period that would end in 2149, after the last second.
    SchedulePeriod pastTime = msgenc::DailyPeriod(test::kSeconds, 0);
    pastTime.next = 0;
    pastTime.days = 13360;
    pastTime.cycleDays = 48;
    pastTime.windows[0] = {50, 0, 0, 0};

    struct Case {
        const char* name;
        std::vector<SchedulePeriod> periods;
    };
    const std::vector<Case> cases = {
        {"windows on day 0", {noDays}},
        {"interval 0", {zeroInterval}},
        {"twelve periods without a cycle", std::vector<SchedulePeriod>(12, noCycle)},
        {"two periods without a cycle in a loop", {loopA, loopB}},
        {"a never-ending period without a cycle", {neverEndingNoCycle}},
        {"anchored periods without a cycle", std::vector<SchedulePeriod>(12, anchoredNoCycle)},
        {"next code 13 without a cycle", {thirteen}},
        {"periods of no days in a loop", std::vector<SchedulePeriod>(12, noLength)},
        {"a period of no days among periods without a cycle", {noCycle, noCycle, noLength, noCycle}},
        {"a period that reaches past the last second", {pastTime}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = Image(c.periods);
        ExpectToFinish([&] {
            const auto times = Replay(image, At(2009, 3, 7, 10, 30), 3);
            EXPECT_TRUE(times.empty());
        });
        // The whole fix-time search of a six-fix message, with its widening look-back.
        ExpectToFinish([&] {
            // Day 66 of 2009 is 7 March, so the first fix at 10:37 lies 83 minutes before the
            // 12:00 transmission.
            msgenc::FixMessage m;
            m.dayOfYear = 66;
            m.hour = 10;
            m.minute = 37;
            PttDecoding ptt;
            ptt.parameters = &image;
            GpsFixMessage v(msgenc::EncodeFixMessage(m), At(2009, 3, 7, 12, 0), ptt, {});
            v.DecodeFirstFix();
            for (std::int32_t t : v.FixTimes()) EXPECT_EQ(t, -1);
        });
    }
}

}  // namespace
}  // namespace tessel
