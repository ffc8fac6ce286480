#pragma once
// Bit fields and CRC-6 of GPS-fix messages, and the fix-1 block check that the Type 2 key
// search runs on every candidate. Pure functions; the layouts are drawn in gps_fix_decoding.cpp.

#include <cstddef>
#include <cstdint>
#include <span>

namespace tessel {

inline constexpr std::size_t kFirstFixBytes = 9;  // the 72-bit fix-1 block

// `width` bits (at most 32) from bit `position` on, bit 0 being the top bit of byte 0, most
// significant first. The whole field reads as 0 when its last bit lies in a byte at or past the end.
std::uint32_t ReadBitField(std::span<const std::uint8_t> bytes, unsigned position, unsigned width);

// Feeds the low `width` bits of value, most significant first, into a CRC-6 (x^6 + x + 1,
// initial 0, not reflected, no final XOR).
std::uint8_t Crc6Update(std::uint8_t crc, std::uint32_t value, unsigned width);

constexpr std::int32_t SignExtend(std::uint32_t value, unsigned width) {
    if (width == 0) return 0;
    const std::uint32_t sign = 1u << (width - 1);
    const std::uint32_t mask = width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1);
    return static_cast<std::int32_t>(((value & mask) ^ sign) - sign);
}

// Width of the offsets of fixes 2..n: 17, 12 or 9 bits for formats 1, 2, 3; 0 for format 0.
unsigned OffsetWidth(unsigned format);

// Fixes in a message of this format and length in bytes.
unsigned FixCountFor(unsigned format, std::size_t length);

struct FirstFixBlock {
    std::uint8_t marker = 0;
    std::uint8_t crc = 0;  // as received
    std::uint8_t format = 0;
    std::int32_t longitude = 0;  // sign-extended, 0.0001 degree
    std::int32_t latitude = 0;
    std::uint16_t dayOfYear = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t computedCrc = 0;  // over marker, format, longitude, latitude, day, hour, minute
};

FirstFixBlock ReadFirstFixBlock(std::span<const std::uint8_t> bytes);

// Faults of a fix-1 block, 0 when it is a valid one: 1 longitude, 2 latitude, 4 day of year,
// 8 hour, 16 minute out of range; 32 CRC mismatch.
std::uint16_t FirstFixFaults(const FirstFixBlock& block);

}  // namespace tessel
