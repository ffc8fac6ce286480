#pragma once
// Builds PTT messages the way a transmitter does: GPS fixes packed into their bit blocks with a
// CRC-6 each, error reports, and the Type 1 / Type 2 encipherment. For tests, examples and
// benchmarks; the product never encodes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tessel::msgenc {

// A fix after the first, relative to fix 1.
struct LaterFix {
    std::int32_t dLongitude = 0;  // 0.0001 degree
    std::int32_t dLatitude = 0;
    std::uint8_t minuteOffset = 0;  // minutes after the fix's scheduled time
    bool unavailable = false;       // not obtained: offsets all ones, minute offset 63
};

struct FixMessage {
    std::uint8_t format = 3;     // 0..3: offset width 17, 12 or 9 bits for formats 1..3
    std::size_t length = 28;     // message bytes: 11, 15, 19, 23, 24, 27 or 28
    std::int32_t longitude = 0;  // fix 1, 0.0001 degree, east positive
    std::int32_t latitude = 0;   // north positive
    std::uint16_t dayOfYear = 1;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::vector<LaterFix> laterFixes;  // fixes 2..n; those past the message's room are left out
};

// A 28-byte format-3 message of six fixes: fix 1 at 111.8113W 33.3842N on day 66 at 10:37, the
// later fixes one to five units and minutes off. For tests and benchmarks.
FixMessage SampleSixFixes();

// Fixes a message of this format and length carries.
unsigned FixCapacity(unsigned format, std::size_t length);

// `length` bytes: fix 1 and as many later fixes as fit, every field cut to its width, each
// block with its CRC-6; bits not used are 0.
std::vector<std::uint8_t> EncodeFixMessage(const FixMessage& fixes);

// 11 bytes: F0 00, the two code bytes, the report time big-endian, three zero bytes.
std::vector<std::uint8_t> EncodeErrorReport(std::uint8_t code1, std::uint8_t code2, std::uint32_t reportTime);

// CRC-6 (x^6 + x + 1, initial 0, MSB first) over the low `width` bits of each value in turn.
struct CrcField {
    std::uint32_t value;
    unsigned width;
};
std::uint8_t Crc6(std::span<const CrcField> fields);

// XOR with the keystream of a register seeded with `key`, clocked one bit at a time.
void ApplyKeystream(std::span<std::uint8_t> bytes, std::uint16_t key);
// Type 1: the key is the seed.
void EncipherType1(std::span<std::uint8_t> bytes, std::uint16_t seed);
// Type 2: the key is the low 16 bits of the transmitter's clock plus the seed.
void EncipherType2(std::span<std::uint8_t> bytes, std::uint16_t seed, std::uint32_t transmitterClock);

}  // namespace tessel::msgenc
