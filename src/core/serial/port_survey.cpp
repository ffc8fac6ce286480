#include "core/serial/port_survey.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

namespace tessel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGrabbers[] = {"ModemManager", "brltty"};

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// A built-in UART slot that the 8250 driver registers without hardware behind it reports
// type 0 (no UART); it cannot reach a receiver.
bool IsEmptyUartSlot(const fs::path& ttyEntry) {
    std::ifstream type(ttyEntry / "type");
    int value = -1;
    return type >> value && value == 0;
}

// Where a link inside the tree leads, kept inside the tree: an absolute target is taken from `root`.
fs::path Resolve(const fs::path& root, const fs::path& link) {
    std::error_code ec;
    const fs::path target = fs::read_symlink(link, ec);
    if (ec) return link;
    if (target.is_absolute()) return (root / target.relative_path()).lexically_normal();
    return (link.parent_path() / target).lexically_normal();
}

struct TtyFacts {
    std::string driver;
    std::string usbId;
    std::string manufacturer;
    std::string product;
};

// The driver of the tty's device, and the USB device above it when there is one.
TtyFacts ReadTty(const fs::path& root, const fs::path& ttyEntry) {
    TtyFacts facts;
    const fs::path device = Resolve(root, ttyEntry / "device");
    facts.driver = Resolve(root, device / "driver").filename().string();
    const fs::path top = (root / "sys").lexically_normal();
    std::error_code ec;
    for (fs::path at = device; at.has_relative_path() && at != top && at != at.parent_path(); at = at.parent_path()) {
        if (!fs::exists(at / "idVendor", ec)) continue;
        facts.usbId = FirstLine(at / "idVendor") + ":" + FirstLine(at / "idProduct");
        facts.manufacturer = FirstLine(at / "manufacturer");
        facts.product = FirstLine(at / "product");
        break;
    }
    return facts;
}

// tty name -> facts, for every tty that a device driver serves.
std::map<std::string, TtyFacts> DriverTtys(const fs::path& root) {
    std::map<std::string, TtyFacts> ttys;
    std::error_code ec;
    for (fs::directory_iterator it(root / "sys/class/tty", ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& entry = it->path();
        // Links are followed inside the tree, whatever the machine the tree is read on.
        std::error_code linkEc;
        if (!fs::exists(fs::symlink_status(Resolve(root, entry / "device") / "driver", linkEc))) continue;
        if (IsEmptyUartSlot(entry)) continue;
        ttys.emplace(entry.filename().string(), ReadTty(root, entry));
    }
    return ttys;
}

// stable name -> tty name (empty when it leads to no tty of dev/)
std::map<std::string, std::string> StableNames(const fs::path& root) {
    std::map<std::string, std::string> names;
    std::error_code ec;
    const fs::path byId = root / "dev/serial/by-id";
    for (fs::directory_iterator it(byId, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path target = Resolve(root, it->path());
        const bool inDev = target.parent_path() == (root / "dev").lexically_normal();
        names.emplace(it->path().filename().string(), inDev ? target.filename().string() : std::string());
    }
    return names;
}

SerialPortInfo Describe(const fs::path& root, const AccessIdentity& who, std::string name, const std::string& tty,
                        const std::map<std::string, TtyFacts>& ttys) {
    SerialPortInfo info;
    info.name = std::move(name);
    if (!tty.empty()) {
        info.tty = "/dev/" + tty;
        if (const auto it = ttys.find(tty); it != ttys.end()) {
            info.driver = it->second.driver;
            info.usbId = it->second.usbId;
            info.manufacturer = it->second.manufacturer;
            info.product = it->second.product;
        }
    }
    // The device as this tree has it: the live path read below the root.
    info.access = CheckPortAccess(root / fs::path(info.name).relative_path(), who);
    return info;
}

}  // namespace

std::vector<SerialPortInfo> SurveySerialPorts(const AccessIdentity& who, const fs::path& root) {
    const auto ttys = DriverTtys(root);
    std::vector<SerialPortInfo> ports;
    std::set<std::string> named;
    for (const auto& [stable, tty] : StableNames(root)) {
        ports.push_back(Describe(root, who, "/dev/serial/by-id/" + stable, tty, ttys));
        named.insert(tty);
    }
    for (const auto& [tty, facts] : ttys) {
        if (named.count(tty) == 0) ports.push_back(Describe(root, who, "/dev/" + tty, tty, ttys));
    }
    return ports;
}

std::vector<std::string> PortChoices(const fs::path& root) {
    std::vector<std::string> choices;
    for (const auto& [stable, tty] : StableNames(root)) choices.push_back("/dev/serial/by-id/" + stable);
    for (const auto& [tty, facts] : DriverTtys(root)) choices.push_back("/dev/" + tty);
    return choices;
}

std::vector<std::string> RunningPortGrabbers(const fs::path& root) {
    std::set<std::string> running;
    std::error_code ec;
    for (fs::directory_iterator it(root / "proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        const std::string comm = FirstLine(it->path() / "comm");
        for (const char* grabber : kGrabbers) {
            if (comm == grabber) running.insert(comm);
        }
    }
    return {running.begin(), running.end()};
}

}  // namespace tessel
