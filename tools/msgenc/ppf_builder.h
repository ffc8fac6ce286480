#pragma once
// Builds PTT parameter files (.ppf) in the form the configuration utility exports: big-endian
// integers, bit fields from the top bit down. For tests and example data.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/registry/parameter_image.h"

namespace tessel::msgenc {

struct ScheduleWindow {
    std::uint8_t day = 0;           // day in the cycle, 1-based; 0 = no window
    std::uint16_t startMinute = 0;  // minute of the day
    std::uint16_t hours = 0;        // length; 0 = no window
    std::uint8_t interval = 0;      // fix interval, in the period's unit
};

struct SchedulePeriod {
    bool anchored = false;
    std::uint8_t intervalUnit = 1;  // 0 seconds, 1 minutes, 2 hours, 3 days
    std::uint8_t next = 15;         // 0 following record, 1..12 record next-1, 14 ends, 15 never ends
    std::uint16_t days = 0;         // relative: length in days; anchored: first day of the year
    std::uint8_t cycleDays = 1;
    std::array<ScheduleWindow, 3> windows{};
};

struct PpfContents {
    std::string ctn = "CTN0001";
    std::string pttId = "40000";
    std::uint32_t hexId = 0;
    std::vector<SchedulePeriod> periods;  // records 0.. (at most 12)
    bool type2 = false;
    std::uint16_t seed = 0;  // 0 = no encryption
};

// The 1176-byte image in file form.
PttParameterImage BuildPpfImage(const PpfContents& contents);

// The same image, as a registry holds it.
PttParameterImage BuildHostImage(const PpfContents& contents);

bool WritePpfFile(const std::filesystem::path& path, const PpfContents& contents);

// One window a day from `startMinute`, `hours` long, a fix every `interval` units; never ends.
SchedulePeriod DailyPeriod(std::uint8_t intervalUnit, std::uint8_t interval, std::uint16_t startMinute = 0,
                           std::uint16_t hours = 24);

}  // namespace tessel::msgenc
