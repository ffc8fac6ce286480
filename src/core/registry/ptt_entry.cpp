/*
 * Converts one "PTT<id>" settings value into a PttEntry and back, and maps interval unit words to
 * the codes 0-3. ReadPttEntry splits the value with CutEntryFields and picks the layout from the
 * first field. A parameter-file entry keeps only its source, process flag and optional start time,
 * while a "USER" entry needs at least six fields. WritePttEntry emits the same two layouts.
 */
#include "core/registry/ptt_entry.h"

#include <array>
#include <cstdio>

#include "core/formats/field_parsers.h"
#include "core/registry/entry_fields.h"

namespace tessel {
namespace {

// The index is the unit code. Index 3 is never matched by IntervalUnitFromWord's loop; it is the
// fallback for any unknown word.
constexpr std::array<std::string_view, 4> kUnitWords = {"seconds", "minutes", "hours", "days"};

std::uint16_t EncryptionTypeFromNumber(std::int32_t n) {
    // Any number other than 0 or 1, negatives included, counts as Type 2; for example, 7 gives 2.
    return n == 0 ? 0 : (n == 1 ? 1 : 2);
}

}  // namespace

std::uint8_t IntervalUnitFromWord(std::string_view word) {
    for (std::uint8_t u = 0; u < 3; ++u) {
        if (word == kUnitWords[u]) return u;
    }
    return 3;
}

std::string_view IntervalUnitWord(std::uint8_t unit) {
    // Masking with 3 keeps the index inside the four words, so a unit of 6 reads as "hours".
    return kUnitWords[unit & 3u];
}

PttEntryRead ReadPttEntry(std::string_view value) {
    const auto fields = CutEntryFields(value);
    if (fields.empty()) return {.entry = std::nullopt, .warning = true};
    // Fields are numbered from 1, as in the format. A field past the end reads as empty text, so
    // the parsers get "" instead of an out-of-range index.
    auto field = [&](std::size_t n) { return n <= fields.size() ? fields[n - 1] : std::string_view{}; };

    PttEntry entry;
    entry.source = std::string(field(1));
    // A missing second field means Yes, and so does any text other than exactly "No".
    entry.process = fields.size() < 2 || field(2) != "No";

    if (entry.source != kManualSource) {
        // Without a third field the entry loads with no start time (-1) and no warning. A third
        // field that is not a whole number still loads the entry with -1, but sets the warning.
        if (fields.size() < 3) return {.entry = std::move(entry)};
        const auto start = WholeNumber(field(3));
        entry.schedulerStartTime = start.value_or(-1);
        return {.entry = std::move(entry), .warning = !start};
    }

    const auto id = WholeNumber(field(3));
    const auto interval = WholeNumber(field(5));
    // Both numbers can be parsed before the count check because field() tolerates missing fields.
    // Fewer than six fields, or a non-numeric ID or interval, skips the entry with a warning.
    if (fields.size() < 6 || !id || !interval) return {.entry = std::nullopt, .warning = true};
    entry.pttId = *id;
    entry.hexId = ParseHexField(field(4), 0);
    // Only the low byte is kept, so an interval of 300 is stored as 44.
    entry.fixInterval = static_cast<std::uint8_t>(*interval & 0xFF);
    entry.fixIntervalUnit = IntervalUnitFromWord(field(6));
    if (fields.size() >= 7) entry.encryptionType = EncryptionTypeFromNumber(LeadingNumber(field(7)));
    // The seed is read only for an encrypted entry, so type 0 keeps seed 0 whatever field 8 says.
    if (fields.size() >= 8 && entry.encryptionType != 0) {
        entry.seed = static_cast<std::uint16_t>(LeadingNumber(field(8)) & 0xFFFF);
    }
    return {.entry = std::move(entry)};
}

std::string WritePttEntry(const PttEntry& entry) {
    const char* process = entry.process ? "Yes" : "No";
    if (entry.source != kManualSource) {
        std::string value = entry.source + "," + process;
        // A negative start time means none, so the third field is left off.
        if (entry.schedulerStartTime >= 0) value += "," + std::to_string(entry.schedulerStartTime);
        return value;
    }
    char hex[16];
    // The hex ID is cut to its low 28 bits and written as at least seven upper-case hex digits;
    // for example, 0x12AB becomes "00012AB".
    std::snprintf(hex, sizeof hex, "%07lX", static_cast<unsigned long>(entry.hexId & 0x0FFFFFFFu));
    return std::string(kManualSource) + "," + process + "," + std::to_string(entry.pttId) + "," + hex + "," +
           std::to_string(entry.fixInterval) + "," + std::string(IntervalUnitWord(entry.fixIntervalUnit)) + "," +
           std::to_string(entry.encryptionType) + "," + std::to_string(entry.seed);
}

}  // namespace tessel
