#pragma once
// What the PTT registry makes of each entry of the settings file: the entries a load leaves out
// and why, and the entries it takes with a problem. For `tessel ptt check`.

#include <string>
#include <vector>

namespace tessel {

class SettingsStore;

struct RegistryFinding {
    std::string key;       // the entry's key, such as "PTT40001"
    bool skipped = false;  // true: the registry leaves the entry out, or never reaches it
    std::string reason;
};

// The findings in the order of the entries; an entry without a problem gives none.
std::vector<RegistryFinding> CheckRegistry(SettingsStore& settings);

}  // namespace tessel
