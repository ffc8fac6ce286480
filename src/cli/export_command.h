#pragma once
// `tessel export`: report files to Movebank CSV, GeoJSON, GPX, KML or GeoPackage.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace tessel::cli {

class ExportCommand {
public:
    // Adds the subcommand and its options to the program.
    explicit ExportCommand(CLI::App& app);

    bool Parsed() const { return command_->parsed(); }
    // The exit status: 0 done, 1 when a report could not be read or the output not written,
    // 2 for bad usage.
    int Run() const;

private:
    CLI::App* command_ = nullptr;
    std::string format_;
    std::string output_;
    bool force_ = false;
    bool all_ = false;
    std::uint32_t minSeen_ = 1;
    std::string from_;
    std::string to_;
    std::vector<std::uint32_t> ptts_;
    std::string deployments_;
    std::vector<std::string> reports_;
};

}  // namespace tessel::cli
