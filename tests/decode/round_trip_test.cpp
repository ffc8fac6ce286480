// Messages built by the encoder, as a transmitter would send them, must decode to what went in.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/decode/fix_bits.h"
#include "core/decode/gps_fix_message.h"
#include "decode_fixtures.h"
#include "msgenc/message_encoder.h"

namespace tessel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The seven GPS message lengths. FixCapacity turns a format and a length into the number of fixes
// the message holds.
constexpr std::size_t kLengths[] = {11, 15, 19, 23, 24, 27, 28};
// Later fixes' offsets are drawn from -range-1 to range, as in a two's-complement field: format 3
// gives -256..255 and format 2 gives -2048..2047.
constexpr std::int32_t kOffsetRange[] = {0, 65535, 2047, 255};  // per format, within the offset width

std::string Expected(const char* format, unsigned a, unsigned b) {
    char text[16];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Longitudes are in 0.0001 degree. A first fix plus an offset may pass 180, so the value is
// wrapped into (-1800000, 1800000] first; for example, 1800500 becomes -1799500, which prints as
// "179.9500W". Zero and 180 print with no hemisphere letter.
std::string ExpectedLongitude(std::int64_t l) {
    if (l > 1800000) l -= 3600000;
    if (l <= -1800000) l += 3600000;
    if (l == 0) return "0.0000";
    if (l == 1800000 || l == -1800000) return "180.0000";
    char text[16];
    std::snprintf(text, sizeof text, "%6.4f%c", (l < 0 ? -l : l) * 0.0001, l < 0 ? 'W' : 'E');
    return text;
}

// Latitudes are not wrapped, so a sum beyond 90 degrees must show "Error".
std::string ExpectedLatitude(std::int64_t b) {
    if (b < -900000 || b > 900000) return "Error";
    if (b == 0) return "0.0000";
    char text[16];
    std::snprintf(text, sizeof text, "%6.4f%c", (b < 0 ? -b : b) * 0.0001, b < 0 ? 'S' : 'N');
    return text;
}

TEST(RoundTrip, RandomMessagesDecodeToWhatWasEncoded) {
    // A fixed seed makes each failing trial repeatable by its number.
    std::mt19937 random(20090307);
    auto uniform = [&random](std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(random);
    };
    const PttParameterImage image = test::ManualImage(15, test::kMinutes);
    // Matches the 15-minute interval of the manual image; the first fix's decoded time is expected
    // on a multiple of it.
    constexpr std::uint32_t kInterval = 900;
    int checked = 0;
    int skipped = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        msgenc::FixMessage m;
        m.format = static_cast<std::uint8_t>(uniform(0, 3));
        m.length = kLengths[uniform(0, 6)];
        m.longitude = static_cast<std::int32_t>(uniform(-1799999, 1800000));
        m.latitude = static_cast<std::int32_t>(uniform(-900000, 900000));
        // Fix 1 up to three days before the transmission, years 2000 .. 2030.
        const auto txTime = static_cast<std::uint32_t>(uniform(test::At(2000, 1, 4), test::At(2030, 12, 31)));
        // The message carries only day of year, hour and minute, so the decoder must recover the
        // year and date from the transmission time, up to three days back.
        const CalendarTime fix = SecondsToCalendar(txTime - static_cast<std::uint32_t>(uniform(0, 3 * 86400)));
        m.dayOfYear = fix.dayOfYear;
        m.hour = fix.hour;
        m.minute = fix.minute;
        const unsigned fixes = msgenc::FixCapacity(m.format, m.length);
        for (unsigned k = 1; k < fixes; ++k) {
            msgenc::LaterFix f;
            f.unavailable = uniform(0, 9) == 0;
            const std::int32_t range = kOffsetRange[m.format];
            f.dLongitude = static_cast<std::int32_t>(uniform(-range - 1, range));
            f.dLatitude = static_cast<std::int32_t>(uniform(-range - 1, range));
            f.minuteOffset = static_cast<std::uint8_t>(uniform(0, 59));
            // The pair -1, -1 is kept out of available fixes only.
            if (!f.unavailable && f.dLongitude == -1 && f.dLatitude == -1) f.dLatitude = 0;
            m.laterFixes.push_back(f);
        }

        const Bytes plain = msgenc::EncodeFixMessage(m);
        Bytes sent = plain;
        PttDecoding ptt;
        ptt.parameters = &image;
        ptt.isManual = true;
        ptt.encryptionType = static_cast<std::uint16_t>(uniform(0, 2));
        // Enciphered types get a non-zero seed, since seed 0 gives an all-zero keystream that
        // would leave the bytes plain.
        ptt.seed = ptt.encryptionType == 0 ? 0 : static_cast<std::uint16_t>(uniform(1, 65535));
        if (ptt.encryptionType == 1) msgenc::EncipherType1(sent, ptt.seed);
        if (ptt.encryptionType == 2) {
            const auto clockOffset = static_cast<std::int32_t>(uniform(-60, 59));
            // The transmitter clock is off by -60..59 s from the logged time, and the decoder has
            // to find that offset itself.
            msgenc::EncipherType2(sent, ptt.seed, txTime + static_cast<std::uint32_t>(clockOffset));
            // Another key tried earlier may fit by chance; the search rightly stops there.
            if (test::FirstFittingOffset(sent, txTime, ptt.seed, 60) != clockOffset) {
                ++skipped;
                continue;
            }
        }

        SCOPED_TRACE("trial " + std::to_string(trial));
        GpsFixMessage v(sent, txTime, ptt, {});
        ASSERT_TRUE(v.IsGpsMessage());
        ASSERT_FALSE(v.IsUnrecoverable());
        ASSERT_TRUE(v.DecodeFirstFix());
        ASSERT_EQ(v.FixCount(), fixes);
        EXPECT_EQ(v.StatusText(), "Good");
        EXPECT_EQ(v.Longitude(), m.longitude);
        EXPECT_EQ(v.Latitude(), m.latitude);
        EXPECT_EQ(v.FixTimeText(), Expected("%.2u:%.2u", m.hour, m.minute));
        EXPECT_EQ(v.FixDateText(), Expected("%.4u.%.2u.", fix.year, fix.month) + Expected("%.2u", fix.day, 0));
        EXPECT_EQ(v.LongitudeText(), ExpectedLongitude(m.longitude));
        EXPECT_EQ(v.LatitudeText(), ExpectedLatitude(m.latitude));

        // Later fix times count back from this slot-aligned first fix time.
        const std::uint32_t t0 = static_cast<std::uint32_t>(v.FirstFixTime());
        EXPECT_EQ(t0 % kInterval, 0u);
        for (unsigned k = 1; k < fixes; ++k) {
            const msgenc::LaterFix& f = m.laterFixes[k - 1];
            ASSERT_TRUE(v.DecodeNextFix());
            // Later fix k sits at t0 - 900k plus its minute offset. For example, t0 at 10:30, k 2
            // and offset 7 give 10:07. An unavailable fix keeps the bare slot time.
            const CalendarTime at = SecondsToCalendar(t0 - k * kInterval + (f.unavailable ? 0 : 60u * f.minuteOffset));
            EXPECT_EQ(v.FixTimeText(), Expected("%.2u:%.2u", at.hour, at.minute));
            EXPECT_EQ(v.FixDateText(), Expected("%.4u.%.2u.", at.year, at.month) + Expected("%.2u", at.day, 0));
            if (f.unavailable) {
                EXPECT_EQ(v.StatusText(), "Unavailable");
                EXPECT_EQ(v.LongitudeText(), "");
                continue;
            }
            EXPECT_EQ(v.StatusText(), "Good");
            EXPECT_EQ(v.LongitudeText(), ExpectedLongitude(std::int64_t{m.longitude} + f.dLongitude));
            EXPECT_EQ(v.LatitudeText(), ExpectedLatitude(std::int64_t{m.latitude} + f.dLatitude));
        }
        // Once every fix the format holds has been read, DecodeNextFix reports no more.
        EXPECT_FALSE(v.DecodeNextFix());
        ++checked;
    }
    // Earlier keys that happen to fit are rare; nearly every case is a real check.
    EXPECT_GT(checked, 2700);
    // The number of trials skipped because an earlier key fit is kept as a test property.
    RecordProperty("earlierKeyFits", skipped);
}

}  // namespace
}  // namespace tessel
