// An open-addressing table of indexes into one vector of fixes: a few bytes per fix besides the
// fix itself, where a node-based map would take several times that.

#include "core/export/distinct_fixes.h"

#include <algorithm>
#include <tuple>

namespace tessel::exports {
namespace {

// Spreads every input bit over all 64 bits, so fixes close in time or position land far apart in
// the low bits the mask keeps.
std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

// The PTT is shifted above bit 40 and XORed into the time before the first mix; the low 32 bits of
// longitude and latitude, packed into one word, join before the second.
std::uint64_t HashOf(std::uint32_t ptt, std::int64_t time, Position position) {
    const auto coordinates = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(position.longitude)) << 32) |
                             static_cast<std::uint32_t>(position.latitude);
    return Mix(Mix(static_cast<std::uint64_t>(time) ^ (static_cast<std::uint64_t>(ptt) << 40)) ^ coordinates);
}

bool Same(const DistinctFix& fix, std::uint32_t ptt, std::int64_t time, Position position) {
    return fix.ptt == ptt && fix.time == time && fix.position == position;
}

}  // namespace

// Linear probing from the hashed slot until a free slot or the matching fix is found. This needs a
// power-of-two size and at least one free slot, which Grow and the fill limit in Add keep.
std::size_t DistinctFixes::SlotOf(std::uint32_t ptt, std::int64_t time, Position position) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = HashOf(ptt, time, position) & mask;
    while (slots_[slot] != kEmpty && !Same(fixes_[slots_[slot]], ptt, time, position)) slot = (slot + 1) & mask;
    return slot;
}

void DistinctFixes::Grow() {
    // Starting at 1024 and doubling keeps the size a power of two; every fix is placed again
    // because slots depend on the mask.
    slots_.assign(slots_.empty() ? 1024 : slots_.size() * 2, kEmpty);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t i = 0; i < fixes_.size(); ++i) {
        const DistinctFix& fix = fixes_[i];
        std::size_t slot = HashOf(fix.ptt, fix.time, fix.position) & mask;
        while (slots_[slot] != kEmpty) slot = (slot + 1) & mask;
        slots_[slot] = i;
    }
}

void DistinctFixes::Add(std::uint32_t ptt, std::int64_t fixTime, Position position, FixStatus status,
                        std::optional<std::int64_t> transmissionTime) {
    // At most half full, so that probes stay short.
    if ((fixes_.size() + 1) * 2 > slots_.size()) Grow();
    const std::size_t slot = SlotOf(ptt, fixTime, position);
    // A new fix takes the index it gets from push_back, starts with seen 0 and the row's status,
    // and is then counted below like a repeat.
    if (slots_[slot] == kEmpty) {
        slots_[slot] = static_cast<std::uint32_t>(fixes_.size());
        DistinctFix fix;
        fix.ptt = ptt;
        fix.time = fixTime;
        fix.position = position;
        fix.status = status;
        fixes_.push_back(fix);
    }
    DistinctFix& fix = fixes_[slots_[slot]];
    ++fix.seen;
    // Good sticks: once any row has Good the fix stays Good, and other statuses never replace it.
    if (status == FixStatus::Good) fix.status = FixStatus::Good;
    if (transmissionTime) {
        // kNoTransmissionTime is the lowest int64, so max handles the last time as it is, but the
        // first time needs the explicit unset test.
        if (fix.firstTransmission == kNoTransmissionTime || *transmissionTime < fix.firstTransmission) {
            fix.firstTransmission = *transmissionTime;
        }
        fix.lastTransmission = std::max(fix.lastTransmission, *transmissionTime);
    }
}

std::vector<DistinctFix> DistinctFixes::TakeSorted() {
    // Moving out and clearing leaves the object empty and reusable, and it frees the slot memory.
    std::vector<DistinctFix> fixes = std::move(fixes_);
    fixes_.clear();
    slots_.clear();
    slots_.shrink_to_fit();
    std::sort(fixes.begin(), fixes.end(), [](const DistinctFix& a, const DistinctFix& b) {
        return std::tie(a.ptt, a.time, a.position.longitude, a.position.latitude) <
               std::tie(b.ptt, b.time, b.position.longitude, b.position.latitude);
    });
    return fixes;
}

}  // namespace tessel::exports
