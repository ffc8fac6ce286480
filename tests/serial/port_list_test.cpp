/*
 * Tests ListSerialPorts against a fake root built in a temporary directory and against the live
 * machine. The fake tree under sys/class/tty and dev/serial/by-id shows which entries count as
 * ports: the by-id link is listed alongside the device it points to, and the result is sorted.
 */
#include "core/serial/port_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

TEST(ListSerialPorts, ListsDriverTtysAndStableNamesFromTheTree) {
    test::TempDir root;
    const fs::path tty = root / "sys/class/tty";
    fs::create_directories(tty / "ttyUSB0/device/driver");
    fs::create_directories(tty / "ttyACM0/device/driver");
    fs::create_directories(tty / "ttyS0/device/driver");
    test::WriteFile(tty / "ttyS0/type", "4\n");
    // ttyS3 has a driver folder but is left out of the expected list because of its type file;
    // ttyS0, with type 4, stays in.
    fs::create_directories(tty / "ttyS3/device/driver");  // a UART slot without a UART
    test::WriteFile(tty / "ttyS3/type", "0\n");
    // ttyS1 and tty1 lack a device/driver folder and console is a plain file; none of them appears
    // in the expected list.
    fs::create_directories(tty / "ttyS1/device");  // no driver
    fs::create_directories(tty / "tty1");          // a virtual console
    test::WriteFile(tty / "console", "");
    fs::create_directories(root / "dev/serial/by-id");
    // The relative target resolves from dev/serial/by-id up two levels to dev/ttyUSB0.
    fs::create_symlink("../../ttyUSB0", root / "dev/serial/by-id/usb-FTDI_FT232R_A1B2C3-if00-port0");

    const std::vector<std::string> expected = {
        "/dev/serial/by-id/usb-FTDI_FT232R_A1B2C3-if00-port0",
        "/dev/ttyACM0",
        "/dev/ttyS0",
        "/dev/ttyUSB0",
    };
    EXPECT_EQ(ListSerialPorts(root.Path()), expected);
}

TEST(ListSerialPorts, EmptyTreeGivesNoPorts) {
    test::TempDir root;
    EXPECT_TRUE(ListSerialPorts(root.Path()).empty());
}

// A real machine may have no ports at all. The test therefore checks only that the list is sorted,
// has no adjacent duplicates and that every entry starts with /dev/.
TEST(ListSerialPorts, LiveMachineListIsSortedDevicePaths) {
    const std::vector<std::string> ports = ListSerialPorts();
    EXPECT_TRUE(std::is_sorted(ports.begin(), ports.end()));
    EXPECT_EQ(std::adjacent_find(ports.begin(), ports.end()), ports.end());
    for (const std::string& port : ports) EXPECT_EQ(port.rfind("/dev/", 0), 0u) << port;
}

}  // namespace
}  // namespace tessel
