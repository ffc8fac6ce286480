#pragma once
// Small helpers of the decoding tests: a reader that holds given bytes, a sink that keeps the
// rows, calendar shortcuts and parameter images.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/decode/converted_row.h"
#include "core/decode/fix_bits.h"
#include "core/formats/protocol.h"
#include "core/registry/parameter_image.h"
#include "core/time/calendar_time.h"
#include "msgenc/message_encoder.h"
#include "msgenc/ppf_builder.h"

namespace tessel::test {

class HeldMessage : public Protocol {
public:
    HeldMessage(std::span<const std::uint8_t> bytes, std::uint32_t pttId, std::uint32_t txTime) {
        const std::size_t n = std::min(bytes.size(), kMessageCapacity);
        std::copy_n(bytes.begin(), n, message_.begin());
        length_ = static_cast<std::uint16_t>(n);
        valueIndex_ = length_;
        pttId_ = pttId;
        txTime_ = txTime;
    }
    std::span<const std::uint8_t> TakeMessage() override {
        const std::span<const std::uint8_t> held(message_.data(), length_);
        length_ = 0;
        valueIndex_ = 0;
        return held;
    }
};

struct RecordingSink : RowSink {
    void AddTableRow(const ConvertedRow& row) override { table.push_back(row); }
    void QueueReportRow(const ConvertedRow& row) override { report.push_back(row); }
    std::vector<ConvertedRow> table;
    std::vector<ConvertedRow> report;
};

inline std::uint32_t At(unsigned year, unsigned month, unsigned day, unsigned hour = 0, unsigned minute = 0,
                        unsigned second = 0) {
    CalendarTime c;
    c.year = static_cast<std::uint16_t>(year);
    c.month = static_cast<std::uint8_t>(month);
    c.day = static_cast<std::uint8_t>(day);
    c.hour = static_cast<std::uint8_t>(hour);
    c.minute = static_cast<std::uint8_t>(minute);
    c.second = static_cast<std::uint8_t>(second);
    return *CalendarToSeconds(c);
}

// Host form of a manual entry's image: fix interval and unit only.
inline PttParameterImage ManualImage(std::uint8_t interval, std::uint8_t unit) {
    PttParameterImage image{};
    image[ppf::kFixIntervalOffset] = interval;
    image[ppf::kScheduleOffset] = static_cast<std::uint8_t>((unit & 3u) << 2);
    return image;
}

// The first clock offset, in the Type 2 search order 0, -1, 1, -2, ..., whose key turns the
// sent bytes into a valid fix-1 block. Another key than the transmitter's may fit by chance;
// tests that need the transmitter's key to be the one found check it here first.
inline std::optional<std::int32_t> FirstFittingOffset(std::span<const std::uint8_t> sent, std::uint32_t txTime,
                                                      std::uint16_t seed, std::int32_t limit) {
    for (std::int32_t k = 0; k < limit; k = (k >= 0) ? -(k + 1) : -k) {
        std::array<std::uint8_t, kFirstFixBytes + 1> head{};
        std::copy_n(sent.begin(), head.size(), head.begin());
        msgenc::ApplyKeystream(head,
                               static_cast<std::uint16_t>((txTime & 0xFFFF) + static_cast<std::uint32_t>(k) + seed));
        if ((head[0] & 0x80) == 0 && FirstFixFaults(ReadFirstFixBlock(head)) == 0) return k;
    }
    return std::nullopt;
}

inline constexpr std::uint8_t kSeconds = 0, kMinutes = 1, kHours = 2, kDays = 3;

// Two anchored periods: from day 330 every 2 hours all day, from day 5 every 30 minutes from
// 08:00 for 10 hours.
inline PttParameterImage WinterAndSummerImage() {
    msgenc::SchedulePeriod winter = msgenc::DailyPeriod(kHours, 2);
    winter.anchored = true;
    winter.days = 330;
    winter.next = 2;  // record 1
    msgenc::SchedulePeriod summer = msgenc::DailyPeriod(kMinutes, 30, 8 * 60, 10);
    summer.anchored = true;
    summer.days = 5;
    summer.next = 1;  // record 0
    msgenc::PpfContents contents;
    contents.periods = {winter, summer};
    return msgenc::BuildHostImage(contents);
}

}  // namespace tessel::test
