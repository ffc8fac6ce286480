#pragma once
// The KORU receivers report a PTT of ID 32768 or more by a number below 16384 (bits 29-14 of its
// hex ID) and put the low byte of the hex ID first in the message.

#include <cstdint>
#include <optional>

namespace tessel {

inline constexpr std::uint32_t kShortIdLimit = 16384;

// Who knows the declared PTTs: the readers ask it for the PTT a short number stands for.
class KoruShortIdLookup {
public:
    virtual ~KoruShortIdLookup() = default;
    // The ID of the declared PTT of ID 32768 or more that matches, if any.
    virtual std::optional<std::uint32_t> LookUpShortId(std::uint16_t receiverNumber, std::uint8_t firstByte) const = 0;
};

// True when a declared PTT matches; pttId then becomes its ID.
inline bool ResolveKoruShortId(const KoruShortIdLookup& lookup, std::uint16_t receiverNumber, std::uint8_t firstByte,
                               std::uint32_t& pttId) {
    const std::optional<std::uint32_t> resolved = lookup.LookUpShortId(receiverNumber, firstByte);
    if (!resolved) return false;
    pttId = *resolved;
    return true;
}

}  // namespace tessel
