#pragma once
// A manually specified PTT as typed into the Add/Edit PTT dialog or given on the command line:
// the checks its fields must pass before it joins the PTT list, and the entry it then makes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/registry/ptt_entry.h"

namespace tessel {

// The fields as typed.
struct ManualEntryText {
    std::string pttId;
    std::string hex;
    std::string fixInterval;
    std::string seed;
    bool seedInUse = false;  // encryption Type 1 or Type 2: only then is the seed checked
};

enum class ManualField { PttId, Hex, FixInterval, Seed };

// The fields that fail, in the order above; empty when the entry may be taken.
//   PTT ID: a whole number from 0 to 999999.
//   Hexadecimal, only for a PTT ID of 32768 or more: empty, or exactly 7 hexadecimal digits.
//   Fix interval: a whole number from 1 to 255.
//   Seed, only when in use: a whole number from 1 to 65535.
std::vector<ManualField> FailedManualFields(const ManualEntryText& text);

// What a failed field must hold, in words.
std::string_view ManualFieldRule(ManualField field);

// A manual entry from fields that passed the checks: the ID, the hex ID as ParseHexField reads
// the whole text, the interval and seed in their low bits; processed, no scheduler start time.
// `unit` 1 minutes, 2 hours, 3 days; `encryptionType` 0 None, 1 Type 1, 2 Type 2.
PttEntry ManualEntryFromText(const ManualEntryText& text, std::uint8_t unit, std::uint16_t encryptionType);

}  // namespace tessel
