// What a receiving station is installed with: the systemd unit (it passes systemd-analyze verify,
// and its command line is one tessel takes), the udev rule example (well-formed), and the log
// lines of an unattended run (no progress decoration when stderr is not a terminal).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "support/temp_dir.h"
#include "support/tessel_process.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

const fs::path kShare = (fs::path(TESSEL_TEST_DATA) / "../../share").lexically_normal();

std::string Described(const CliRun& r) {
    return (r.timedOut ? "hung" : "status " + std::to_string(r.status)) + "\nout: " + r.out + "\nerr: " + r.err;
}

// The first program of that name on PATH; empty when there is none.
fs::path OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// The unit for instance "station", with ExecStart naming the program built with these tests.
std::string StationUnit() {
    std::string unit = ReadFile(kShare / "systemd/tessel-listen@.service");
    const std::string program = "ExecStart=tessel ";
    const std::size_t at = unit.find(program);
    if (at != std::string::npos) unit.replace(at, program.size(), std::string("ExecStart=") + TESSEL_CLI_PATH + " ");
    return unit;
}

TEST(StationUnit, PassesSystemdAnalyzeVerify) {
    const fs::path analyze = OnPath("systemd-analyze");
    if (analyze.empty()) GTEST_SKIP() << "systemd-analyze is not installed here, so the unit file cannot be verified";
    TempDir dir;
    WriteFile(dir / "tessel-listen@station.service", StationUnit());
    const CliRun r = RunProgram(analyze.string(), {"verify", (dir / "tessel-listen@station.service").string()});
    EXPECT_EQ(r.status, 0) << Described(r);
    EXPECT_EQ(r.err, "");  // unknown keys and bad values are warnings, said here
    EXPECT_EQ(r.out, "");
}

// ExecStart with the instance's settings file: tessel takes its options and runs until the
// receiver cannot be opened (here: it is not there), which ends the run for the restart.
TEST(StationUnit, ItsCommandLineIsOneTesselTakes) {
    const std::string unit = StationUnit();
    const std::size_t at = unit.find("\nExecStart=");
    ASSERT_NE(at, std::string::npos);
    const std::size_t start = at + std::string_view("\nExecStart=").size();
    const std::string command = unit.substr(start, unit.find('\n', start) - start);
    TempDir dir;
    WriteFile(dir / "station.ini", "[DataSource]\nDevice=KORUB\nComPort=" + (dir / "ttyNONE").string() +
                                       "\n[ReportProperties]\nFolder=" + dir.Path().string() + "\n");
    std::vector<std::string> args;
    std::stringstream words(command);
    for (std::string word; words >> word;) {
        // The system manager's folders, and the instance.
        for (const auto& [from, to] : {std::pair{"%E/Kelvane/Tessel", dir.Path().string()},
                                       {"%S/tessel", dir.Path().string()},
                                       {"%i", std::string("station")}}) {
            const std::size_t found = word.find(from);
            if (found != std::string::npos) word.replace(found, std::string_view(from).size(), to);
        }
        args.push_back(word);
    }
    ASSERT_EQ(args.front(), TESSEL_CLI_PATH);
    args.erase(args.begin());
    const CliRun r = RunTessel(args);
    EXPECT_EQ(r.status, 1) << Described(r);
    EXPECT_EQ(r.err, "tessel: The specified COM port could not be opened\ntessel: " + (dir / "ttyNONE").string() +
                         ": No such file or directory\n");
    EXPECT_TRUE(fs::exists(dir / "station.capture"));
}

// KEY or KEY{attribute}, an operator, a quoted value; blanks around.
bool IsRulePair(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    std::size_t i = 0;
    while (i < text.size() && ((text[i] >= 'A' && text[i] <= 'Z') || text[i] == '_')) ++i;
    if (i == 0) return false;
    if (i < text.size() && text[i] == '{') {
        const std::size_t close = text.find('}', i);
        if (close == std::string_view::npos || close == i + 1) return false;
        i = close + 1;
    }
    bool op = false;
    for (const std::string_view o : {"==", "!=", "+=", "-=", ":=", "="}) {
        if (text.substr(i).starts_with(o)) {
            i += o.size();
            op = true;
            break;
        }
    }
    const std::string_view value = text.substr(i);
    return op && value.size() >= 2 && value.front() == '"' && value.back() == '"' &&
           value.substr(1, value.size() - 2).find('"') == std::string_view::npos;
}

TEST(StationUdevRule, EveryRuleIsWellFormed) {
    std::stringstream rules(ReadFile(kShare / "udev/60-tessel-receiver.rules"));
    std::string rule;
    int count = 0;
    for (std::string line; std::getline(rules, line);) {
        if (line.empty() || line.front() == '#') continue;
        rule += line;
        if (!rule.empty() && rule.back() == '\\') {
            rule.pop_back();
            continue;
        }
        ++count;
        std::stringstream pairs(rule);
        for (std::string part; std::getline(pairs, part, ',');) EXPECT_TRUE(IsRulePair(part)) << part;
        for (const char* wanted : {"SYMLINK+=", "GROUP=\"dialout\"", "TAG+=\"uaccess\"", "ID_MM_DEVICE_IGNORE"}) {
            EXPECT_NE(rule.find(wanted), std::string::npos) << wanted;
        }
        rule.clear();
    }
    EXPECT_EQ(count, 1);
}

// `tessel convert FILE` with its stderr on a pseudo-terminal; what the terminal showed.
std::string TerminalStderr(const std::vector<std::string>& args) {
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        std::vector<std::string> argv{TESSEL_CLI_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (auto& a : argv) pointers.push_back(a.data());
        pointers.push_back(nullptr);
        ::execv(TESSEL_CLI_PATH, pointers.data());
        ::_exit(127);
    }
    std::string shown;
    char buffer[4096];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<std::size_t>(n));
    ::close(master);  // read ends with EIO once the child has gone
    ::waitpid(pid, nullptr, 0);
    return shown;
}

TEST(StationLog, ProgressIsDrawnOnlyOnATerminal) {
    TempDir dir;
    WriteFile(dir / "Tessel.ini", "[ReportProperties]\nFolder=" + dir.Path().string() + "\n");
    const std::vector<std::string> args = {"convert", "--settings", (dir / "Tessel.ini").string(),
                                           std::string(TESSEL_TEST_DATA) + "/formats/koru400.txt"};
    EXPECT_NE(TerminalStderr(args).find("\r\033[K[1] "), std::string::npos);

    // A journal, a file or a pipe gets lines alone.
    const CliRun r = RunTessel(args);
    EXPECT_EQ(r.status, 0) << Described(r);
    EXPECT_EQ(r.err.find_first_of("\r\033"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find_first_of("\r\033"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Processing  "), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tessel::test
