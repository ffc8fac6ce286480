/*
 * Surveys the machine's serial devices under a chosen root folder and judges access with this
 * process's identity. For each device it prints the name, a facts line when anything is known, and
 * whether the device can be opened, with the problem and hint when it cannot. An empty survey gets
 * a hint on stderr, and warnings about known device-grabbing services follow the listing. The exit
 * status is success in every case.
 */
#include "ports_command.h"

#include <cstdio>
#include <vector>

#include "core/serial/port_survey.h"
#include "run_session.h"

namespace tessel::cli {
namespace {

// "tty /dev/ttyUSB0, driver ftdi_sio, USB 0403:6001 FTDI FT232R USB UART"; empty when nothing is known.
std::string Facts(const SerialPortInfo& port) {
    std::vector<std::string> parts;
    // The tty is shown only when it differs from the device name: a name /dev/serial/by-id/x
    // leading to /dev/ttyUSB0 gets "tty /dev/ttyUSB0", while /dev/ttyUSB0 itself gets nothing.
    if (!port.tty.empty() && port.tty != port.name) parts.push_back("tty " + port.tty);
    if (port.tty.empty()) parts.push_back("leads to no tty");
    if (!port.driver.empty()) parts.push_back("driver " + port.driver);
    if (!port.usbId.empty()) {
        // Manufacturer and product are added only after a USB ID, so without one they are not
        // shown.
        std::string usb = "USB " + port.usbId;
        if (!port.manufacturer.empty()) usb += " " + port.manufacturer;
        if (!port.product.empty()) usb += " " + port.product;
        parts.push_back(usb);
    }
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

std::string AccessText(const PortAccess& access) {
    // When the port can be opened, its problem and hint are not shown.
    if (access.canOpen) return "can be opened";
    std::string text = "cannot be opened: " + access.problem;
    if (!access.hint.empty()) text += "; " + access.hint;
    return text;
}

void WarnAboutGrabbers(const std::string& root) {
    // Only ModemManager and brltty get a warning; any other name returned prints nothing.
    for (const std::string& grabber : RunningPortGrabbers(root)) {
        if (grabber == "ModemManager") {
            std::fputs(
                "tessel: warning: ModemManager is running; it may open a receiver when it is plugged in and keep "
                "it busy. Stop it (sudo systemctl disable --now ModemManager) or keep it off the receiver with a "
                "udev rule (ENV{ID_MM_DEVICE_IGNORE}=\"1\", see share/udev).\n",
                stderr);
        } else if (grabber == "brltty") {
            std::fputs(
                "tessel: warning: brltty is running; it may take a USB serial adapter for a braille display and "
                "claim it. If the receiver does not show up, remove it (sudo apt remove brltty).\n",
                stderr);
        }
    }
}

}  // namespace

PortsCommand::PortsCommand(CLI::App& app) {
    command_ = app.add_subcommand("ports", "List the serial devices of this machine and whether you can open them");
    command_->add_option("--root", root_,
                         "Read sys/, dev/ and proc/ below this folder instead of / (a copy of a tree)");
}

int PortsCommand::Run() const {
    const auto ports = SurveySerialPorts(AccessIdentity::OfProcess(), root_);
    for (const SerialPortInfo& port : ports) {
        std::printf("%s\n", port.name.c_str());
        if (const std::string facts = Facts(port); !facts.empty()) std::printf("  %s\n", facts.c_str());
        std::printf("  %s\n", AccessText(port.access).c_str());
    }
    if (ports.empty()) {
        std::fputs("tessel: no serial device found; a receiver shows as /dev/ttyUSB0 or /dev/ttyACM0 when plugged in\n",
                   stderr);
    }
    WarnAboutGrabbers(root_);
    return kExitSuccess;
}

}  // namespace tessel::cli
