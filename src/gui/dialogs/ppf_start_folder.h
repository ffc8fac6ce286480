#pragma once
// Where the Add/Edit PTT dialog's folder tree starts: the folder of the parameter file added last,
// as the user most likely keeps the next ones beside it, else the home folder.

#include <QString>
#include <vector>

#include "gui/dialogs/ptt_list_entry.h"

namespace tessel::gui {

// `entries` in the working list's order, which is the order they were added in.
QString ParameterFileStartFolder(const std::vector<PttListEntry>& entries);

}  // namespace tessel::gui
