#pragma once
// The KORU receivers report a PTT of ID 32768 or more by a number below 16384 (bits 29-14 of its
// hex ID) and put the low byte of the hex ID first in the message.

#include <cstdint>

#include "core/registry/ptt_registry.h"

namespace tessel {

inline constexpr std::uint32_t kShortIdLimit = 16384;

// True when a declared PTT matches; pttId then becomes its ID.
inline bool ResolveKoruShortId(const PttRegistry& registry, std::uint16_t receiverNumber, std::uint8_t firstByte,
                               std::uint32_t& pttId) {
    std::uint32_t resolved = 0;
    if (!registry.ResolveShortId(receiverNumber, firstByte, &resolved)) return false;
    pttId = resolved;
    return true;
}

}  // namespace tessel
