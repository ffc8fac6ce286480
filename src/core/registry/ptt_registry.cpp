/*
 * Holds the declared PTTs as records, each carrying a parameter image, and moves them between the
 * settings section "PTTProperties" and memory. Load parses each key with ReadPttEntry and passes
 * it to AddRecord. AddRecord either fills a zeroed image from the manual fields or reads and
 * converts a .ppf file. Entries that cannot be taken go to notLoaded_, and Save writes them back
 * unchanged after the records. The per-index accessors read hex ID, interval, unit, type and seed
 * out of the image, so manual and file records answer alike. FindPtt and ResolveShortId look
 * records up by full or short ID, and CountFix tallies fixes per record.
 */
#include "core/registry/ptt_registry.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <unordered_set>

#include "core/registry/entry_fields.h"
#include "core/registry/ptt_entry.h"
#include "core/registry/settings_store.h"
#include "core/text/ascii_text.h"

namespace tessel {
namespace {

constexpr std::string_view kSection = "PTTProperties";
// The text of every read warning from ReadPttEntry, whichever field caused it; Warn adds the key
// in front.
constexpr std::string_view kSchedulerWarning = "Sheduler Initialization time error.";
// Record 0's head byte in host form holds intervalUnit in bits 3-2; byte 917 the Type 2 flag in bit 0.
constexpr unsigned kUnitShift = 2;
constexpr std::uint8_t kType2Flag = 0x01;

void PutHostWord(PttParameterImage& image, std::size_t offset, std::uint16_t value) {
    // Written in the host's byte order, matching the host form that the accessors read.
    std::memcpy(&image[offset], &value, sizeof value);
}

std::uint32_t HexIdBytes(const PttParameterImage& image) {
    // The four bytes at 227-230 combined most significant first, as FillManualImage writes them;
    // read straight from the bytes, not through ImageHexId.
    const std::size_t at = ppf::kHexIdOffset;
    return (std::uint32_t{image[at]} << 24) | (std::uint32_t{image[at + 1]} << 16) |
           (std::uint32_t{image[at + 2]} << 8) | image[at + 3];
}

// The ID text as the registry reads it: leading digits, else 0.
std::int32_t IdTextValue(const PttParameterImage& image) {
    return LeadingNumber(ImageText(image, ppf::kPttIdOffset));
}

void FillManualImage(PttParameterImage& image, std::int32_t pttId, std::uint32_t hexId, std::uint8_t fixInterval,
                     std::uint8_t unit, std::uint16_t encryptionType, std::uint16_t seed) {
    // The image arrives zero-filled, so the ID text needs no explicit NUL and every byte not set
    // here stays zero.
    const std::string idText = std::to_string(pttId);
    std::memcpy(&image[ppf::kPttIdOffset], idText.data(), idText.size());  // at most 11 chars: room up to 225
    for (std::size_t i = 0; i < 4; ++i) {
        // Most significant byte first: 0x0ABCDEF1 is stored as 0A BC DE F1.
        image[ppf::kHexIdOffset + i] = static_cast<std::uint8_t>(hexId >> (24 - 8 * i));
    }
    image[ppf::kFixIntervalOffset] = fixInterval;
    // The head byte holds only the unit; for example, unit 3 (days) gives 0x0C.
    image[ppf::kScheduleOffset] = static_cast<std::uint8_t>((unit & 3u) << kUnitShift);
    image[ppf::kEncryptionOffset] = encryptionType >= 2 ? kType2Flag : 0;
    // The seed is zeroed for type 0 because the type is read back from the seed, so a type 1 entry
    // with seed 0 reads back as type 0.
    PutHostWord(image, ppf::kSeedOffset, encryptionType == 0 ? 0 : seed);
}

}  // namespace

PttRegistry::PttRegistry(SettingsStore& settings, WarningSink warn, bool loadNow)
    : settings_(settings), warn_(std::move(warn)) {
    // With loadNow false the registry stays empty until Load is called.
    if (loadNow) Load();
}

void PttRegistry::Load() {
    // The registry is rebuilt from scratch, and notLoaded_ is cleared as well, so Save keeps only
    // entries skipped by this load.
    Clear();
    notLoaded_.clear();
    std::vector<std::string> warnings;
    for (const auto& [key, value] : settings_.Entries(kSection)) {
        const auto read = ReadPttEntry(value);
        // A warning can come with an entry that still loads, such as a file entry whose start time
        // is not a number.
        if (read.warning) Warn(key, kSchedulerWarning, warnings);
        if (!read.entry) {
            // Skipped entries keep their raw key and value so that Save can write them back
            // unchanged.
            notLoaded_.emplace_back(key, value);
            continue;
        }
        const PttEntry& e = *read.entry;
        std::string problem;
        // The entry's pttId matters only for manual entries; AddRecord sets a file record's ID
        // from the file.
        if (!AddRecord(e.source, e.process, e.pttId, e.hexId, e.fixInterval, e.fixIntervalUnit, e.encryptionType,
                       e.seed, e.schedulerStartTime, &problem)) {
            Warn(key, "cannot read parameter file " + e.source + ": " + problem + "; the PTT is left out.", warnings);
            notLoaded_.emplace_back(key, value);
        }
    }
    // The new set replaces the old one only after the whole pass. Warn therefore compares against
    // the previous load, so a problem that disappears and later returns is reported again.
    lastWarnings_ = std::unordered_set<std::string>(std::make_move_iterator(warnings.begin()),
                                                    std::make_move_iterator(warnings.end()));
}

void PttRegistry::Warn(const std::string& key, std::string_view text, std::vector<std::string>& given) {
    // For example, key "PTT4" gives "PTT4 (PTTProperties): " followed by the text.
    std::string line = key + " (" + std::string(kSection) + "): " + std::string(text);
    // A problem that the last load reported already is not reported again.
    const bool known = lastWarnings_.count(line) != 0;
    // Lines are kept for the next load even with no sink set, so suppression behaves the same
    // either way.
    if (!known && warn_) warn_(line);
    given.push_back(std::move(line));
}

bool PttRegistry::Save() {
    // The whole section in one write: every key line goes (also a key written twice by hand, whose
    // second line would otherwise load again), then the records in list order.
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const PttRecord& r = *records_[i];
        PttEntry e;
        e.source = r.source;
        e.process = r.process;
        e.pttId = r.pttId;
        // Numeric fields come from the image through the accessors. For a file record
        // WritePttEntry uses only its source, process flag and start time.
        e.hexId = HexId(i);
        e.fixInterval = FixInterval(i);
        e.fixIntervalUnit = FixIntervalUnit(i);
        e.encryptionType = EncryptionType(i);
        e.seed = Seed(i);
        e.schedulerStartTime = r.schedulerStartTime;
        // The key is rebuilt from the image's ID text, not taken from the key the entry was loaded
        // under. A manual entry loaded as "PTT7" with ID 9 is saved as "PTT9".
        std::string key = "PTT" + ImageText(r.image, ppf::kPttIdOffset);
        std::string value = WritePttEntry(e);
        // A record the settings file cannot hold (a line break in its path) is left out, as a
        // refused write would leave it.
        if (value.find_first_of("\r\n") != std::string::npos || key.find_first_of("\r\n=") != std::string::npos) {
            continue;
        }
        entries.emplace_back(std::move(key), std::move(value));
    }
    // A PTT saved under the same key since replaces the entry that did not load.
    std::unordered_set<std::string> saved;
    // Keys are compared in lower case, so a kept "ptt500" line gives way to a saved "PTT500".
    for (const auto& entry : entries) saved.insert(LowerAscii(entry.first));
    for (const auto& kept : notLoaded_) {
        const bool taken = saved.count(LowerAscii(kept.first)) != 0;
        // A stray carriage return inside a hand-edited line cannot be written back.
        const bool writable = kept.first.find_first_of("\r\n=") == std::string::npos &&
                              kept.second.find_first_of("\r\n") == std::string::npos;
        // Kept entries go after the records, in the order the last load met them.
        if (!taken && writable) entries.push_back(kept);
    }
    // The whole section is replaced, so records removed since the load disappear from the file.
    return settings_.ReplaceSection(kSection, entries);
}

bool PttRegistry::Add(std::string_view source, bool process, std::int32_t pttId, std::uint32_t hexId,
                      std::uint8_t fixInterval, std::uint8_t fixIntervalUnit, std::uint16_t encryptionType,
                      std::uint16_t seed, std::int32_t schedulerStartTime) {
    return AddRecord(source, process, pttId, hexId, fixInterval, fixIntervalUnit, encryptionType, seed,
                     schedulerStartTime, nullptr);
}

bool PttRegistry::AddRecord(std::string_view source, bool process, std::int32_t pttId, std::uint32_t hexId,
                            std::uint8_t fixInterval, std::uint8_t fixIntervalUnit, std::uint16_t encryptionType,
                            std::uint16_t seed, std::int32_t schedulerStartTime, std::string* problem) {
    auto record = std::make_unique<PttRecord>();
    record->process = process;
    record->schedulerStartTime = schedulerStartTime;
    record->source = std::string(source);
    if (source == kManualSource) {
        // The manual branch cannot fail; only a file read returns false.
        FillManualImage(record->image, pttId, hexId, fixInterval, fixIntervalUnit, encryptionType, seed);
    } else {
        // problem, when non-null, receives the reason that Load puts into its warning.
        auto image = ReadParameterFile(std::filesystem::path(record->source), problem);
        if (!image) return false;
        // Converted before it is stored, so every record holds host form and the accessors never
        // convert.
        ConvertToHostForm(*image);
        record->image = *image;
    }
    // The ID comes from the image for both kinds of record, so a file record ignores the pttId
    // argument.
    record->pttId = IdTextValue(record->image);
    // Records are appended, so list order is load or add order, and FindPtt finds the earliest.
    records_.push_back(std::move(record));
    return true;
}

void PttRegistry::Clear() {
    records_.clear();
}

int PttRegistry::FindPtt(std::uint32_t pttId, bool* process) const {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        // Compared as unsigned, so a stored -1 matches 4294967295.
        if (static_cast<std::uint32_t>(records_[i]->pttId) != pttId) continue;
        if (process != nullptr) *process = records_[i]->process;
        return static_cast<int>(i);
    }
    return -1;
}

bool PttRegistry::ResolveShortId(std::uint16_t receiverNumber, std::uint8_t firstByte, std::uint32_t* pttId,
                                 bool* process) const {
    for (const auto& r : records_) {
        // IDs below 32768 are skipped, negative ones included.
        if (r->pttId < 32768) continue;
        const std::uint32_t bytes = HexIdBytes(r->image);
        // For example, bytes 0x0ABCDEF1 give key 0x2AF3 and low byte 0xF1; the first record
        // matching both wins.
        const auto key = static_cast<std::uint16_t>(bytes >> 14);  // bits 29-14
        if (key != receiverNumber || static_cast<std::uint8_t>(bytes) != firstByte) continue;
        if (pttId != nullptr) *pttId = static_cast<std::uint32_t>(r->pttId);
        if (process != nullptr) *process = r->process;
        return true;
    }
    return false;
}

std::optional<std::uint32_t> PttRegistry::LookUpShortId(std::uint16_t receiverNumber, std::uint8_t firstByte) const {
    std::uint32_t pttId = 0;
    if (!ResolveShortId(receiverNumber, firstByte, &pttId)) return std::nullopt;
    return pttId;
}

bool PttRegistry::IsManual(std::size_t index) const {
    // An out-of-range index yields false here, as other accessors yield their defaults; only
    // SchedulerStartTime and ParameterImage assert instead.
    return index < records_.size() && records_[index]->source == kManualSource;
}

std::string PttRegistry::Source(std::size_t index) const {
    return index < records_.size() ? records_[index]->source : std::string();
}

std::int32_t PttRegistry::PttIdAt(std::size_t index) const {
    return index < records_.size() ? records_[index]->pttId : 0;
}

std::uint32_t PttRegistry::HexId(std::size_t index) const {
    return index < records_.size() ? ImageHexId(records_[index]->image) : 0;
}

bool PttRegistry::Process(std::size_t index) const {
    return index < records_.size() && records_[index]->process;
}

std::uint16_t PttRegistry::EncryptionType(std::size_t index) const {
    return index < records_.size() ? ImageEncryptionType(records_[index]->image) : 0;
}

std::uint16_t PttRegistry::Seed(std::size_t index) const {
    return index < records_.size() ? ImageSeed(records_[index]->image) : 0;
}

std::uint8_t PttRegistry::FixInterval(std::size_t index) const {
    return index < records_.size() ? records_[index]->image[ppf::kFixIntervalOffset] : 0;
}

std::uint8_t PttRegistry::FixIntervalUnit(std::size_t index) const {
    if (index >= records_.size()) return 0;
    // Reverses FillManualImage: head byte 0x0C gives unit 3 (days).
    return static_cast<std::uint8_t>((records_[index]->image[ppf::kScheduleOffset] >> kUnitShift) & 3u);
}

std::int32_t PttRegistry::SchedulerStartTime(std::size_t index) const {
    assert(index < records_.size());
    return records_[index]->schedulerStartTime;
}

const PttParameterImage& PttRegistry::ParameterImage(std::size_t index) const {
    assert(index < records_.size());
    return records_[index]->image;
}

void PttRegistry::CountFix(std::uint32_t pttId, std::uint32_t count) {
    const int at = FindPtt(pttId);
    // The count goes to the first record with that ID; an unknown ID is ignored.
    if (at >= 0) records_[static_cast<std::size_t>(at)]->fixesConverted += count;
}

bool PttRegistry::FixesConverted(std::size_t index, std::uint32_t* pttId, std::uint32_t* count) const {
    if (index >= records_.size()) return false;
    // False only for an index past the end; either out pointer may be null.
    if (pttId != nullptr) *pttId = static_cast<std::uint32_t>(records_[index]->pttId);
    if (count != nullptr) *count = records_[index]->fixesConverted;
    return true;
}

}  // namespace tessel
