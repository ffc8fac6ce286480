#include "core/decode/pseudo_random.h"

#include <array>

namespace tessel {
namespace {

struct WordStep {
    std::uint16_t out;
    std::uint16_t next;
};

constexpr WordStep StepWord(std::uint16_t reg) {
    std::uint32_t r = reg;
    for (int i = 0; i < 16; ++i) r = (r & 0x8000u) ? (((r ^ 0x0663u) << 1) + 1) : (r << 1);
    return {static_cast<std::uint16_t>(r >> 16), static_cast<std::uint16_t>(r)};
}

// A word step is linear over GF(2) (the feedback only XORs and shifts), so the step of any
// register is the XOR of the steps of its high and low bytes: two lookups instead of sixteen
// clocks, which keeps the Type 2 key search cheap.
struct StepTables {
    std::array<WordStep, 256> high{};
    std::array<WordStep, 256> low{};
};

constexpr StepTables MakeStepTables() {
    StepTables t;
    for (unsigned b = 0; b < 256; ++b) {
        t.high[b] = StepWord(static_cast<std::uint16_t>(b << 8));
        t.low[b] = StepWord(static_cast<std::uint16_t>(b));
    }
    return t;
}

constexpr StepTables kSteps = MakeStepTables();

}  // namespace

std::uint16_t PseudoRandom::NextWord() {
    const WordStep& h = kSteps.high[register_ >> 8];
    const WordStep& l = kSteps.low[register_ & 0xFFu];
    register_ = static_cast<std::uint16_t>(h.next ^ l.next);
    return static_cast<std::uint16_t>(h.out ^ l.out);
}

void PseudoRandom::ApplyKeystream(std::span<std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const std::uint16_t w = NextWord();
        bytes[i] ^= static_cast<std::uint8_t>(w >> 8);
        if (i + 1 < bytes.size()) bytes[i + 1] ^= static_cast<std::uint8_t>(w);
    }
}

}  // namespace tessel
