#pragma once
// `tessel ppf show FILE` and `tessel ppf schedule FILE --from DATE --to DATE`: what a PTT
// parameter file says the tag is programmed to do, and the fix times its schedule gives.

#include <CLI/CLI.hpp>
#include <string>

namespace tessel::cli {

class PpfCommand {
public:
    explicit PpfCommand(CLI::App& app);

    bool Parsed() const { return command_->parsed(); }
    // 0 done, 1 the file cannot be read, 2 bad usage.
    int Run() const;

private:
    CLI::App* command_ = nullptr;
    CLI::App* show_ = nullptr;
    CLI::App* schedule_ = nullptr;
    std::string file_;
    std::string from_;
    std::string to_;
    std::string start_;
};

}  // namespace tessel::cli
