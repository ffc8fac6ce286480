#pragma once
// One PTT of the PTT properties dialog's working list: a copy of a registry record, or a new
// entry, written back to the registry only when the dialog is confirmed. It holds what the
// registry's Add takes (source "USER" for a manual entry; units 0 seconds .. 3 days; encryption
// 0 None, 1 Type 1, 2 Type 2).

#include "core/registry/ptt_entry.h"

namespace tessel::gui {

using PttListEntry = PttEntry;

}  // namespace tessel::gui
