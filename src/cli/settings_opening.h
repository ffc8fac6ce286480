#pragma once
// The settings file a registry command works on: the one given with --settings, else the default
// one. A missing file reads as empty and is created by the first write.

#include <optional>
#include <string>

#include "core/registry/settings_store.h"

namespace tessel::cli {

// Empty, with the reason on stderr, when the file is there but cannot be read.
std::optional<SettingsStore> OpenCommandSettings(const std::string& given);

// "tessel: cannot write settings file FILE: why" on stderr.
void SayNotWritten(const SettingsStore& settings);

}  // namespace tessel::cli
