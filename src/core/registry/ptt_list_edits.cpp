/*
 * Helpers for editing a copy of the PTT list. RegistryEntries copies the registry's records out as
 * PttEntry values. The caller then checks and changes that vector with FindPttEntry,
 * ParameterFileRefusal and ParameterFileEntry. RebuildRegistry replaces the registry's contents
 * with the vector. Nothing here writes the settings file; the registry's Save does that.
 */
#include "core/registry/ptt_list_edits.h"

#include "core/registry/ptt_registry.h"
#include "core/text/integer_text.h"

namespace tessel {

int FindPttEntry(const std::vector<PttEntry>& list, std::int32_t pttId) {
    // A linear scan in list order, so when IDs repeat the earliest entry wins.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].pttId == pttId) return static_cast<int>(i);
    }
    return -1;
}

std::optional<std::string> ParameterFileRefusal(const std::vector<PttEntry>& list, std::string_view path,
                                                std::string_view fileName, std::string_view idText) {
    const std::string file = "File " + std::string(fileName);
    // Commas separate the fields of a registry entry in the settings file.
    if (path.find(',') != std::string_view::npos) return file + " cannot be used: its path contains a comma.";
    // Entries are checked in list order, and the first one that matches by path or by ID supplies
    // the message. The path test is an exact text comparison.
    for (const PttEntry& entry : list) {
        if (entry.source == path) return file + " is already listed.";
        // The ID as the list shows it, against the file's text exactly.
        if (std::to_string(static_cast<std::uint32_t>(entry.pttId)) == idText) {
            // Stored IDs are printed unsigned and compared as text, so an ID text with leading
            // zeros such as "0500" does not equal "500" here.
            return file + " ignored.\nIt contains a PTT ID already represented by file\n" + entry.source;
        }
    }
    return std::nullopt;
}

PttEntry ParameterFileEntry(std::string_view path, std::string_view idText) {
    PttEntry entry;
    entry.source = std::string(path);
    // Only the leading integer of the text becomes the ID. The registry later sets the record's ID
    // from the file's own ID text, not from this value.
    entry.pttId = static_cast<std::int32_t>(LeadingInteger<long>(idText));
    return entry;
}

std::string AlreadyListedText(std::string_view idText) {
    return "PTT ID " + std::string(idText) + " Is already listed.";
}

std::vector<PttEntry> RegistryEntries(const PttRegistry& registry) {
    std::vector<PttEntry> list;
    // Indexes stay below Count(), so the accessors' out-of-range defaults are not used here.
    list.reserve(registry.Count());
    for (std::size_t i = 0; i < registry.Count(); ++i) {
        PttEntry entry;
        entry.source = registry.Source(i);
        entry.process = registry.Process(i);
        entry.pttId = registry.PttIdAt(i);
        entry.hexId = registry.HexId(i);
        entry.fixInterval = registry.FixInterval(i);
        entry.fixIntervalUnit = registry.FixIntervalUnit(i);
        entry.encryptionType = registry.EncryptionType(i);
        entry.seed = registry.Seed(i);
        entry.schedulerStartTime = registry.SchedulerStartTime(i);
        list.push_back(std::move(entry));
    }
    return list;
}

std::size_t RebuildRegistry(PttRegistry& registry, const std::vector<PttEntry>& list) {
    // The old records are dropped before anything is added, so an entry that fails to add is gone
    // from the registry, not kept from before.
    registry.Clear();
    std::size_t leftOut = 0;
    for (const PttEntry& e : list) {
        // Add fails only when a parameter file cannot be read; a "USER" entry always adds.
        if (!registry.Add(e.source, e.process, e.pttId, e.hexId, e.fixInterval, e.fixIntervalUnit, e.encryptionType,
                          e.seed, e.schedulerStartTime)) {
            ++leftOut;
        }
    }
    return leftOut;
}

}  // namespace tessel
