/*
 * Explains, for each settings entry, why the PTT registry skips it or takes it with a problem.
 * CheckRegistry loads a fresh registry from the same settings, then walks the section's raw
 * entries alongside the registry's records. Entries in NotLoaded get a reason from SkipReason.
 * Loaded ones are checked for an unreadable start time, a missing .ppf signature and an ID that an
 * earlier key already declared.
 */
#include "core/registry/registry_check.h"

#include <unordered_map>
#include <unordered_set>

#include "core/registry/entry_fields.h"
#include "core/registry/parameter_image.h"
#include "core/registry/ptt_entry.h"
#include "core/registry/ptt_registry.h"
#include "core/registry/settings_store.h"

namespace tessel {
namespace {

constexpr std::string_view kSection = "PTTProperties";

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Why ReadPttEntry or the parameter file refused an entry.
std::string SkipReason(std::string_view value) {
    // Repeats ReadPttEntry's manual checks in the same order, so the reason names the field that
    // failed.
    const auto fields = CutEntryFields(value);
    if (fields.empty()) return "the entry is empty";
    if (fields[0] == kManualSource) {
        if (fields.size() < 6) {
            return "a manual entry has at least 6 fields (USER,Yes|No,ID,hex ID,interval,unit); this one has " +
                   std::to_string(fields.size());
        }
        if (!WholeNumber(fields[2])) return "field 3, the PTT ID " + Quoted(fields[2]) + ", is not a whole number";
        if (!WholeNumber(fields[4]))
            return "field 5, the fix interval " + Quoted(fields[4]) + ", is not a whole number";
        return "the entry cannot be read";
    }
    std::string problem;
    // The file is read again now; if it opens this time, the failure at load time cannot be named
    // more exactly.
    if (!ReadParameterFile(std::filesystem::path(std::string(fields[0])), &problem)) {
        return "cannot read parameter file " + std::string(fields[0]) + ": " + problem;
    }
    return "the parameter file could not be read when the registry was loaded";
}

}  // namespace

std::vector<RegistryFinding> CheckRegistry(SettingsStore& settings) {
    // Built with no warning sink, so loading shows nothing; its NotLoaded list and records drive
    // the check.
    const PttRegistry registry(settings);
    std::unordered_set<std::string> notLoaded;
    // Skipped entries are recognised by key alone.
    for (const auto& entry : registry.NotLoaded()) notLoaded.insert(entry.first);

    std::vector<RegistryFinding> findings;
    std::unordered_map<std::int32_t, std::string> firstKeyOfId;
    std::size_t record = 0;  // the loaded entries are the registry's records, in the same order
    for (const auto& [key, value] : settings.Entries(kSection)) {
        if (notLoaded.count(key) != 0) {
            findings.push_back({key, true, SkipReason(value)});
            continue;
        }
        // Matching records by position needs the section to be unchanged between the load and this
        // read.
        if (record >= registry.Count()) break;  // the file changed since the load
        const std::size_t index = record++;
        const PttEntryRead read = ReadPttEntry(value);
        // Only loaded entries are reported here. A refused manual entry also carries the warning,
        // but it was reported as skipped above.
        if (read.warning && read.entry) {
            const auto fields = CutEntryFields(value);
            findings.push_back({key, false,
                                "field 3, the scheduler start time " + Quoted(fields.size() > 2 ? fields[2] : "") +
                                    ", is not a whole number; the PTT is taken without one"});
        }
        // A manual record has no file, so there is no signature to check.
        if (!registry.IsManual(index) && !HasPpfSignature(registry.ParameterImage(index))) {
            findings.push_back({key, false,
                                registry.Source(index) + " does not start with the signature \"" + ppf::kSignature +
                                    "\"; it may not be a PTT parameter file"});
        }
        const std::int32_t pttId = registry.PttIdAt(index);
        // The first key to declare an ID keeps it; FindPtt returns the earliest record, so later
        // records with the same ID are never found.
        const auto [first, isFirst] = firstKeyOfId.emplace(pttId, key);
        if (!isFirst) {
            findings.push_back(
                {key, true, "never used: PTT ID " + std::to_string(pttId) + " is declared first by " + first->second});
        }
    }
    return findings;
}

}  // namespace tessel
