/*
 * Turns a program's --help text into its subcommands, its option names and the fixed values an
 * option takes. TesselCommands also walks tessel's command tree: it runs --help for each command
 * path, parses the output with ParseHelp, and queues each subcommand found. ChoicesOf and
 * IsOptionToken serve ParseHelp one line at a time.
 */
#include "program_help.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/tessel_process.h"

namespace tessel::test {
namespace {

// A lone "-" is too short and "--" is excluded, so neither counts as an option name.
bool IsOptionToken(std::string_view token) {
    return token.size() >= 2 && token[0] == '-' && token != "--";
}

// "--coordinates TEXT:{alphanumeric,signed}" gives alphanumeric and signed.
std::set<std::string> ChoicesOf(std::string_view line) {
    std::set<std::string> values;
    const auto open = line.find(":{");
    const auto close = line.find('}', open);
    // With no ":{" the search for '}' also starts at npos and fails, so the set stays empty.
    if (open == std::string_view::npos || close == std::string_view::npos) return values;
    std::stringstream list(std::string(line.substr(open + 2, close - open - 2)));
    for (std::string value; std::getline(list, value, ',');) values.insert(value);
    return values;
}

}  // namespace

ProgramHelp ParseHelp(std::string_view text) {
    ProgramHelp help;
    std::stringstream lines{std::string(text)};
    bool inCommands = false;
    for (std::string line; std::getline(lines, line);) {
        // A blank line ends a "Subcommands:" block.
        if (line.empty()) {
            inCommands = false;
            continue;
        }
        if (line == "Subcommands:") {
            inCommands = true;
            continue;
        }
        const auto start = line.find_first_not_of(' ');
        // Text at column 0 is a heading or the usage line; a line of only spaces is skipped too.
        if (start == 0 || start == std::string::npos) continue;  // headings and the usage line
        if (inCommands && start == 2) {
            // Without a following space, find returns npos and substr takes the rest of the line,
            // so a bare "  ports" still gives "ports".
            help.commands.push_back(line.substr(2, line.find(' ', 2) - 2));
            continue;
        }
        // An option line starts with its names: "-h,--help", "-h, --help", "--settings <FILE>".
        std::stringstream words(line.substr(start));
        std::string first;
        // The next word is read only while the current one ended with a comma. "-h, --help" gives
        // both names, and "--settings <FILE>" stops at "<FILE>".
        for (std::string word; words >> word;) {
            std::stringstream names(word);
            bool any = false;
            for (std::string name; std::getline(names, name, ',');) {
                if (!IsOptionToken(name)) continue;
                help.options.push_back(name);
                if (first.empty()) first = name;
                any = true;
            }
            if (!any || word.back() != ',') break;
        }
        if (!first.empty()) {
            const auto values = ChoicesOf(line);
            // The values are filed under the last name pushed from this line, e.g. "--coordinates"
            // in the example above ChoicesOf.
            if (!values.empty()) help.choices[help.options.back()] = values;
        }
    }
    return help;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

std::vector<CommandHelp> TesselCommands() {
    std::vector<CommandHelp> found;
    // A stack that starts with the empty path, the program itself. It is popped first, so
    // found.front() is the top level, and the rest follow depth first.
    std::vector<std::vector<std::string>> pending{{}};
    while (!pending.empty()) {
        std::vector<std::string> words = pending.back();
        pending.pop_back();
        std::vector<std::string> args = words;
        args.push_back("--help");
        const CliRun run = RunTessel(args);
        // A failing command only records a failure; its output is still parsed and its subcommands
        // are still queued.
        EXPECT_EQ(run.status, 0) << "tessel " << Joined(args) << "\n" << run.err;
        CommandHelp command{words, ParseHelp(run.out)};
        for (const auto& below : command.help.commands) {
            auto next = words;
            next.push_back(below);
            pending.push_back(next);
        }
        found.push_back(std::move(command));
    }
    return found;
}

}  // namespace tessel::test
