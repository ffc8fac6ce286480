/*
 * Builds a run's decoding options from two settings, both read through ReadString.
 */
#include "core/run/decode_options_reader.h"

#include "core/registry/settings_store.h"

namespace tessel {

DecodeOptions ReadDecodeOptions(const SettingsStore& settings) {
    DecodeOptions options;
    // The comparison is exact, so "alphanumeric" selects numbers.
    options.alphanumeric = settings.ReadString("Options", "Coordinates", "Alphanumeric") == "Alphanumeric";
    options.searchLimit = ParseSearchLimit(settings.ReadString("OPTIONS", "Limit", "60"));
    return options;
}

}  // namespace tessel
