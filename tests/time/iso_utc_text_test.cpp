/*
 * Tests IsoUtcTextToSeconds, which reads an ISO 8601 UTC timestamp to whole seconds. The text
 * needs two-digit fields, a 'T' separator and seconds, then an optional fraction of at least one
 * digit. It must end in an uppercase 'Z' or "+00:00", and only surrounding whitespace may be
 * added. Every other shape gives nullopt. A second test checks that the same instant yields the
 * same seconds as DateTimeTextToSeconds, which reads the date and time as a DS listing writes
 * them.
 */
#include "core/time/iso_utc_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/formats/field_parsers.h"

namespace tessel {
namespace {

// 2009-07-06 06:58:58
constexpr std::uint32_t kJuly6At065858 = 1246863538;

TEST(IsoUtcTextToSeconds, TakenToTheSecondInUtc) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> seconds;
    };
    // The rejected cases each break exactly one rule: an empty fraction, no zone, a nonzero
    // offset, a lowercase 'z', a space instead of 'T', missing seconds, a one-digit month, a
    // non-digit, a field out of range, text left after the zone, or nothing at all.
    const Case cases[] = {
        {"2009-07-06T06:58:58.000Z", kJuly6At065858},
        {"2009-07-06T06:58:58.999Z", kJuly6At065858},  // the fraction is dropped, not rounded
        {"2009-07-06T06:58:58Z", kJuly6At065858},
        {"2009-07-06T06:58:58.123456+00:00", kJuly6At065858},
        {"\n    2009-07-06T06:58:58.000Z\n  ", kJuly6At065858},
        {"1970-01-01T00:00:00.000Z", 0},
        {"2100-02-29T00:00:00.000Z", 4107542400u},  // the system's leap years: every fourth
        {"2009-07-06T06:58:58.Z", std::nullopt},
        {"2009-07-06T06:58:58.000", std::nullopt},
        {"2009-07-06T06:58:58.000+02:00", std::nullopt},
        {"2009-07-06T06:58:58.000z", std::nullopt},
        {"2009-07-06 06:58:58.000Z", std::nullopt},
        {"2009-07-06T06:58Z", std::nullopt},
        {"2009-7-06T06:58:58.000Z", std::nullopt},
        {"2009-07-06T06:58:5x.000Z", std::nullopt},
        {"2009-13-06T06:58:58.000Z", std::nullopt},
        {"2009-07-00T06:58:58.000Z", std::nullopt},
        {"2009-07-06T24:00:00.000Z", std::nullopt},
        {"2009-07-06T06:60:00.000Z", std::nullopt},
        {"2009-07-06T06:58:60.000Z", std::nullopt},
        {"2009-07-06T06:58:58.000Z trailing", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(IsoUtcTextToSeconds(c.text), c.seconds) << c.text;
}

// The same date and time as a DS listing writes it give the same seconds.
TEST(IsoUtcTextToSeconds, AgreesWithTheListingDateAndTime) {
    for (const char* at : {"1999-12-31 23:59:59", "2000-02-29 12:00:00", "2009-07-06 06:58:58", "2038-01-19 03:14:08",
                           "2099-03-01 00:00:01"}) {
        // Index 10 is the space between date and time, which becomes 'T'. The added ".500" half
        // second must be dropped, so both sides give the same second.
        std::string iso = at;
        iso[10] = 'T';
        iso += ".500Z";
        const std::string_view listing = at;
        // The listing form is split at fixed offsets: the first 10 characters are the date, and
        // everything after the space at index 11 is the time.
        EXPECT_EQ(IsoUtcTextToSeconds(iso), DateTimeTextToSeconds(listing.substr(0, 10), listing.substr(11))) << at;
    }
}

}  // namespace
}  // namespace tessel
