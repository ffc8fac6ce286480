// The fix times of a message of a parameter-file PTT, decoded by the product, against those of a
// literal step-by-step replay of the PTT's schedule: the same times, or the same unknown ones,
// always. The input makes a schedule, a transmission and a message as tests/decode/fix_times_case.cpp
// lays out. Cases the literal replay would take too long over are passed over.

#include <cstddef>
#include <cstdint>
#include <span>

#include "fix_times_case.h"
#include "fuzz_world.h"

namespace {

// A few hundredths of a second of literal replay, sanitizers and all.
constexpr std::uint64_t kLiteralSteps = 100000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessel;
    const test::FixTimesCase c = test::FixTimesCaseFromBytes(std::span<const std::uint8_t>(data, size));
    const test::Comparison result = test::CompareWithLiteralReplay(c, kLiteralSteps);
    if (result.agreement == test::Agreement::kDifferent)
        fuzz::Fail("fix times of the literal replay: " + result.detail);
    return 0;
}
