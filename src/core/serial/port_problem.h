#pragma once
// Why a path cannot serve as a receiver port, in words for the user: it is missing, it is not a
// terminal device, or this user may not open it (with the group that may).

#include <optional>
#include <string>

namespace tessel {

// Empty when `path` names a character device; else why not ("No such file or directory", "not a
// terminal device (a regular file)", ...). Looks without opening.
std::optional<std::string> PortPathProblem(const std::string& path);

// The reason for an open(2) of `path` that failed with `error`; a refused permission comes with
// the advice `tessel ports` gives: "Permission denied (the device belongs to group dialout: sudo
// usermod -aG dialout alice, then log in again)".
std::string PortOpenProblem(const std::string& path, int error);

}  // namespace tessel
