#pragma once
// Movebank's CSV: a header row of Movebank attribute names, one row per fix, timestamps in UTC
// as "yyyy-MM-dd HH:mm:ss.SSS", coordinates in signed decimal degrees, RFC 4180 quoting, CR LF.

#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "core/export/export_progress.h"
#include "core/export/tracks.h"

namespace tessel::exports {

// The header row, without its line end; individual-local-identifier only `withIndividuals`.
std::string MovebankHeader(bool withIndividuals);

// Empty on success, else why the writing failed ("No space left on device", "stopped").
std::optional<std::string> WriteMovebankCsv(std::FILE* out, std::span<const DistinctFix> fixes,
                                            std::span<const Track> tracks, bool withIndividuals,
                                            WriteProgress& progress);

}  // namespace tessel::exports
