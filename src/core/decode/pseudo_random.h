#pragma once
// The 16-bit keystream register with which transmitters encipher their messages. Each step
// shifts the register left; a bit leaving bit 15 is fed back into bit 0 and folds 0x0663 into
// the register on its way out. The sixteen bits shifted out make one keystream word.

#include <cstdint>
#include <span>

namespace tessel {

class PseudoRandom {
public:
    void SetSeed(std::uint16_t seed) { register_ = seed; }
    std::uint16_t Register() const { return register_; }

    // Clocks the register 16 times; returns the bits shifted out, the first one highest.
    std::uint16_t NextWord();

    // XORs the bytes in place with the keystream of the current register, one word for each
    // pair of bytes, high byte first.
    void ApplyKeystream(std::span<std::uint8_t> bytes);

private:
    std::uint16_t register_ = 0;
};

}  // namespace tessel
