#pragma once
// The serial devices of the machine as `tessel ports` tells them: each device once, under its
// stable name (/dev/serial/by-id/...) when it has one, with its tty, its driver and the USB
// product where sysfs tells them, and whether this user may open it.

#include <filesystem>
#include <string>
#include <vector>

#include "core/serial/port_access.h"

namespace tessel {

struct SerialPortInfo {
    std::string name;  // the stable name, else the tty; a live machine's path
    std::string tty;   // /dev/ttyUSB0; empty when a stable name leads nowhere
    std::string driver;
    std::string usbId;  // "0403:6001"
    std::string manufacturer;
    std::string product;
    PortAccess access;
};

// Devices with a stable name first, then the others, each part sorted. `root` is where the
// system's file tree starts: sys/ and dev/ are read below it.
std::vector<SerialPortInfo> SurveySerialPorts(const AccessIdentity& who, const std::filesystem::path& root = "/");

// The names to offer for a port: the stable names, then every tty, each part sorted.
std::vector<std::string> PortChoices(const std::filesystem::path& root = "/");

// The services known to open a newly plugged serial device for themselves (ModemManager, brltty),
// that run now, as their process names; read from proc/ below `root`.
std::vector<std::string> RunningPortGrabbers(const std::filesystem::path& root = "/");

}  // namespace tessel
