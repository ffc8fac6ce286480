#pragma once
// A tagged animal wandering about: hourly positions of a plausible track, and the PTT messages
// its transmitter would send about them.

#include <cstdint>
#include <random>
#include <vector>

#include "msgenc/message_encoder.h"

namespace tessel::gen {

enum class Cipher { None, Type1, Type2 };

struct Transmitter {
    std::uint32_t pttId = 0;
    Cipher cipher = Cipher::None;
    std::uint16_t seed = 0;
    std::uint8_t format = 3;
    std::size_t length = 28;   // fix message bytes
    bool leadingByte = false;  // IDs below 32768 carry one byte more
};

class AnimalTrack {
public:
    AnimalTrack(Transmitter transmitter, std::int32_t longitude, std::int32_t latitude, std::uint32_t seed);

    // The message sent at `txTime` about the fixes of the last hours (newest first), or now and then
    // an error report; enciphered as the transmitter does.
    std::vector<std::uint8_t> NextMessage(std::uint32_t txTime);

    const Transmitter& Ptt() const { return transmitter_; }

private:
    void Walk();

    Transmitter transmitter_;
    std::int32_t longitude_;
    std::int32_t latitude_;
    std::mt19937 random_;
    unsigned sent_ = 0;
};

}  // namespace tessel::gen
