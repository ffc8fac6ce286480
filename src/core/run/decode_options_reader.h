#pragma once
// The decoding options of a run, read from the settings when it starts.

#include "core/decode/decode_options.h"

namespace tessel {

class SettingsStore;

// "Coordinates" of "Options": exactly "Alphanumeric" (the default) selects hemisphere letters,
// any other value signed numbers. "Limit" of "OPTIONS": the Type 2 key search window.
DecodeOptions ReadDecodeOptions(const SettingsStore& settings);

}  // namespace tessel
