#pragma once
// `tessel ports`: the serial devices of the machine, stable names first, with tty, driver and USB
// product, whether this user may open each and what would let them; a warning when a service that
// grabs new serial devices runs.

#include <CLI/CLI.hpp>
#include <string>

namespace tessel::cli {

class PortsCommand {
public:
    explicit PortsCommand(CLI::App& app);

    bool Parsed() const { return command_->parsed(); }
    int Run() const;

private:
    CLI::App* command_ = nullptr;
    std::string root_ = "/";
};

}  // namespace tessel::cli
