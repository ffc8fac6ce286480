#pragma once
// A fix-time case made from arbitrary bytes (a fuzz input, or random bytes): a PTT's schedule of
// up to twelve periods, anchored or relative, chained, with windows of every unit that may run
// over midnight; a transmission time; the newest fix's day, hour and minute; the message's size
// and a scheduler start time. And the check of the product's fix times against the literal replay.

#include <cstdint>
#include <span>
#include <string>

#include "core/registry/parameter_image.h"
#include "msgenc/message_encoder.h"

namespace tessel::test {

struct FixTimesCase {
    PttParameterImage image{};  // host form
    std::uint32_t txTime = 0;
    msgenc::FixMessage message;
    std::int32_t schedulerStartTime = -1;
};

// Bytes past the end read as 0, so every input makes a case.
FixTimesCase FixTimesCaseFromBytes(std::span<const std::uint8_t> bytes);

enum class Agreement { kSame, kTooCostly, kDifferent };

struct Comparison {
    Agreement agreement;
    std::string detail;       // the case and both results, when they differ
    bool olderFixes = false;  // the case has a fix before fix 1 with a known time
};

// Decodes the case's message with the product and compares its fix times with those of the
// literal replay; kTooCostly when the literal replay would take more than `budget` steps.
Comparison CompareWithLiteralReplay(const FixTimesCase& c, std::uint64_t budget);

}  // namespace tessel::test
