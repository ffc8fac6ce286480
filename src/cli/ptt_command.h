#pragma once
// `tessel ptt list|add|edit|remove|check`: the PTT registry of a settings file, edited the way
// the PTT properties dialogs edit it (the same checks and messages, the whole section saved at
// once).

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tessel::cli {

class PttCommand {
public:
    // Adds the subcommand and its own subcommands to `app`.
    explicit PttCommand(CLI::App& app);

    bool Parsed() const { return command_->parsed(); }
    // The exit status: 0 done, 1 refused or not saved, 2 bad usage or unreadable settings.
    int Run() const;

    // What add and edit may set of a manual entry, as typed; empty when not given.
    struct ManualOptions {
        std::optional<std::string> id;
        std::optional<std::string> hex;
        std::optional<std::string> interval;
        std::optional<std::string> unit;
        std::optional<std::string> encryption;
        std::optional<std::string> seed;

        bool Any() const { return id || hex || interval || unit || encryption || seed; }
    };

private:
    void AddManualOptions(CLI::App& command);

    CLI::App* command_ = nullptr;
    CLI::App* list_ = nullptr;
    CLI::App* add_ = nullptr;
    CLI::App* edit_ = nullptr;
    CLI::App* remove_ = nullptr;
    CLI::App* check_ = nullptr;

    std::string settingsFile_;
    bool tsv_ = false;
    ManualOptions manual_;
    std::optional<std::string> process_;
    bool overwrite_ = false;
    std::vector<std::string> files_;
    std::string editId_;
    std::vector<std::string> removeIds_;
};

}  // namespace tessel::cli
