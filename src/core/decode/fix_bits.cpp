/*
 * Reads most-significant-first bit fields out of message bytes and keeps a CRC-6 over them. It
 * also maps a message format and length to the offset width and the fix count. ReadFirstFixBlock
 * extracts the fields of the 72-bit fix-1 block and computes its CRC. FirstFixFaults then checks
 * those fields against their ranges and the computed CRC against the received one, so it needs a
 * block that ReadFirstFixBlock has filled.
 */
#include "core/decode/fix_bits.h"

namespace tessel {

std::uint32_t ReadBitField(std::span<const std::uint8_t> bytes, unsigned position, unsigned width) {
    if (width == 0) return 0;
    const std::size_t first = position / 8;
    // Index of the byte holding the field's last bit; position 9, width 22 gives first 1 and last
    // 30 / 8 = 3.
    const std::size_t last = (static_cast<std::size_t>(position) + width - 1) / 8;
    if (last >= bytes.size()) return 0;
    std::uint64_t acc = 0;
    // A 32-bit field starting mid-byte spans five bytes, which still fit the 64-bit accumulator.
    for (std::size_t i = first; i <= last; ++i) acc = (acc << 8) | bytes[i];
    // Drops the bits after the field; for position 9, width 22 this is 4 * 8 - 31 = 1.
    const unsigned shift = static_cast<unsigned>((last + 1) * 8 - (position + width));
    const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
    return static_cast<std::uint32_t>((acc >> shift) & mask);
}

namespace {

// CRC-6 a byte at a time: the register is kept in the top six bits of a byte, so the
// polynomial x^6 + x + 1 reads 0x03 << 2.
struct Crc6Table {
    std::uint8_t next[256]{};
};

constexpr Crc6Table MakeCrc6Table() {
    Crc6Table t;
    for (unsigned i = 0; i < 256; ++i) {
        unsigned r = i;
        // The register sits in the top six bits, so the polynomial's low terms 0x03 are shifted to
        // 0x0C.
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x80u) ? ((r << 1) ^ 0x0Cu) & 0xFFu : (r << 1) & 0xFFu;
        t.next[i] = static_cast<std::uint8_t>(r);
    }
    return t;
}

constexpr Crc6Table kCrc6 = MakeCrc6Table();

}  // namespace

std::uint8_t Crc6Update(std::uint8_t crc, std::uint32_t value, unsigned width) {
    unsigned c = crc & 0x3Fu;
    unsigned i = width;
    // Takes width % 8 leading bits singly so that the rest are whole bytes for the table.
    for (; i % 8 != 0; --i) {  // the odd bits first, one at a time
        // The feedback bit is the register's top bit XORed with the next input bit.
        const unsigned top = ((c >> 5) ^ (value >> (i - 1))) & 1u;
        c = (c << 1) & 0x3Fu;
        if (top) c ^= 0x03u;
    }
    // Lifts the register to the top six bits, XORs in the next eight input bits, looks them up and
    // shifts back down.
    for (; i > 0; i -= 8) c = kCrc6.next[((c << 2) ^ (value >> (i - 8))) & 0xFFu] >> 2;
    return static_cast<std::uint8_t>(c);
}

unsigned OffsetWidth(unsigned format) {
    switch (format) {
        case 1:
            return 17;
        case 2:
            return 12;
        case 3:
            return 9;
        default:
            return 0;
    }
}

unsigned FixCountFor(unsigned format, std::size_t length) {
    // Columns: 15, 19, 23, 24, 27, 28 bytes.
    static constexpr unsigned kCounts[4][6] = {
        {1, 1, 1, 1, 1, 1},
        {2, 1, 3, 1, 4, 1},
        {2, 3, 4, 1, 5, 1},
        {2, 3, 4, 5, 5, 6},
    };
    int column = -1;
    switch (length) {
        case 15:
            column = 0;
            break;
        case 19:
            column = 1;
            break;
        case 23:
            column = 2;
            break;
        case 24:
            column = 3;
            break;
        case 27:
            column = 4;
            break;
        case 28:
            column = 5;
            break;
        default:
            break;
    }
    // Lengths outside the six columns, or formats above 3, count as one fix.
    if (column < 0 || format > 3) return 1;
    // For example, format 2 and 23 bytes give column 2, so 4 fixes.
    return kCounts[format][column];
}

FirstFixBlock ReadFirstFixBlock(std::span<const std::uint8_t> bytes) {
    FirstFixBlock b;
    b.marker = static_cast<std::uint8_t>(ReadBitField(bytes, 0, 1));
    b.crc = static_cast<std::uint8_t>(ReadBitField(bytes, 1, 6));
    b.format = static_cast<std::uint8_t>(ReadBitField(bytes, 7, 2));
    const std::uint32_t longitude = ReadBitField(bytes, 9, 22);
    const std::uint32_t latitude = ReadBitField(bytes, 31, 21);
    b.dayOfYear = static_cast<std::uint16_t>(ReadBitField(bytes, 52, 9));
    b.hour = static_cast<std::uint8_t>(ReadBitField(bytes, 61, 5));
    b.minute = static_cast<std::uint8_t>(ReadBitField(bytes, 66, 6));
    b.longitude = SignExtend(longitude, 22);
    b.latitude = SignExtend(latitude, 21);

    // With all nine bytes, the raw bits are fed directly; bytes[0] & 1 is bit 7, the format's top
    // bit.
    if (bytes.size() >= 9) {
        // The block's bits but the received CRC: bit 0, then bits 7 to 71, the last eight a byte each.
        std::uint8_t crc = Crc6Update(0, bytes[0] >> 7, 1);
        crc = Crc6Update(crc, bytes[0] & 1u, 1);
        for (std::size_t i = 1; i < 9; ++i) crc = Crc6Update(crc, bytes[i], 8);
        b.computedCrc = crc;
        return b;
    }
    // A shorter span reads its missing fields as 0, and the same 66 bits are fed field by field in
    // block order.
    std::uint8_t crc = Crc6Update(0, b.marker, 1);
    crc = Crc6Update(crc, b.format, 2);
    crc = Crc6Update(crc, longitude, 22);
    crc = Crc6Update(crc, latitude, 21);
    crc = Crc6Update(crc, b.dayOfYear, 9);
    crc = Crc6Update(crc, b.hour, 5);
    b.computedCrc = Crc6Update(crc, b.minute, 6);
    return b;
}

std::uint16_t FirstFixFaults(const FirstFixBlock& b) {
    std::uint16_t faults = 0;
    // The limits are 180 and 90 degrees in 0.0001-degree units.
    if (b.longitude < -1800000 || b.longitude > 1800000) faults |= 1;
    if (b.latitude < -900000 || b.latitude > 900000) faults |= 2;
    if (b.dayOfYear == 0 || b.dayOfYear > 366) faults |= 4;
    if (b.hour > 23) faults |= 8;
    if (b.minute > 59) faults |= 16;
    // The faults are OR-ed together, so a block with a bad hour and a CRC mismatch gives 8 | 32 =
    // 40.
    if (b.computedCrc != b.crc) faults |= 32;
    return faults;
}

}  // namespace tessel
