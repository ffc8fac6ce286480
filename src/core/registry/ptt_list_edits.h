#pragma once
// The PTT list as the PTT properties dialog and `tessel ptt` edit it: a working copy of the
// registry's entries, searched by PTT ID from the first entry, and written back whole. The texts
// are the dialog's messages.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/registry/ptt_entry.h"

namespace tessel {

class PttRegistry;

// Index of the first entry with that PTT ID, or -1.
int FindPttEntry(const std::vector<PttEntry>& list, std::int32_t pttId);

// Why a parameter file at `path` (named `fileName` in its folder, with PTT ID text `idText`)
// cannot join the list; empty when it can:
//   "File a.ppf cannot be used: its path contains a comma."
//   "File a.ppf is already listed."
//   "File b.ppf ignored.\nIt contains a PTT ID already represented by file\n/data/a.ppf"
std::optional<std::string> ParameterFileRefusal(const std::vector<PttEntry>& list, std::string_view path,
                                                std::string_view fileName, std::string_view idText);

// The entry a parameter file adds: the registry reads everything else from the file.
PttEntry ParameterFileEntry(std::string_view path, std::string_view idText);

// "PTT ID 500 Is already listed."
std::string AlreadyListedText(std::string_view idText);

// The registry's records as entries, in list order.
std::vector<PttEntry> RegistryEntries(const PttRegistry& registry);
// Clears the registry and adds every entry in list order; entries whose file cannot be read
// now are left out. Returns how many were left out.
std::size_t RebuildRegistry(PttRegistry& registry, const std::vector<PttEntry>& list);

}  // namespace tessel
