#pragma once
// Local User Terminal files: a ground station's own reception of the satellite downlink.
//
//   first line (80 columns): PTT ID, day of year, time with hundredths, two reception fields,
//   eight values
//     col 0  3     9   13          25                42    49                              79
//         "   40000 187 06:58:58.47       401.6778360   -12 045 210 003 017 100 200 255 000"
//   continuation: 49 spaces, then eight or four values in the same columns
//         "                                                 011 022 033 044"
//
// The lines give no year: a day after today's day of the year was received last year. For PTTs of
// ID 32768 or more the last byte collected is not part of the message.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/formats/protocol.h"

namespace tessel {

class KoruShortIdLookup;

class ProtocolLut : public Protocol {
public:
    // Seconds since 1970 now; tests fix it, the product reads the system clock.
    using Clock = std::function<std::uint32_t()>;
    static std::uint32_t SystemNow();

    explicit ProtocolLut(const KoruShortIdLookup& registry, Clock clock = SystemNow)
        : registry_(&registry), clock_(std::move(clock)) {}

    bool IdentifyLine(std::string_view line) override;
    bool ParseLine(std::string_view line) override;
    std::span<const std::uint8_t> TakeMessage() override;

private:
    void AppendValues(std::string_view line, unsigned count);

    [[maybe_unused]] const KoruShortIdLookup* registry_;  // held like the KORU readers' but not needed here
    Clock clock_;
};

// "yyyy-mm-dd" of a day of the year (1-366) as seen at `now`: in the current year, or in the
// previous one when the day is later than today. "Error" when the day is not in that year.
std::string DayNumberToDateText(unsigned day, std::uint32_t now);

}  // namespace tessel
