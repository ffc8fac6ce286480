/*
 * Checks GpsFixMessage's decoding of messages built by msgenc::EncodeFixMessage: each fix's
 * status, date, time and coordinate texts, the CRC and day-of-year texts, and the scheduled fix
 * times. A manual PTT steps back from fix 1 at a fixed interval, while a parameter-file PTT
 * replays its schedule, optionally from a scheduler start time. DecodeAll drives one message
 * through DecodeFirstFix and then DecodeNextFix until it reports no more, taking the texts after
 * each call. The expected rows show that later fixes carry offsets from fix 1's coordinates and a
 * minute offset from their own scheduled time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/decode/fix_bits.h"
#include "core/decode/gps_fix_message.h"
#include "decode_fixtures.h"
#include "msgenc/message_encoder.h"
#include "msgenc/ppf_builder.h"

namespace tessel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using msgenc::FixMessage;
using msgenc::LaterFix;

// The defaulted == lets EXPECT_EQ compare whole rows, and the operator<< below prints them when a
// comparison fails.
struct FixRow {
    std::string status, date, time, longitude, latitude;
    bool operator==(const FixRow&) const = default;
};

std::ostream& operator<<(std::ostream& os, const FixRow& r) {
    return os << r.status << " " << r.date << " " << r.time << " " << r.longitude << " " << r.latitude;
}

// DecodeFirstFix must come first. Its row is kept even when the call fails, and each DecodeNextFix
// that succeeds adds one more, so rows.size() is the number of fixes decoded.
std::vector<FixRow> DecodeAll(GpsFixMessage& v) {
    std::vector<FixRow> rows;
    auto take = [&] {
        rows.push_back({v.StatusText(), v.FixDateText(), v.FixTimeText(), v.LongitudeText(), v.LatitudeText()});
    };
    v.DecodeFirstFix();
    take();
    while (v.DecodeNextFix()) take();
    return rows;
}

// Marked manual: the ManualImage cases below expect fix times at the image's fixed interval.
PttDecoding ManualPtt(const PttParameterImage& image) {
    PttDecoding ptt;
    ptt.parameters = &image;
    ptt.isManual = true;
    return ptt;
}

// The default of -1 gives no scheduler start time, so the times are found by looking back from fix
// 1.
PttDecoding FilePtt(const PttParameterImage& image, std::int32_t schedulerStartTime = -1) {
    PttDecoding ptt;
    ptt.parameters = &image;
    ptt.schedulerStartTime = schedulerStartTime;
    return ptt;
}

// Fix 1 on 2009-03-07 (day 66) at 10:37, sent at noon.
FixMessage March7(std::uint8_t format, std::size_t length, std::vector<LaterFix> later = {}) {
    FixMessage m;
    m.format = format;
    m.length = length;
    // Coordinates are in ten-thousandths of a degree, with a negative longitude to the west:
    // -1118113 reads 111.8113W and 333842 reads 33.3842N.
    m.longitude = -1118113;
    m.latitude = 333842;
    m.dayOfYear = 66;
    m.hour = 10;
    m.minute = 37;
    m.laterFixes = std::move(later);
    return m;
}
// Day 66 is not after the transmission's day, so fix 1 falls in 2009.
const std::uint32_t kNoonMarch7 = test::At(2009, 3, 7, 12, 0);

TEST(GpsFixDecoding, AllZeroBlockWithDayOne) {
    // M=0, C=0x26, F=0, X=0, Y=0, D=1, H=0, N=0
    const Bytes bytes = {0x4C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00};
    FixMessage m;
    m.format = 0;
    m.length = 11;
    m.dayOfYear = 1;
    // The encoder is checked against fixed bytes first, so the decoding below rests on a known
    // block.
    EXPECT_EQ(msgenc::EncodeFixMessage(m), bytes);

    const PttParameterImage image = test::ManualImage(1, test::kHours);
    // Sent on 2009-01-05, so day 1 is taken in 2009.
    GpsFixMessage v(bytes, test::At(2009, 1, 5), ManualPtt(image), {});
    ASSERT_TRUE(v.IsGpsMessage());
    EXPECT_EQ(DecodeAll(v), (std::vector<FixRow>{{"Good", "2009.01.01", "00:00", "0.0000", "0.0000"}}));
    // The received CRC matches the computed one, in line with the Good status.
    EXPECT_EQ(v.CrcComputedText(), "26");
    EXPECT_EQ(v.CrcReceivedText(), "26");
    EXPECT_EQ(v.FixDayOfYearText(), "1");
}

TEST(GpsFixDecoding, Format2With23BytesHasFourFixesWithTwelveBitOffsets) {
    // Format 2 with 23 bytes holds fix 1 and three later fixes; -2048 and 2047 are the two ends of
    // a signed 12-bit field.
    FixMessage m = March7(2, 23, {{-2048, 2047, 0}, {1, -1, 1}, {0, 0, 2}});
    m.longitude = 1000000;
    m.latitude = -100000;
    const Bytes bytes = msgenc::EncodeFixMessage(m);
    ASSERT_EQ(bytes.size(), 23u);
    // Fix 2's block starts at bit 72. In 12-bit two's complement, -2048 is 0x800 and 2047 is
    // 0x7FF.
    EXPECT_EQ(ReadBitField(bytes, 72 + 6, 12), 0x800u);  // fix 2 dLongitude
    EXPECT_EQ(ReadBitField(bytes, 72 + 18, 12), 0x7FFu);

    const PttParameterImage image = test::ManualImage(15, test::kMinutes);
    GpsFixMessage v(bytes, kNoonMarch7, ManualPtt(image), {});
    const auto rows = DecodeAll(v);
    EXPECT_EQ(v.FixCount(), 4);
    ASSERT_EQ(rows.size(), 4u);
    // Offsets add to fix 1, not to the fix before. 1000000-2048 = 997952 gives 99.7952E and
    // -100000+2047 = -97953 gives 9.7953S, while fix 3 is 1000000+1 and -100000-1. The times are
    // the 15-minute slots 10:15, 10:00 and 09:45 plus the minute offsets 0, 1 and 2.
    EXPECT_EQ(rows[1], (FixRow{"Good", "2009.03.07", "10:15", "99.7952E", "9.7953S"}));
    EXPECT_EQ(rows[2], (FixRow{"Good", "2009.03.07", "10:01", "100.0001E", "10.0001S"}));
    EXPECT_EQ(rows[3], (FixRow{"Good", "2009.03.07", "09:47", "100.0000E", "10.0000S"}));
}

TEST(GpsFixDecoding, LongitudesWrapAtTheDateLineLatitudesDoNot) {
    struct Case {
        std::int32_t longitude, dLongitude, latitude, dLatitude;
        const char* longitudeText;
        const char* latitudeText;
    };
    // 1799000+2000 = 1801000 passes 180 degrees and wraps to 179.9000W. Exactly 180 degrees gets
    // no hemisphere letter, and a latitude of 901000, past 90 degrees, gives Error.
    const Case cases[] = {
        {1799000, 2000, 0, 0, "179.9000W", "0.0000"},
        {-1799000, -2000, 0, 0, "179.9000E", "0.0000"},
        {1799000, 1000, 0, 0, "180.0000", "0.0000"},
        {-1799000, -1000, 0, 0, "180.0000", "0.0000"},  // -1800000 wraps to +1800000
        {0, 0, 899000, 2000, "0.0000", "Error"},
    };
    const PttParameterImage image = test::ManualImage(15, test::kMinutes);
    for (const Case& c : cases) {
        FixMessage m = March7(1, 15, {{c.dLongitude, c.dLatitude, 0}});
        m.longitude = c.longitude;
        m.latitude = c.latitude;
        GpsFixMessage v(msgenc::EncodeFixMessage(m), kNoonMarch7, ManualPtt(image), {});
        const auto rows = DecodeAll(v);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1].longitude, c.longitudeText) << c.longitude << "+" << c.dLongitude;
        EXPECT_EQ(rows[1].latitude, c.latitudeText);
    }
}

TEST(GpsFixDecoding, ManualFifteenMinuteInterval) {
    const PttParameterImage image = test::ManualImage(15, test::kMinutes);
    GpsFixMessage v(msgenc::EncodeFixMessage(March7(3, 28, {{10, 10, 4}, {20, 20, 0}})), kNoonMarch7, ManualPtt(image),
                    {});
    const auto rows = DecodeAll(v);
    // Fix 1 at 10:37 falls in the 10:30 slot of a 15-minute interval. Each older fix is 15 minutes
    // earlier, so fix 6 is at 10:30 - 5*15 = 09:15.
    EXPECT_EQ(v.FirstFixTime(), static_cast<std::int32_t>(test::At(2009, 3, 7, 10, 30)));
    EXPECT_EQ(v.FixTimes()[1], static_cast<std::int32_t>(test::At(2009, 3, 7, 10, 15)));
    EXPECT_EQ(v.FixTimes()[5], static_cast<std::int32_t>(test::At(2009, 3, 7, 9, 15)));
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (FixRow{"Good", "2009.03.07", "10:37", "111.8113W", "33.3842N"}));
    // A later fix shows its slot plus its minute offset, 10:15 + 4 for fix 2, while fix 1 keeps
    // its own minute.
    EXPECT_EQ(rows[1].time, "10:19");
    EXPECT_EQ(rows[2].time, "10:00");
}

TEST(GpsFixDecoding, ManualIntervalsRoundTheMinuteOfFixOne) {
    struct Case {
        std::uint8_t interval, unit, hour, minute;
        std::uint32_t expectedT0, expectedStep;
    };
    // Hours and minutes round fix 1 down: 10:37 gives 10:00 with 2 hours and 10:30 with 15
    // minutes. One day also gives 10:00, and an interval of 0 leaves every fix at 10:37.
    const Case cases[] = {
        {2, test::kHours, 10, 37, test::At(2009, 3, 7, 10, 0), 7200},
        {15, test::kMinutes, 10, 37, test::At(2009, 3, 7, 10, 30), 900},
        {1, test::kDays, 10, 37, test::At(2009, 3, 7, 10, 0), 86400},
        {30, test::kSeconds, 10, 37, test::At(2009, 3, 7, 10, 37), 30},  // under a minute: not rounded
        {0, test::kMinutes, 10, 37, test::At(2009, 3, 7, 10, 37), 0},
    };
    for (const Case& c : cases) {
        const PttParameterImage image = test::ManualImage(c.interval, c.unit);
        FixMessage m = March7(3, 28, {{0, 0, 5}});
        m.hour = c.hour;
        m.minute = c.minute;
        GpsFixMessage v(msgenc::EncodeFixMessage(m), kNoonMarch7, ManualPtt(image), {});
        v.DecodeFirstFix();
        EXPECT_EQ(v.FirstFixTime(), static_cast<std::int32_t>(c.expectedT0)) << int(c.interval);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(v.FixTimes()[i], static_cast<std::int32_t>(c.expectedT0 - i * c.expectedStep));
        // The shown time stays at fix 1's own minute, whatever the rounding.
        EXPECT_EQ(v.FixTimeText(), "10:37");
    }
}

TEST(GpsFixDecoding, DayOfYearAfterTheTransmissionDayBelongsToThePreviousYear) {
    const PttParameterImage image = test::ManualImage(1, test::kHours);
    FixMessage m = March7(0, 11);
    m.dayOfYear = 360;
    // Day 360 comes after 2010-01-03, which is day 3, so it is taken in 2009, where day 360 is
    // December 26.
    GpsFixMessage v(msgenc::EncodeFixMessage(m), test::At(2010, 1, 3, 8, 0), ManualPtt(image), {});
    const auto rows = DecodeAll(v);
    EXPECT_EQ(rows[0].date, "2009.12.26");
    EXPECT_EQ(v.FixDayOfYearText(), "360");
}

TEST(GpsFixDecoding, UnavailableFixHasNoCoordinatesAndItsScheduledTime) {
    const PttParameterImage image = test::ManualImage(15, test::kMinutes);
    LaterFix missing;
    missing.unavailable = true;
    // Format 3 with 19 bytes gives three fixes. The unavailable fix keeps its scheduled time but
    // has no coordinates, and the next fix still offsets from fix 1: -1118113+5 reads 111.8108W.
    GpsFixMessage v(msgenc::EncodeFixMessage(March7(3, 19, {missing, {5, 5, 1}})), kNoonMarch7, ManualPtt(image), {});
    const auto rows = DecodeAll(v);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], (FixRow{"Unavailable", "2009.03.07", "10:15", "", ""}));
    EXPECT_EQ(rows[2], (FixRow{"Good", "2009.03.07", "10:01", "111.8108W", "33.3847N"}));
}

TEST(GpsFixDecoding, FieldsOutOfRangeGiveErrorTexts) {
    struct Case {
        std::uint16_t day;
        std::uint8_t hour, minute;
        FixRow first;
        const char* laterTime;
    };
    // A day outside 1..366 spoils only fix 1's date, while an hour past 23 or a minute past 59
    // spoils both date and time. In every bad case the later fix loses its time, but status and
    // coordinates stay; the last case is the valid control.
    const Case cases[] = {
        {0, 10, 37, {"Good", "Error", "10:37", "111.8113W", "33.3842N"}, "Error"},
        {367, 10, 37, {"Good", "Error", "10:37", "111.8113W", "33.3842N"}, "Error"},
        {66, 24, 37, {"Good", "Error", "Error", "111.8113W", "33.3842N"}, "Error"},
        {66, 10, 60, {"Good", "Error", "Error", "111.8113W", "33.3842N"}, "Error"},
        {66, 10, 37, {"Good", "2009.03.07", "10:37", "111.8113W", "33.3842N"}, "10:15"},
    };
    const PttParameterImage image = test::ManualImage(15, test::kMinutes);
    for (const Case& c : cases) {
        FixMessage m = March7(3, 15, {{0, 0, 0}});
        m.dayOfYear = c.day;
        m.hour = c.hour;
        m.minute = c.minute;
        GpsFixMessage v(msgenc::EncodeFixMessage(m), kNoonMarch7, ManualPtt(image), {});
        const auto rows = DecodeAll(v);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0], c.first) << c.day << " " << int(c.hour) << ":" << int(c.minute);
        EXPECT_EQ(rows[1].time, c.laterTime);
        // A later fix has either both date and time or neither.
        EXPECT_EQ(rows[1].date, c.laterTime == std::string("Error") ? "Error" : "2009.03.07");
    }
}

TEST(GpsFixDecoding, ASignedStyleRecordWritesSignedNumbers) {
    const PttParameterImage image = test::ManualImage(15, test::kMinutes);
    DecodeOptions options;
    // Signed output uses minus signs instead of hemisphere letters: -1118113-100 = -1118213 gives
    // -111.8213.
    options.alphanumeric = false;
    GpsFixMessage v(msgenc::EncodeFixMessage(March7(1, 15, {{-100, -200, 0}})), kNoonMarch7, ManualPtt(image), options);
    const auto rows = DecodeAll(v);
    EXPECT_EQ(rows[0].longitude, "-111.8113");
    EXPECT_EQ(rows[0].latitude, "33.3842");
    EXPECT_EQ(rows[1].longitude, "-111.8213");
    EXPECT_EQ(rows[1].latitude, "33.3642");
}

// An hourly schedule all day long.
msgenc::PpfContents Hourly() {
    msgenc::PpfContents c;
    c.periods = {msgenc::DailyPeriod(test::kHours, 1)};
    return c;
}

TEST(GpsFixDecoding, ScheduledFixesAreTheLatestScheduledTimesBeforeFixOne) {
    const PttParameterImage image = msgenc::BuildHostImage(Hourly());
    // On an hourly schedule fix 1 at 10:37 maps to 10:00, with each older fix an hour before it.
    // Fix 2 shows 09:00 plus its minute offset of 7.
    GpsFixMessage v(msgenc::EncodeFixMessage(March7(3, 28, {{0, 0, 7}, {0, 0, 0}})), kNoonMarch7, FilePtt(image), {});
    const auto rows = DecodeAll(v);
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(v.FixTimes()[i], static_cast<std::int32_t>(test::At(2009, 3, 7, 10 - i, 0))) << i;
    EXPECT_EQ(rows[0].time, "10:37");
    EXPECT_EQ(rows[1].time, "09:07");
    EXPECT_EQ(rows[2].time, "08:00");
}

TEST(GpsFixDecoding, ScheduleReplayFromTheSchedulerStartTime) {
    const PttParameterImage image = msgenc::BuildHostImage(Hourly());
    const Bytes bytes = msgenc::EncodeFixMessage(March7(3, 15, {{0, 0, 0}}));

    // The replay's first call steps past the fix it was positioned on: from 08:00 it finds 10:00 only.
    GpsFixMessage started(bytes, kNoonMarch7, FilePtt(image, static_cast<std::int32_t>(test::At(2009, 3, 7, 8, 0))),
                          {});
    auto rows = DecodeAll(started);
    EXPECT_EQ(started.FixTimes()[0], static_cast<std::int32_t>(test::At(2009, 3, 7, 10, 0)));
    // With only one scheduled time found, fix 2 has none: its entry is -1 and its time is Error.
    EXPECT_EQ(started.FixTimes()[1], -1);
    EXPECT_EQ(rows[1].time, "Error");

    // Fix 1 before the start: no scheduled times, but fix 1 keeps its own date.
    GpsFixMessage early(bytes, kNoonMarch7, FilePtt(image, static_cast<std::int32_t>(test::At(2009, 3, 7, 11, 0))), {});
    rows = DecodeAll(early);
    EXPECT_EQ(rows[0].date, "2009.03.07");
    EXPECT_EQ(rows[1].date, "Error");
}

TEST(GpsFixDecoding, SparseSchedulesLookFurtherBack) {
    msgenc::PpfContents c;
    c.periods = {msgenc::DailyPeriod(test::kHours, 1, 12 * 60, 1)};
    c.periods[0].cycleDays = 2;  // one fix every other day, at noon
    const PttParameterImage image = msgenc::BuildHostImage(c);
    // Six fixes two days apart span ten days, more than a one-day look-back reaches.
    GpsFixMessage v(msgenc::EncodeFixMessage(March7(3, 28)), kNoonMarch7, FilePtt(image), {});
    v.DecodeFirstFix();
    const auto& times = v.FixTimes();
    for (std::size_t i = 0; i < 6; ++i) {
        ASSERT_GT(times[i], 0) << i;
        // Each time is noon of some day counted in seconds since 1970, two days after the next
        // older one and not after fix 1.
        EXPECT_EQ(times[i] % 86400, 12 * 3600);
        EXPECT_LE(times[i], v.FirstFixTime());
        if (i > 0) {
            EXPECT_EQ(times[i - 1] - times[i], 2 * 86400);
        }
    }
}

TEST(GpsFixDecoding, AFlippedBitSpoilsOnlyItsOwnBlock) {
    const PttParameterImage image = test::ManualImage(15, test::kMinutes);
    // Format 3 with 28 bytes gives six fixes. The later blocks start at bits 72, 102, 132, 162 and
    // 192, as the flip offsets below assume.
    const Bytes good =
        msgenc::EncodeFixMessage(March7(3, 28, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {-1, -2, 10}, {0, 0, 11}}));
    // One bit inside each block: fix 1 latitude, then the offsets or minute offsets of fixes 2..6.
    const unsigned flips[] = {40, 72 + 10, 102 + 20, 132 + 26, 162 + 6, 192 + 29};
    for (std::size_t block = 0; block < std::size(flips); ++block) {
        Bytes bytes = good;
        // Bits count from each byte's most significant bit: bit 82 is in byte 10 with mask 0x80 >>
        // 2 = 0x20.
        bytes[flips[block] / 8] ^= static_cast<std::uint8_t>(0x80 >> (flips[block] % 8));
        GpsFixMessage v(bytes, kNoonMarch7, ManualPtt(image), {});
        const auto rows = DecodeAll(v);
        ASSERT_EQ(rows.size(), 6u);
        for (std::size_t k = 0; k < rows.size(); ++k)
            EXPECT_EQ(rows[k].status, k == block ? "Bad" : "Good") << "flip in block " << block << ", fix " << k + 1;
    }
}

}  // namespace
}  // namespace tessel
