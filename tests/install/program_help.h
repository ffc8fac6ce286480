#pragma once
// What a program's --help says: its options, their fixed values, and its commands. Reads the help
// of CLI11 (`tessel`) and of QCommandLineParser (`tessel-gui`).

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::test {

struct ProgramHelp {
    std::vector<std::string> options;                      // "-h", "--help", "--settings", ...
    std::map<std::string, std::set<std::string>> choices;  // "--device" -> {"korub", "koru400"}
    std::vector<std::string> commands;                     // "convert", "listen", ...
};

ProgramHelp ParseHelp(std::string_view text);

// A command with the words that reach it ("ptt", "add") and its help.
struct CommandHelp {
    std::vector<std::string> words;
    ProgramHelp help;
};

// `tessel --help`, then `tessel WORDS... --help` for every command below it, depth first.
std::vector<CommandHelp> TesselCommands();

std::string Joined(const std::vector<std::string>& words);

}  // namespace tessel::test
