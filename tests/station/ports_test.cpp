// `tessel ports` on a machine's tree copied into a folder (sys/, dev/, proc/): each device once,
// stable names first, with tty, driver and USB product, whether the user may open it and what
// would let them; a warning for each running service that grabs new serial devices.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/serial/port_access.h"
#include "core/serial/port_survey.h"
#include "support/temp_dir.h"
#include "support/tessel_process.h"
#include "support/unprivileged.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using test::WriteFile;

// The expected advice names this group through GroupName, that is, by whatever the test machine's
// group database calls it, or by its number when there is no entry.
constexpr gid_t kDialout = 20;

// A machine with an FTDI adapter (ttyUSB0, with a stable name), an Arduino (ttyACM0), a built-in
// UART (ttyS0), an empty UART slot (ttyS1), a stable name whose device is gone, ModemManager and
// brltty running.
struct MachineTree {
    MachineTree() {
        ::chmod(dir.Path().c_str(), 0755);
        const fs::path sys = dir / "sys";
        const fs::path usb = sys / "devices/pci0000:00/usb1";
        Usb(usb / "1-1", "0403", "6001", "FTDI", "FT232R USB UART");
        Usb(usb / "1-2", "2341", "0043", "Arduino", "Uno");
        // ttyUSB0's device folder is the tty node below the interface, while ttyACM0's is the
        // interface itself, so the USB attributes sit two levels up for one and one level up for
        // the other, and the expected output shows both.
        Driver(usb / "1-1/1-1:1.0/ttyUSB0", "usb-serial/drivers/ftdi_sio");
        Driver(usb / "1-2/1-2:1.0", "usb/drivers/cdc_acm");
        Driver(sys / "devices/platform/serial8250", "platform/drivers/serial8250");
        Tty("ttyUSB0", "../../../devices/pci0000:00/usb1/1-1/1-1:1.0/ttyUSB0");
        Tty("ttyACM0", "../../../devices/pci0000:00/usb1/1-2/1-2:1.0");
        Tty("ttyS0", "../../../devices/platform/serial8250");
        // ttyS0 and ttyS1 link to the same platform device. Only their type files tell them apart,
        // and ttyS1 appears in neither the ports output nor PortChoices.
        WriteFile(sys / "class/tty/ttyS0/type", "4\n");
        Tty("ttyS1", "../../../devices/platform/serial8250");
        WriteFile(sys / "class/tty/ttyS1/type", "0\n");
        // It has no device link and is left out of the ports output and of PortChoices.
        fs::create_directories(sys / "class/tty/tty1");  // a console: no device

        fs::create_directories(dir / "dev");
        // The modes give the three outcomes: ttyUSB0 can be opened only through group membership,
        // ttyACM0 by anyone, and ttyS0 only by root.
        Device("ttyUSB0", 0, kDialout, 0660);
        Device("ttyACM0", 0, 0, 0666);
        Device("ttyS0", 0, 0, 0600);
        fs::create_directories(dir / "dev/serial/by-id");
        // The relative link resolves inside the tree to dev/ttyUSB0, so ports reports that device
        // once, under this stable name.
        fs::create_symlink("../../ttyUSB0", dir / "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");
        // It points at no node, yet ports lists it with tty /dev/ttyUSB9 and No such file or
        // directory, sorted among the stable names.
        fs::create_symlink("/dev/ttyUSB9", dir / "dev/serial/by-id/usb-gone-if00");  // absolute: read in the tree

        // Only ModemManager and brltty draw warnings; systemd shows that other running programs
        // are passed over.
        for (const auto& [pid, comm] : {std::pair{"1", "systemd"}, {"412", "ModemManager"}, {"77", "brltty"}}) {
            fs::create_directories(dir / "proc" / pid);
            WriteFile(dir / "proc" / pid / "comm", std::string(comm) + "\n");
        }
        WriteFile(dir / "proc/uptime", "1.0 1.0\n");
    }

    // The vendor and product IDs are joined as 0403:6001 in the output, followed by the
    // manufacturer and the product name; the trailing newlines do not appear there.
    void Usb(const fs::path& at, const char* vendor, const char* product, const char* maker, const char* name) {
        fs::create_directories(at);
        WriteFile(at / "idVendor", std::string(vendor) + "\n");
        WriteFile(at / "idProduct", std::string(product) + "\n");
        WriteFile(at / "manufacturer", std::string(maker) + "\n");
        WriteFile(at / "product", std::string(name) + "\n");
    }
    // The link target is made relative to the device folder, so it resolves inside the temporary
    // tree wherever that lies; its last path part is the driver name shown, such as ftdi_sio.
    void Driver(const fs::path& device, const std::string& driver) {
        fs::create_directories(device);
        fs::create_directories(dir / "sys/bus" / driver);
        fs::create_symlink((dir / "sys/bus" / driver).lexically_relative(device), device / "driver");
    }
    // The targets climb three levels from sys/class/tty/NAME, which reaches sys, and then descend
    // into sys/devices.
    void Tty(const char* name, const char* device) {
        fs::create_directories(dir / "sys/class/tty" / name);
        fs::create_symlink(device, dir / "sys/class/tty" / name / "device");
    }
    // Each node is an empty regular file. Owner and group are set only when running as root; a
    // failed chown is reported, the mode is applied anyway, and the tree is still built.
    void Device(const char* name, uid_t owner, gid_t group, mode_t mode) {
        WriteFile(dir / "dev" / name, "");
        if (::geteuid() == 0 && ::chown((dir / "dev" / name).c_str(), owner, group) != 0) std::perror("chown");
        ::chmod((dir / "dev" / name).c_str(), mode);
    }

    test::TempDir dir;
};

// Falls back to the number when the group database has no entry, as the advice does for an unnamed
// group.
std::string GroupName(gid_t gid) {
    const group* g = ::getgrgid(gid);
    return g != nullptr ? g->gr_name : std::to_string(gid);
}

TEST(Ports, TellsEachDeviceWithItsFactsAndWhetherTheUserMayOpenIt) {
    // The hints depend on the devices belonging to root and to kDialout, which Device can arrange
    // only as root.
    if (::geteuid() != 0) GTEST_SKIP() << "the tree's devices need owners other than the test's user (run as root)";
    MachineTree tree;
    // The lambda's string carries status, stdout and stderr together, so one comparison checks all
    // three; the expected advice names the user nobody.
    const auto run = test::RunUnprivileged([&] {
        const test::CliRun r = test::RunTessel({"ports", "--root", tree.dir.Path().string()});
        return "status " + std::to_string(r.status) + "\nout:\n" + r.out + "err:\n" + r.err;
    });
    ASSERT_TRUE(run.has_value());
    const std::string dialout = GroupName(kDialout);
    // The stable names come first, then ttyACM0 and ttyS0; ttyUSB0 appears only under its stable
    // name. The service warnings go to stderr, and the status stays 0.
    EXPECT_EQ(*run,
              "status 0\nout:\n"
              "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0\n"
              "  tty /dev/ttyUSB0, driver ftdi_sio, USB 0403:6001 FTDI FT232R USB UART\n"
              "  cannot be opened: Permission denied; the device belongs to group " +
                  dialout + ": sudo usermod -aG " + dialout +
                  " nobody, then log in again\n"
                  "/dev/serial/by-id/usb-gone-if00\n"
                  "  tty /dev/ttyUSB9\n"
                  "  cannot be opened: No such file or directory\n"
                  "/dev/ttyACM0\n"
                  "  driver cdc_acm, USB 2341:0043 Arduino Uno\n"
                  "  can be opened\n"
                  "/dev/ttyS0\n"
                  "  driver serial8250\n"
                  "  cannot be opened: Permission denied; only root may open it: a udev rule can give it to a group "
                  "or to the logged-in user\n"
                  "err:\n"
                  "tessel: warning: ModemManager is running; it may open a receiver when it is plugged in and keep it "
                  "busy. Stop it (sudo systemctl disable --now ModemManager) or keep it off the receiver with a udev "
                  "rule (ENV{ID_MM_DEVICE_IGNORE}=\"1\", see share/udev).\n"
                  "tessel: warning: brltty is running; it may take a USB serial adapter for a braille display and "
                  "claim it. If the receiver does not show up, remove it (sudo apt remove brltty).\n");
}

// With no sys, dev or proc folders there are no devices and no services, so stderr holds just one
// notice and the status is still 0.
TEST(Ports, AnEmptyTreeHasNoDevicesAndNoWarnings) {
    test::TempDir dir;
    const test::CliRun r = test::RunTessel({"ports", "--root", dir.Path().string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "tessel: no serial device found; a receiver shows as /dev/ttyUSB0 or /dev/ttyACM0 when plugged in\n");
}

// Unlike ports, PortChoices also lists /dev/ttyUSB0 beside its stable name: the by-id names come
// first, then the rest in name order. It needs no root because it makes no access check.
TEST(Ports, ThePortBoxOffersTheStableNamesFirst) {
    MachineTree tree;
    const std::vector<std::string> expected = {
        "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0",
        "/dev/serial/by-id/usb-gone-if00",
        "/dev/ttyACM0",
        "/dev/ttyS0",
        "/dev/ttyUSB0",
    };
    EXPECT_EQ(PortChoices(tree.dir.Path()), expected);
}

// The advice from a device's owner, group and mode, for user alice (uid 1000) whose login has
// the groups 1000 and 24, and whom the group database puts in 1000, 24 and 20.
TEST(PortAccessHint, NamesTheGroupToJoinOrTheLoginToRenew) {
    // processGroups are the groups of the current login and memberGroups the groups the database
    // lists. They differ only in 20, which is the case of having joined a group after logging in.
    AccessIdentity alice;
    alice.uid = 1000;
    alice.userName = "alice";
    alice.processGroups = {1000, 24};
    alice.memberGroups = {1000, 24, 20};
    const struct {
        const char* legend;
        uid_t owner;
        gid_t group;
        mode_t mode;
        std::string hint;
    } cases[] = {
        {"group dialout, user not in it", 0, 30, 0660,
         "the device belongs to group uucp: sudo usermod -aG uucp alice, then log in again"},
        {"group known only by number", 0, 54321, 0660,
         "the device belongs to group 54321: sudo usermod -aG 54321 alice, then log in again"},
        {"a member since this login", 0, 20, 0660,
         "alice is in group dialout, but this login started before: log in again"},
        {"the login's own group", 0, 24, 0660, ""},
        {"the user's own device", 1000, 0, 0600, ""},
        {"open to all", 0, 0, 0666, ""},
        {"root's alone", 0, 0, 0600,
         "only root may open it: a udev rule can give it to a group or to the logged-in user"},
        {"the root group is no group to join", 0, 0, 0660,
         "only root may open it: a udev rule can give it to a group or to the logged-in user"},
        {"the group may only read", 0, 20, 0640,
         "only root may open it: a udev rule can give it to a group or to the logged-in user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        struct stat st {};
        // S_IFCHR marks the stat as a character device; owner, group and mode are the only other
        // fields set.
        st.st_mode = S_IFCHR | c.mode;
        st.st_uid = c.owner;
        st.st_gid = c.group;
        // The caller supplies the group name: 20 and 30 have names, while 54321 and 0 have none,
        // and the hint for 54321 uses its number instead.
        const std::optional<std::string> name = c.group == 20   ? std::optional<std::string>("dialout")
                                                : c.group == 30 ? std::optional<std::string>("uucp")
                                                                : std::nullopt;
        // An empty hint means alice can already open the device. Write permission matters: group
        // 20 with mode 0640 still yields the root-only hint, although alice is in that group.
        EXPECT_EQ(AccessHint(st, alice, name), c.hint);
    }
}

}  // namespace
}  // namespace tessel
