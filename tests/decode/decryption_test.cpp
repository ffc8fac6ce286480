/*
 * Tests how GpsFixMessage deciphers a fix message under encryption types 1 and 2, and how the
 * search limit is parsed from settings text. Each test encodes the sample six-fix message and
 * enciphers it with the msgenc helpers. It then builds a GpsFixMessage from a PttDecoding made by
 * Ptt::With. The deciphered bytes must equal the plain message when the key is found, and must
 * equal the sent bytes when it is not. Type 2 tests first check with FirstFittingOffset that the
 * intended clock offset is the first key that fits, so a chance match cannot decide the result.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/decode/decode_options.h"
#include "core/decode/gps_fix_message.h"
#include "decode_fixtures.h"
#include "msgenc/message_encoder.h"

namespace tessel {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kSeed = 0x2A5C;
// Shared transmission time. The fixture forms each Type 2 candidate key from its low 16 bits, plus
// the clock offset, plus the seed.
const std::uint32_t kSent = test::At(2009, 3, 7, 12, 0, 17);

Bytes SixFixes() {
    return msgenc::EncodeFixMessage(msgenc::SampleSixFixes());
}

// With stores a pointer to this object's image, so a Ptt must outlive every GpsFixMessage built
// from its PttDecoding.
struct Ptt {
    PttParameterImage image = test::ManualImage(15, test::kMinutes);
    PttDecoding With(std::uint16_t type, std::uint16_t seed) const {
        PttDecoding p;
        p.parameters = &image;
        p.isManual = true;
        p.encryptionType = type;
        p.seed = seed;
        return p;
    }
};

// Default options except for the clock-offset window. Tests that pass {} get the default window,
// which the edge test below shows is 60.
DecodeOptions Limit(std::int32_t limit) {
    DecodeOptions o;
    o.searchLimit = limit;
    return o;
}

TEST(Decryption, Type1DeciphersWithTheSeed) {
    const Bytes plain = SixFixes();
    Bytes sent = plain;
    msgenc::EncipherType1(sent, kSeed);
    ASSERT_NE(sent, plain);
    const Ptt ptt;
    // Type 1 needs only the seed, not the transmission time, to recover the plain bytes.
    const GpsFixMessage v(sent, kSent, ptt.With(1, kSeed), {});
    EXPECT_EQ(Bytes(v.Message().begin(), v.Message().end()), plain);
    // Without a seed nothing is deciphered.
    const GpsFixMessage none(sent, kSent, ptt.With(1, 0), {});
    EXPECT_EQ(Bytes(none.Message().begin(), none.Message().end()), sent);
}

TEST(Decryption, Type2FindsTheTransmitterClockInTheOrderZeroMinusOnePlusOne) {
    // Candidates run 0, -1, 1, -2, 2, -3, 3, -4, 4, -5, 5: a clock 5 s ahead is the eleventh,
    // tried with a window of 6 but not of 5.
    const Bytes plain = SixFixes();
    Bytes sent = plain;
    // Enciphered with a transmitter clock 5 s ahead, so the decoder has to reach offset 5 in its
    // search.
    msgenc::EncipherType2(sent, kSeed, kSent + 5);
    ASSERT_EQ(test::FirstFittingOffset(sent, kSent, kSeed, 60), 5) << "no other key may fit first";
    const Ptt ptt;
    const GpsFixMessage found(sent, kSent, ptt.With(2, kSeed), Limit(6));
    EXPECT_FALSE(found.IsUnrecoverable());
    EXPECT_EQ(Bytes(found.Message().begin(), found.Message().end()), plain);
    // Backup keeps the received bytes next to the deciphered message.
    EXPECT_EQ(Bytes(found.Backup().begin(), found.Backup().end()), sent);

    // With a window of 5 the search stops before offset 5, so the message is left as sent.
    const GpsFixMessage missed(sent, kSent, ptt.With(2, kSeed), Limit(5));
    EXPECT_TRUE(missed.IsUnrecoverable());
    EXPECT_EQ(Bytes(missed.Message().begin(), missed.Message().end()), sent);
}

TEST(Decryption, Type2ClockOffsetsAtTheEdgesOfTheWindow) {
    const Bytes plain = SixFixes();
    const Ptt ptt;
    struct Case {
        std::int32_t clockOffset;
        bool found;
    };
    // With the default window of 60: -60 .. 59.
    const Case cases[] = {{0, true}, {-1, true}, {59, true}, {-60, true}, {60, false}, {-61, false}};
    for (const Case& c : cases) {
        // A seed under which no other key in the window fits by chance.
        std::uint16_t seed = kSeed;
        Bytes sent;
        const std::optional<std::int32_t> expected = c.found ? std::optional(c.clockOffset) : std::nullopt;
        // Tries seeds until the first fitting key in the window is exactly the true offset, or
        // until no key fits for the out-of-window cases. The decoder's result then depends only on
        // whether the true offset lies inside -60..59.
        for (;; ++seed) {
            sent = plain;
            msgenc::EncipherType2(sent, seed, kSent + static_cast<std::uint32_t>(c.clockOffset));
            if (test::FirstFittingOffset(sent, kSent, seed, 60) == expected) break;
        }
        GpsFixMessage v(sent, kSent, ptt.With(2, seed), {});
        EXPECT_EQ(!v.IsUnrecoverable(), c.found) << c.clockOffset;
        EXPECT_EQ(Bytes(v.Message().begin(), v.Message().end()), c.found ? plain : sent) << c.clockOffset;
    }
}

TEST(Decryption, NoWindowMeansUnrecoverable) {
    Bytes sent = SixFixes();
    msgenc::EncipherType2(sent, kSeed, kSent);
    const Ptt ptt;
    // A window of zero or a negative one tries no candidate at all. Every text field comes back
    // empty and the fix count is 0.
    for (std::int32_t limit : {0, -5}) {
        GpsFixMessage v(sent, kSent, ptt.With(2, kSeed), Limit(limit));
        EXPECT_TRUE(v.IsUnrecoverable());
        EXPECT_FALSE(v.DecodeFirstFix());
        EXPECT_EQ(v.StatusText(), "Unrecoverable");
        EXPECT_EQ(v.FixCount(), 0);
        EXPECT_EQ(v.FixDateText(), "");
        EXPECT_EQ(v.LongitudeText(), "");
    }
}

// Type 0 passes the bytes through unchanged. Flipping one longitude bit keeps the longitude in
// range but breaks the CRC, so only fault bit 32 is set.
TEST(Decryption, CheckFixOfTheDecipheredMessage) {
    const Ptt ptt;
    GpsFixMessage v(SixFixes(), kSent, ptt.With(0, 0), {});
    EXPECT_EQ(v.CheckFix(), 0);
    EXPECT_EQ(v.Format(), 3);
    Bytes bad = SixFixes();
    bad[1] ^= 0x01;  // a longitude bit
    GpsFixMessage spoiled(bad, kSent, ptt.With(0, 0), {});
    EXPECT_EQ(spoiled.CheckFix(), 32);
}

// Reads an optional sign and the leading digits, and ignores any trailing text. Without a leading
// digit (an empty string, a leading space, a lone sign or letters) the default 60 is used. Values
// past the 32-bit range clamp, for example "99999999999" becomes 2147483647.
TEST(DecodeSettings, SearchLimitIsTheLeadingNumber) {
    struct Case {
        const char* text;
        std::int32_t limit;
    };
    const Case cases[] = {
        {"30", 30},
        {"+7", 7},
        {"-5", -5},
        {"30s", 30},
        {"", 60},
        {"abc", 60},
        {"-", 60},
        {" 5", 60},
        {"0", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseSearchLimit(c.text), c.limit) << "'" << c.text << "'";
}

}  // namespace
}  // namespace tessel
