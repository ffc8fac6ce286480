/*
 * Starts a child process with fork and execv, its standard streams going to files in a private
 * temporary folder or to pipes. Feed and CloseInput drive the input pipe. ReadPipe drains the
 * stdout pipe into `piped_`; WaitForOutput and Wait call it while polling, so the child never
 * blocks on a full pipe. Wait reaps the child and clears `pid_`, so the destructor only kills a
 * child nobody waited for. Out returns the piped text when a pipe was used, otherwise the out
 * file.
 */
#include "support/tessel_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace tessel::test {

TesselProcess::TesselProcess(const std::vector<std::string>& args, const Options& options) {
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    // The pipes are O_CLOEXEC so that the child's copies close at exec; otherwise the child
    // holding the write end would never see end of input. If a pipe fails, `pid_` stays -1, Wait
    // returns -1 and Signal does nothing.
    if (options.pipeInput && ::pipe2(in, O_CLOEXEC) != 0) return;
    if (options.stdoutPipe && ::pipe2(out, O_CLOEXEC) != 0) return;
    const std::string outPath = (io_ / "out").string();
    const std::string errPath = (io_ / "err").string();
    // argv is built before the fork so that the child only has to exec; `argvP` points into the
    // strings in `argv`.
    std::vector<std::string> argv{options.program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argvP;
    for (auto& a : argv) argvP.push_back(a.data());
    argvP.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ == 0) {
        // Each NAME=VALUE is set only in the child, over the environment it inherited.
        for (const auto& e : options.env) ::putenv(const_cast<char*>(e.c_str()));
        const int stdinFd = options.pipeInput ? in[0] : ::open(options.input.c_str(), O_RDONLY);
        const int stdoutFd = options.stdoutPipe ? out[1] : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int stderrFd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 126 reports a failed redirection and 127 (below) a failed execv; Wait returns these as
        // ordinary exit statuses.
        if (stdinFd < 0 || stdoutFd < 0 || stderrFd < 0) ::_exit(126);
        ::dup2(stdinFd, STDIN_FILENO);
        ::dup2(stdoutFd, STDOUT_FILENO);
        ::dup2(stderrFd, STDERR_FILENO);
        if (options.fileSizeLimit) {
            const rlimit limit{static_cast<rlim_t>(*options.fileSizeLimit),
                               static_cast<rlim_t>(*options.fileSizeLimit)};
            ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        // The signal mask survives both fork and exec; clearing it keeps signals sent through
        // Signal from being blocked in the child.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execv(options.program.c_str(), argvP.data());
        ::_exit(127);
    }
    // The parent closes the child's ends: this lets the child see end of input once CloseInput
    // closes the only write end, and makes a read on stdout return 0 once the child has gone.
    if (options.pipeInput) {
        ::close(in[0]);
        inputPipe_ = in[1];
    }
    if (options.stdoutPipe) {
        ::close(out[1]);
        stdoutPipe_ = out[0];
    }
}

TesselProcess::~TesselProcess() {
    CloseInput();
    CloseStdoutPipe();
    // Killing and then reaping leaves no zombie process behind.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool TesselProcess::Feed(const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(inputPipe_, bytes.data() + done, bytes.size() - done);
        // A closed or never-opened pipe (descriptor -1) makes write fail, so the result is false.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void TesselProcess::CloseInput() {
    if (inputPipe_ >= 0) ::close(inputPipe_);
    inputPipe_ = -1;
}

void TesselProcess::CloseStdoutPipe() {
    if (stdoutPipe_ >= 0) ::close(stdoutPipe_);
    stdoutPipe_ = -1;
}

void TesselProcess::Signal(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
}

bool TesselProcess::WaitForOutput(const std::string& what, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        ReadPipe(10);
        // Both streams are searched on every pass, about every 5 ms; stderr is read again from its
        // file each time.
        if (Out().find(what) != std::string::npos || Err().find(what) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void TesselProcess::ReadPipe(int ms) {
    if (stdoutPipe_ < 0) return;
    pollfd p{stdoutPipe_, POLLIN, 0};
    // Only the first poll waits up to `ms`; setting `ms` to 0 afterwards means later reads take
    // only what is already there. The loop stops on a poll timeout, at end of file (read returns
    // 0), or on an error.
    while (::poll(&p, 1, ms) > 0) {
        char buffer[4096];
        const ssize_t n = ::read(stdoutPipe_, buffer, sizeof buffer);
        if (n <= 0) return;
        piped_.append(buffer, static_cast<std::size_t>(n));
        ms = 0;
    }
}

int TesselProcess::Wait(std::chrono::milliseconds deadline) {
    if (pid_ <= 0) return -1;
    const auto end = std::chrono::steady_clock::now() + deadline;
    int raw = 0;
    for (;;) {
        ReadPipe(0);  // a child writing into a full pipe would never end
        const pid_t done = ::waitpid(pid_, &raw, WNOHANG);
        if (done == pid_) {
            // A final drain picks up anything the child wrote just before it ended.
            ReadPipe(0);
            break;
        }
        // On the deadline the child is killed and reaped, so a timed-out child never outlives
        // Wait.
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &raw, 0);
            pid_ = -1;
            timedOut_ = true;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    // A death by signal, such as SIGKILL sent through Signal, also gives -1.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string TesselProcess::Out() const {
    // When there is no pipe and nothing was read, this falls back to the out file, which exists
    // only if stdout went there.
    if (stdoutPipe_ >= 0 || !piped_.empty()) return piped_;
    std::error_code ec;
    return std::filesystem::exists(io_ / "out", ec) ? ReadFile(io_ / "out") : std::string();
}

std::string TesselProcess::Err() const {
    std::error_code ec;
    return std::filesystem::exists(io_ / "err", ec) ? ReadFile(io_ / "err") : std::string();
}

// Standard input is /dev/null, and both output streams go to files that are read after one Wait.
CliRun RunProgram(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
                  std::chrono::seconds deadline) {
    TesselProcess::Options options;
    options.program = program;
    options.env = env;
    TesselProcess child(args, options);
    CliRun run;
    run.status = child.Wait(deadline);
    run.timedOut = child.TimedOut();
    run.out = child.Out();
    run.err = child.Err();
    return run;
}

}  // namespace tessel::test
