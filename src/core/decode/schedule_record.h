#pragma once
// Schedule record r of a parameter image (host form), at image offset 240 + 48r:
//
//   +0      NNNNUUSA   A anchored, S second flag (unused), U interval unit, N next record
//   +2      days (16)  relative period: length in days; anchored: first day of the year
//   +4      cycleDays  0: the period takes no fixes
//   +6+6k   window k day in the cycle (1-based, 0 = none), +8+6k start minute (16), +10+6k hours (16)
//   +44+k   window k fix interval, in the record's unit
//
// Next: 0 the following record, 1..12 record next-1, 13 record 0, 14 the schedule ends with
// this period, 15 the period never ends.

#include <cstdint>
#include <cstring>

#include "core/registry/parameter_image.h"

namespace tessel {

inline constexpr unsigned kNextFollowing = 0;
inline constexpr unsigned kNextEnds = 14;
inline constexpr unsigned kNextNeverEnds = 15;
inline constexpr unsigned kLastScheduleRecord = 11;
inline constexpr std::uint32_t kUnitSeconds[4] = {1, 60, 3600, 86400};
// A chain of twelve records repeats after this many steps.
inline constexpr unsigned kScheduleChainSteps = 13;

// A record of the image; a record index past the twelve reads where it would lie, and bytes
// past the image read as 0.
class ScheduleRecord {
public:
    ScheduleRecord(const PttParameterImage& image, unsigned index)
        : image_(image), base_(ppf::kScheduleOffset + ppf::kScheduleRecordSize * index) {}

    bool Anchored() const { return (Byte(0) & 1u) != 0; }
    unsigned Unit() const { return (Byte(0) >> 2) & 3u; }
    unsigned Next() const { return Byte(0) >> 4; }
    unsigned Days() const { return Word(2); }
    unsigned CycleDays() const { return Byte(4); }
    unsigned WindowDay(unsigned k) const { return Byte(6 + 6 * k); }
    unsigned WindowStart(unsigned k) const { return Word(8 + 6 * k); }
    unsigned WindowHours(unsigned k) const { return Word(10 + 6 * k); }
    unsigned WindowInterval(unsigned k) const { return Byte(44 + k); }
    bool WindowUsed(unsigned k) const { return WindowDay(k) != 0 && WindowHours(k) != 0; }

private:
    std::uint8_t Byte(std::size_t offset) const {
        const std::size_t at = base_ + offset;
        return at < image_.size() ? image_[at] : 0;
    }
    std::uint16_t Word(std::size_t offset) const {
        const std::uint8_t bytes[2] = {Byte(offset), Byte(offset + 1)};
        std::uint16_t value = 0;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    const PttParameterImage& image_;
    std::size_t base_;
};

// The record a period's next code leads to: 0 the following one (record 0 after record 11),
// 1..12 record next-1, anything above 12 record 0.
inline unsigned NextScheduleRecord(const PttParameterImage& image, unsigned q) {
    const unsigned next = ScheduleRecord(image, q).Next();
    if (next == kNextFollowing) return q >= kLastScheduleRecord ? 0 : q + 1;
    if (next > 12) return 0;
    return next - 1;
}

// The first anchored record after q on its chain; q itself when the chain has none.
inline unsigned NextAnchoredScheduleRecord(const PttParameterImage& image, unsigned q) {
    unsigned r = q;
    for (unsigned i = 0; i < kScheduleChainSteps; ++i) {
        r = NextScheduleRecord(image, r);
        if (ScheduleRecord(image, r).Anchored()) return r;
    }
    return q;
}

}  // namespace tessel
