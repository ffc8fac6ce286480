/*
 * Child processes are started with posix_spawn, stdin from /dev/null and stdout and stderr sent to
 * files in a private temporary folder, then polled until they end or a deadline passes. RunProgram
 * is a one-shot run that returns a CliRun once the child has been reaped. TesselChild keeps the
 * child alive so a test can watch its stdout with WaitForOut and end it with Interrupt; its
 * destructor kills whatever is still running. Both use the same wait: waitpid with WNOHANG every
 * few milliseconds, then SIGKILL and a blocking waitpid at the deadline.
 */
#pragma once
// A program (the command line by default) run as a real child process: its arguments,
// environment changes, exit status, stdout and stderr. A child that is still running at the
// deadline is killed and reported so.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace tessel::test {

struct CliRun {
    int status = -1;  // exit status; -1 when killed or not started
    bool timedOut = false;
    std::string out;
    std::string err;
};

// `program` with `args`; `env` entries are NAME=VALUE and replace those of this process.
inline CliRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {},
                         std::chrono::seconds deadline = std::chrono::seconds(60)) {
    // A private folder for the two output files. Files rather than pipes mean the child never
    // blocks on a full pipe while the parent only polls for its end.
    TempDir io;
    const std::string outPath = (io / "out").string();
    const std::string errPath = (io / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envp;
    // Each inherited entry is kept unless an override has the same name, meaning the text before
    // '='. The overrides are then appended, so with HOME=/root inherited and env {"HOME=/w"} the
    // child sees only HOME=/w, at the end of its list.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const auto& over : env) replaced = replaced || over.substr(0, over.find('=')) == name;
        if (!replaced) envp.push_back(entry);
    }
    envp.insert(envp.end(), env.begin(), env.end());
    // Builds the null-terminated char* arrays posix_spawn takes. The pointers aim into the strings
    // of argv and envp, which must outlive the spawn call.
    auto pointers = [](std::vector<std::string>& list) {
        std::vector<char*> p;
        for (auto& s : list) p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    };
    auto argvP = pointers(argv);
    auto envP = pointers(envp);

    CliRun run;
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argvP.data(), envP.data());
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn returns the default CliRun: status -1, not timed out, empty output.
    if (error != 0) return run;
    const auto end = std::chrono::steady_clock::now() + deadline;
    int raw = 0;
    // waitpid with WNOHANG returns 0 while the child runs. The loop checks every 5 ms and, once
    // past the deadline, kills the child and then reaps it with a blocking wait.
    while (::waitpid(pid, &raw, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            run.timedOut = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &raw, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by a signal is not WIFEXITED, so its status stays -1, like a killed one.
    if (!run.timedOut && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
}

#ifdef TESSEL_CLI_PATH
inline CliRun RunTessel(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                        std::chrono::seconds deadline = std::chrono::seconds(60)) {
    return RunProgram(TESSEL_CLI_PATH, args, env, deadline);
}
#endif

}  // namespace tessel::test

#ifdef TESSEL_CLI_PATH
namespace tessel::test {

// The command line started in the background (a live run), its output going to files.
class TesselChild {
public:
    // Spawns at once; a failed spawn leaves pid_ at -1, which Started reports. Unlike RunProgram,
    // the child inherits this process's environment unchanged.
    explicit TesselChild(const std::vector<std::string>& args) {
        const std::string outPath = (io_ / "out").string();
        const std::string errPath = (io_ / "err").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        std::vector<std::string> argv{TESSEL_CLI_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (auto& s : argv) pointers.push_back(s.data());
        pointers.push_back(nullptr);
        if (::posix_spawn(&pid_, TESSEL_CLI_PATH, &actions, nullptr, pointers.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // Kills and reaps a child still owned, so no test leaves a process behind. After Interrupt,
    // pid_ is -1 and nothing is sent.
    ~TesselChild() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    TesselChild(const TesselChild&) = delete;
    TesselChild& operator=(const TesselChild&) = delete;

    bool Started() const { return pid_ > 0; }
    std::string Out() const { return ReadFile(io_ / "out"); }

    // True once `text` is in stdout; false at the deadline.
    bool WaitForOut(const std::string& text, std::chrono::seconds deadline = std::chrono::seconds(30)) const {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (Out().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // Ctrl-C, then the end of the process (killed at the deadline).
    CliRun Interrupt(std::chrono::seconds deadline = std::chrono::seconds(30)) {
        CliRun run;
        ::kill(pid_, SIGINT);
        const auto end = std::chrono::steady_clock::now() + deadline;
        int raw = 0;
        // The same wait as RunProgram's, started right after SIGINT, so the child has the whole
        // deadline to shut down by itself.
        while (::waitpid(pid_, &raw, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                run.timedOut = true;
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &raw, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Cleared once the child is reaped, so the destructor does not signal a pid that may by
        // now belong to another process.
        pid_ = -1;
        if (!run.timedOut && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
        run.out = Out();
        run.err = ReadFile(io_ / "err");
        return run;
    }

private:
    TempDir io_;
    pid_t pid_ = -1;
};

}  // namespace tessel::test
#endif
