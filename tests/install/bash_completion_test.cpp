// The bash completion of tessel offers what the program takes: every command and every option its
// --help prints, the fixed values of an option, and the machine's serial ports for --port. Run in
// a real bash with the bash-completion package's helpers.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "install_paths.h"
#include "program_help.h"
#include "support/tessel_process.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

// The helper library from the bash-completion package; SetUp skips every test when it or bash is
// absent.
const fs::path kCompletionHelpers = "/usr/share/bash-completion/bash_completion";

// What bash offers after "tessel WORDS..." (the last word is the one being completed).
std::set<std::string> Offered(const std::vector<std::string>& words) {
    // $1 is the helper library and $2 tessel's completion file; exit 3 means sourcing failed.
    // After shift 2 the words fill COMP_WORDS, with the cursor at the line's end as bash would
    // have it. Exit 4 means `complete -p tessel` does not name _tessel. _tessel is called with the
    // command, the current word and the previous word, and COMPREPLY is printed one entry per
    // line.
    const std::string script = R"(source "$1" && source "$2" || exit 3
shift 2
COMP_WORDS=(tessel "$@")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE="${COMP_WORDS[*]}"
COMP_POINT=${#COMP_LINE}
complete -p tessel | grep -q -- '-F _tessel' || exit 4
_tessel tessel "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}")";
    // "bash" after the script becomes $0, so the two files are $1 and $2 and the words follow
    // them.
    std::vector<std::string> args = {"-c", script, "bash", kCompletionHelpers.string(),
                                     (kShare / "bash-completion/tessel").string()};
    args.insert(args.end(), words.begin(), words.end());
    const CliRun run = RunProgram("/bin/bash", args);
    // A non-zero status covers the script's exits 3 and 4 as well as a bash failure.
    EXPECT_EQ(run.status, 0) << run.err;
    std::set<std::string> offered;
    std::stringstream lines(run.out);
    // Empty lines are dropped; the set discards order and duplicates.
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) offered.insert(line);
    }
    return offered;
}

class BashCompletion : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kCompletionHelpers) || !fs::exists("/bin/bash")) {
            GTEST_SKIP() << "bash-completion is not installed here";
        }
    }
};

TEST_F(BashCompletion, OffersEveryCommandAndOptionOfTheHelp) {
    // Completing "-" must offer each option listed by that command's --help. This is a subset
    // check, so extra offers pass.
    for (const CommandHelp& command : TesselCommands()) {
        std::vector<std::string> words = command.words;
        words.push_back("-");
        const auto options = Offered(words);
        for (const std::string& option : command.help.options) {
            EXPECT_TRUE(options.count(option)) << "tessel " << Joined(command.words) << " " << option;
        }
        // For a command with subcommands, completing an empty word must offer exactly those
        // subcommands.
        if (command.help.commands.empty()) continue;
        words.back() = "";
        const auto commands = Offered(words);
        EXPECT_EQ(commands, std::set<std::string>(command.help.commands.begin(), command.help.commands.end()))
            << "tessel " << Joined(command.words);
    }
}

TEST_F(BashCompletion, OffersTheValuesAnOptionTakes) {
    int checked = 0;
    for (const CommandHelp& command : TesselCommands()) {
        // After an option with fixed values, completing an empty word must give exactly those
        // values.
        for (const auto& [option, values] : command.help.choices) {
            std::vector<std::string> words = command.words;
            words.push_back(option);
            words.push_back("");
            EXPECT_EQ(Offered(words), values) << "tessel " << Joined(command.words) << " " << option;
            ++checked;
        }
    }
    EXPECT_GE(checked, 5);  // --coordinates, --device, --format, --unit, --encryption, --process
}

TEST_F(BashCompletion, CompletesWordsAlreadyBegun) {
    struct Case {
        std::vector<std::string> words;
        std::set<std::string> offered;
    };
    // The cases include words already given before the one completed: an option with its argument,
    // like "--settings station.ini", must not stop a subcommand from being offered.
    const std::vector<Case> cases = {
        {{"con"}, {"convert"}},
        {{"p"}, {"ports", "ptt", "ppf"}},
        {{"ptt", "--settings", "station.ini", "e"}, {"edit"}},
        {{"ptt", "add", "--encryption", "type"}, {"type1", "type2"}},
        {{"listen", "--device", "korub", "--r"}, {"--report-dir", "--rows"}},
        {{"export", "--format", "g"}, {"geojson", "gpx", "gpkg"}},
        {{"ppf", "schedule", "--s"}, {"--start"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Offered(c.words), c.offered) << Joined(c.words);
}

TEST_F(BashCompletion, OffersTheSerialPortsOfThisMachineForPort) {
    std::set<std::string> ports;
    std::error_code ec;
    // With the error_code overload, a missing /dev/serial/by-id gives no entries instead of
    // throwing. The expected set is the by-id links plus /dev entries named ttyUSB*, ttyACM* or
    // ttyS*.
    for (const auto& entry : fs::directory_iterator("/dev/serial/by-id", ec)) ports.insert(entry.path().string());
    for (const auto& entry : fs::directory_iterator("/dev", ec)) {
        const std::string name = entry.path().filename().string();
        for (const std::string prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
            if (name.rfind(prefix, 0) == 0) ports.insert(entry.path().string());
        }
    }
    // For an empty word the offer must match the set exactly; with "/dev/serial/" begun, only the
    // count of ports under that prefix is compared.
    EXPECT_EQ(Offered({"listen", "--port", ""}), ports);
    EXPECT_EQ(Offered({"listen", "--port", "/dev/serial/"}).size(),
              std::count_if(ports.begin(), ports.end(),
                            [](const std::string& p) { return p.rfind("/dev/serial/", 0) == 0; }));
}

}  // namespace
}  // namespace tessel::test
