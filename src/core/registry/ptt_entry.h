#pragma once
// One registry entry in its settings-file form, the value of key "PTT<id>":
//   manual: USER,Yes|No,<id>,<hex id %07lX>,<interval>,<seconds|minutes|hours|days>,<type>,<seed>
//   file:   <ppf path>,Yes|No[,<scheduler start time>]

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

inline constexpr std::string_view kManualSource = "USER";

// The arguments of PttRegistry::Add. A file entry uses source, process and schedulerStartTime only.
struct PttEntry {
    std::string source;
    bool process = true;
    std::int32_t pttId = 0;
    std::uint32_t hexId = 0;
    std::uint8_t fixInterval = 0;
    std::uint8_t fixIntervalUnit = 0;
    std::uint16_t encryptionType = 0;
    std::uint16_t seed = 0;
    std::int32_t schedulerStartTime = -1;
};

struct PttEntryRead {
    std::optional<PttEntry> entry;  // empty: the entry is skipped
    bool warning = false;           // the scheduler warning is due
};

PttEntryRead ReadPttEntry(std::string_view value);
std::string WritePttEntry(const PttEntry& entry);

// "seconds" 0, "minutes" 1, "hours" 2, anything else 3 (days); compared exactly.
std::uint8_t IntervalUnitFromWord(std::string_view word);
std::string_view IntervalUnitWord(std::uint8_t unit);

}  // namespace tessel
