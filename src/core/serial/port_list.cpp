/*
 * Lists the serial device paths to offer the user. Ttys come from the sysfs class directory and
 * stable names from the by-id directory, both read below `root`. The two lists are merged, sorted
 * and deduplicated. Any directory error ends that directory's listing quietly, so a missing
 * directory adds nothing.
 */
#include "core/serial/port_list.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace tessel {

namespace {

namespace fs = std::filesystem;

// A built-in UART slot that the 8250 driver registers without hardware behind it reports
// type 0 (no UART); it cannot reach a receiver.
bool IsEmptyUartSlot(const fs::path& ttyEntry) {
    std::ifstream type(ttyEntry / "type");
    int value = -1;
    // A missing or unreadable type file fails the extraction and yields false, so the tty is kept.
    return type >> value && value == 0;
}

void AddDriverTtys(const fs::path& root, std::vector<std::string>& ports) {
    std::error_code ec;
    for (fs::directory_iterator it(root / "sys/class/tty", ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& entry = it->path();
        std::error_code existsEc;
        // Ttys without a device driver link, such as virtual consoles and pseudo-terminals, are
        // skipped.
        if (!fs::exists(entry / "device" / "driver", existsEc)) continue;
        if (IsEmptyUartSlot(entry)) continue;
        // The path is built from the live /dev, not from `root`.
        ports.push_back("/dev/" + entry.filename().string());
    }
}

void AddById(const fs::path& root, std::vector<std::string>& ports) {
    std::error_code ec;
    for (fs::directory_iterator it(root / "dev/serial/by-id", ec), end; !ec && it != end; it.increment(ec)) {
        ports.push_back("/dev/serial/by-id/" + it->path().filename().string());
    }
}

}  // namespace

std::vector<std::string> ListSerialPorts(const std::filesystem::path& root) {
    std::vector<std::string> ports;
    AddDriverTtys(root, ports);
    AddById(root, ports);
    std::sort(ports.begin(), ports.end());
    // std::unique removes only adjacent repeats, which the sort before it makes cover every
    // duplicate.
    ports.erase(std::unique(ports.begin(), ports.end()), ports.end());
    return ports;
}

}  // namespace tessel
