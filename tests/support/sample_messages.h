#pragma once
// The sample GPS messages the tests convert, and an Argos DS listing of them.

#include <cstdint>
#include <string>
#include <vector>

#include "msgenc/format_writer.h"
#include "msgenc/message_encoder.h"

namespace tessel::test {

inline constexpr std::uint32_t kSampleTx = 1246863538;  // 2009-07-06 06:58:58

// Four fixes, the third not obtained; fix 1 at 06:`minute`, moved by `shift` (east, south). IDs
// below 32768 carry one byte more, which processing drops.
inline std::vector<std::uint8_t> FourFixMessage(std::uint32_t pttId = 12345, std::uint8_t minute = 40,
                                                std::int32_t shift = 0) {
    msgenc::FixMessage m;
    m.format = 3;
    m.length = 23;
    m.longitude = -1118113 + shift;
    m.latitude = 333842 - shift;
    m.dayOfYear = 187;
    m.hour = 6;
    m.minute = minute;
    m.laterFixes = {msgenc::LaterFix{100, -50, 5, false}, msgenc::LaterFix{0, 0, 0, true},
                    msgenc::LaterFix{-200, 200, 12, false}};
    auto bytes = msgenc::EncodeFixMessage(m);
    if (pttId < 32768) bytes.insert(bytes.begin(), 0x5A);
    return bytes;
}

// Two fixes of a PTT above 32767 (a KORU-400 sample): 0.0000 0.0000 at 06:31, 0.0005W 0.0005N at 06:02.
inline std::vector<std::uint8_t> TwoFixMessage() {
    msgenc::FixMessage m;
    m.format = 1;
    m.length = 15;
    m.dayOfYear = 187;
    m.hour = 6;
    m.minute = 31;
    m.laterFixes = {msgenc::LaterFix{-5, 5, 2, false}};
    return msgenc::EncodeFixMessage(m);
}

// An Argos DS listing: `count` four-fix messages of `pttId`, a minute apart from `tx`, message i
// moved by i * `shiftStep`.
inline std::vector<std::string> DsListing(std::uint32_t pttId, int count, std::uint32_t tx = kSampleTx,
                                          std::int32_t shiftStep = 0) {
    std::vector<std::string> lines{msgenc::DsHeaderLine(pttId)};
    for (int i = 0; i < count; ++i, tx += 60) {
        for (auto& line : msgenc::DsTransmissionLines(tx, FourFixMessage(pttId, 40, i * shiftStep), false)) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

}  // namespace tessel::test
