#pragma once
// `tessel` (or another of our programs) run as a real child process: its arguments, standard
// input from a file or a pipe the test feeds, stdout and stderr collected in files, signals, a
// file size limit, and waits on what it printed, each with a deadline. A child still running when
// the test ends is killed.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tessel::test {

class TesselProcess {
public:
    struct Options {
        std::string program = TESSEL_CLI_PATH;
        std::filesystem::path input = "/dev/null";  // standard input, unless `pipeInput`
        bool pipeInput = false;                     // standard input is a pipe; see Feed, CloseInput
        bool stdoutPipe = false;                    // stdout is a pipe the test reads or closes
        std::optional<off_t> fileSizeLimit;         // RLIMIT_FSIZE of the child
        std::vector<std::string> env;               // NAME=VALUE, replacing this process's
    };

    TesselProcess(const std::vector<std::string>& args, const Options& options);
    TesselProcess(const std::vector<std::string>& args) : TesselProcess(args, Options{}) {}
    ~TesselProcess();  // kills a child still running
    TesselProcess(const TesselProcess&) = delete;
    TesselProcess& operator=(const TesselProcess&) = delete;

    bool Feed(const std::string& bytes);
    void CloseInput();
    void CloseStdoutPipe();
    void Signal(int signal);

    // True once `what` appears in stdout (or stderr), false at the deadline.
    bool WaitForOutput(const std::string& what, std::chrono::milliseconds deadline = std::chrono::seconds(20));
    // The exit status; -1 when it did not end by the deadline (then it is killed) or died by a signal.
    int Wait(std::chrono::milliseconds deadline = std::chrono::seconds(60));

    std::string Out() const;
    std::string Err() const;
    bool TimedOut() const { return timedOut_; }

private:
    // Moves what the stdout pipe holds into piped_; waits up to `ms` for it.
    void ReadPipe(int ms);

    TempDir io_;
    pid_t pid_ = -1;
    int inputPipe_ = -1;
    int stdoutPipe_ = -1;
    std::string piped_;
    bool timedOut_ = false;
};

// A whole run of a program, waited for.
struct CliRun {
    int status = -1;  // exit status; -1 when killed or not started
    bool timedOut = false;
    std::string out;
    std::string err;
};

CliRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& env = {}, std::chrono::seconds deadline = std::chrono::seconds(60));

inline CliRun RunTessel(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                        std::chrono::seconds deadline = std::chrono::seconds(60)) {
    return RunProgram(TESSEL_CLI_PATH, args, env, deadline);
}

}  // namespace tessel::test
