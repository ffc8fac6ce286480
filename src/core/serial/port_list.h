#pragma once
// The serial ports of the machine, as device paths to offer the user: every tty of
// /sys/class/tty that a device driver serves, as /dev/<name>, and the stable names under
// /dev/serial/by-id. Sorted, without duplicates.

#include <filesystem>
#include <string>
#include <vector>

namespace tessel {

// `root` is where the system's file tree starts ("/" on a live machine); the paths returned
// are those of the live machine, whatever the root.
std::vector<std::string> ListSerialPorts(const std::filesystem::path& root = "/");

}  // namespace tessel
