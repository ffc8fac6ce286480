/*
 * Checks the typed fields of a manual PTT entry and builds the entry. FailedManualFields lists
 * each failing field, ManualFieldRule words its rule, and ManualEntryFromText converts the text,
 * reading an unparsable field as 0.
 */
#include "core/registry/manual_entry_check.h"

#include "core/formats/field_parsers.h"
#include "core/text/integer_text.h"

namespace tessel {
namespace {

// IDs from here on reach the KORU receivers as a short number, resolved through the hex ID.
constexpr long long kFirstLongId = 32768;

bool IsSevenHexDigits(std::string_view text) {
    return text.size() == 7 && WholeHex<std::uint32_t>(text).has_value();
}

bool InRange(std::string_view text, long long low, long long high) {
    return WholeIntegerInRange<long long>(text, low, high).has_value();
}

}  // namespace

std::vector<ManualField> FailedManualFields(const ManualEntryText& text) {
    std::vector<ManualField> failed;
    const auto pttId = WholeInteger<long long>(text.pttId);
    // The range check is separate from the parse above, so 1000000 fails here yet still brings in
    // the hex rule below.
    if (!InRange(text.pttId, 0, 999999)) failed.push_back(ManualField::PttId);
    // An empty hex passes, and a PTT ID that is no number skips this check.
    if (pttId && *pttId >= kFirstLongId && !text.hex.empty() && !IsSevenHexDigits(text.hex)) {
        failed.push_back(ManualField::Hex);
    }
    if (!InRange(text.fixInterval, 1, 255)) failed.push_back(ManualField::FixInterval);
    // Without seedInUse, any seed text passes.
    if (text.seedInUse && !InRange(text.seed, 1, 65535)) failed.push_back(ManualField::Seed);
    return failed;
}

std::string_view ManualFieldRule(ManualField field) {
    switch (field) {
        case ManualField::PttId:
            return "the PTT ID must be a whole number from 0 to 999999";
        case ManualField::Hex:
            return "the hexadecimal ID of a PTT from 32768 on must be empty or exactly 7 hexadecimal digits";
        case ManualField::FixInterval:
            return "the fix interval must be a whole number from 1 to 255";
        case ManualField::Seed:
            return "the seed of an encrypted PTT must be a whole number from 1 to 65535";
    }
    return {};
}

PttEntry ManualEntryFromText(const ManualEntryText& text, std::uint8_t unit, std::uint16_t encryptionType) {
    PttEntry entry;
    entry.source = std::string(kManualSource);
    entry.pttId = static_cast<std::int32_t>(WholeInteger<long long>(text.pttId).value_or(0));
    entry.hexId = ParseHexField(text.hex, 0);
    entry.encryptionType = encryptionType;
    // The casts keep only the low bits; checked values fit unchanged, e.g. a seed of 65535 or an
    // interval of 255.
    entry.seed = static_cast<std::uint16_t>(WholeInteger<long long>(text.seed).value_or(0));
    entry.fixInterval = static_cast<std::uint8_t>(WholeInteger<long long>(text.fixInterval).value_or(0));
    entry.fixIntervalUnit = unit;
    return entry;
}

}  // namespace tessel
