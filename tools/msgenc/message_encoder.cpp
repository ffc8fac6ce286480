/*
 * Packs GPS fix messages bit by bit, builds fixed-form error reports, and XORs messages with a
 * keystream from a 16-bit register. EncodeFixMessage asks FixCapacity how many later fixes fit and
 * cuts every field to its width with Cut. For each block it computes Crc6 over the same values it
 * then writes through BitWriter, which fills a zeroed buffer of the message length from the top
 * bit down. EncipherType1 and EncipherType2 only choose the key for ApplyKeystream; because it
 * XORs, applying the same key again restores the bytes.
 */
#include "msgenc/message_encoder.h"

#include <algorithm>

namespace tessel::msgenc {
namespace {

// The buffer size is fixed at construction. position_ keeps counting past the end, so Position
// reports every bit requested, not just the bits stored.
class BitWriter {
public:
    explicit BitWriter(std::size_t bytes) : bytes_(bytes, 0) {}

    // The low `width` bits of value, most significant first; bits past the end are dropped.
    void Write(std::uint32_t value, unsigned width) {
        // Counts i down from width-1 to 0, so the value's high bit goes first; position_ advances
        // even for dropped bits.
        for (unsigned i = width; i-- > 0; ++position_) {
            const std::size_t byte = position_ / 8;
            if (byte >= bytes_.size()) continue;
            // Bit 0 of each byte in this stream is its 0x80 bit, so position 10 sets 0x20 in byte
            // 1.
            if ((value >> i) & 1u) bytes_[byte] |= static_cast<std::uint8_t>(0x80u >> (position_ % 8));
        }
    }
    std::size_t Position() const { return position_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// Keeps the low `width` bits of the two's-complement value, so Cut(-1, 9) is 0x1FF. A width of 32
// takes its own branch because shifting 1u by 32 is undefined.
std::uint32_t Cut(std::int64_t value, unsigned width) {
    return static_cast<std::uint32_t>(value) & ((width >= 32) ? 0xFFFFFFFFu : ((1u << width) - 1));
}

// Format 0 has no offset width; FixCapacity gives it a single fix, so no later blocks are written.
unsigned OffsetBits(unsigned format) {
    static constexpr unsigned kWidth[4] = {0, 17, 12, 9};
    return kWidth[format & 3u];
}

}  // namespace

// Looks up the length in the table and returns the count for the format. A format above 3 or an
// unlisted length gives 1; format 2 at 23 bytes, for example, carries 4 fixes.
unsigned FixCapacity(unsigned format, std::size_t length) {
    // The lengths a transmitter sends for each format; any other carries fix 1 alone.
    struct Row {
        std::size_t length;
        unsigned fixes[4];
    };
    static constexpr Row kRows[] = {
        {15, {1, 2, 2, 2}}, {19, {1, 1, 3, 3}}, {23, {1, 3, 4, 4}},
        {24, {1, 1, 1, 5}}, {27, {1, 4, 5, 5}}, {28, {1, 1, 1, 6}},
    };
    for (const Row& row : kRows)
        if (row.length == length && format <= 3) return row.fixes[format];
    return 1;
}

std::vector<std::uint8_t> EncodeFixMessage(const FixMessage& m) {
    BitWriter out(m.length);
    const std::uint32_t format = m.format & 3u;
    const std::uint32_t longitude = Cut(m.longitude, 22);
    const std::uint32_t latitude = Cut(m.latitude, 21);
    const std::uint32_t day = Cut(m.dayOfYear, 9);
    const std::uint32_t hour = Cut(m.hour, 5);
    const std::uint32_t minute = Cut(m.minute, 6);
    // These fields must match the writes below in order and width, because the CRC covers the
    // leading 0 bit, format, position and time, but not itself.
    const CrcField first[] = {{0, 1}, {format, 2}, {longitude, 22}, {latitude, 21}, {day, 9}, {hour, 5}, {minute, 6}};
    out.Write(0, 1);
    out.Write(Crc6(first), 6);
    out.Write(format, 2);
    out.Write(longitude, 22);
    out.Write(latitude, 21);
    out.Write(day, 9);
    out.Write(hour, 5);
    out.Write(minute, 6);

    const unsigned w = OffsetBits(format);
    // FixCapacity never returns 0, so the subtraction cannot wrap.
    const std::size_t later = std::min<std::size_t>(m.laterFixes.size(), FixCapacity(format, m.length) - 1);
    for (std::size_t k = 0; k < later; ++k) {
        const LaterFix& f = m.laterFixes[k];
        // An unavailable fix writes all-ones offsets of width w and a minute offset of 63, all six
        // bits set.
        const std::uint32_t dLongitude = f.unavailable ? Cut(-1, w) : Cut(f.dLongitude, w);
        const std::uint32_t dLatitude = f.unavailable ? Cut(-1, w) : Cut(f.dLatitude, w);
        const std::uint32_t offset = f.unavailable ? 63u : Cut(f.minuteOffset, 6);
        const CrcField block[] = {{dLongitude, w}, {dLatitude, w}, {offset, 6}};
        out.Write(Crc6(block), 6);
        out.Write(dLongitude, w);
        out.Write(dLatitude, w);
        out.Write(offset, 6);
    }
    return out.Take();
}

std::vector<std::uint8_t> EncodeErrorReport(std::uint8_t code1, std::uint8_t code2, std::uint32_t reportTime) {
    return {0xF0,
            0x00,
            code1,
            code2,
            static_cast<std::uint8_t>(reportTime >> 24),
            static_cast<std::uint8_t>(reportTime >> 16),
            static_cast<std::uint8_t>(reportTime >> 8),
            static_cast<std::uint8_t>(reportTime),
            0,
            0,
            0};
}

// Shifts each field's low `width` bits in, most significant first. When the register's top bit
// differs from the incoming bit, the shifted register is XORed with 0x03, the x + 1 terms of x^6 +
// x + 1.
std::uint8_t Crc6(std::span<const CrcField> fields) {
    unsigned crc = 0;
    for (const CrcField& f : fields) {
        for (unsigned i = f.width; i-- > 0;) {
            const unsigned bit = (f.value >> i) & 1u;
            const unsigned top = (crc >> 5) & 1u;
            crc = (crc << 1) & 0x3Fu;
            if (top != bit) crc ^= 0x03u;
        }
    }
    return static_cast<std::uint8_t>(crc);
}

// Every byte pair clocks the register 16 times inside the 32-bit r. The bits pushed above bit 15
// collect in r's top half and form that pair's keystream word, high byte first. The low half
// becomes the next register. For an odd length, the last byte uses only the word's high byte.
void ApplyKeystream(std::span<std::uint8_t> bytes, std::uint16_t key) {
    std::uint16_t reg = key;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t r = reg;
        for (int step = 0; step < 16; ++step) {
            if (r & 0x8000u) {
                r = ((r ^ 0x0663u) << 1) + 1;
            } else {
                r <<= 1;
            }
        }
        reg = static_cast<std::uint16_t>(r);
        const auto word = static_cast<std::uint16_t>(r >> 16);
        bytes[i] ^= static_cast<std::uint8_t>(word >> 8);
        if (i + 1 < bytes.size()) bytes[i + 1] ^= static_cast<std::uint8_t>(word);
    }
}

void EncipherType1(std::span<std::uint8_t> bytes, std::uint16_t seed) {
    ApplyKeystream(bytes, seed);
}

void EncipherType2(std::span<std::uint8_t> bytes, std::uint16_t seed, std::uint32_t transmitterClock) {
    // The cast wraps the sum modulo 65536.
    ApplyKeystream(bytes, static_cast<std::uint16_t>((transmitterClock & 0xFFFFu) + seed));
}

// Format 3 at 28 bytes has room for six fixes, so all five later fixes are encoded.
FixMessage SampleSixFixes() {
    FixMessage m;
    m.format = 3;
    m.length = 28;
    m.longitude = -1118113;
    m.latitude = 333842;
    m.dayOfYear = 66;
    m.hour = 10;
    m.minute = 37;
    m.laterFixes = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}};
    return m;
}

}  // namespace tessel::msgenc
