/*
 * Runs a check function in a forked child and collects the text it returns through a pipe, with a
 * deadline. BecomeUnprivileged is meant to be called inside that child, before the check does
 * anything. The parent reads until end of file or until the deadline passes, kills a child that is
 * late, and reaps it. It fills in the exit status only when the child exited normally within the
 * deadline.
 */
#include "support/child_check.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace tessel::test {

bool BecomeUnprivileged() {
    constexpr uid_t kNobody = 65534;
    if (::geteuid() != 0) return true;
    // Supplementary groups go first, and the group is set before the user, because once setuid has
    // given up root the process can no longer change its groups.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

ChildResult RunInChild(const std::function<std::string()>& check, std::chrono::seconds deadline) {
    ChildResult result;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return result;
    // Buffered stdio output is flushed before the fork; otherwise both processes would write the
    // same pending output.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return result;
    if (child == 0) {
        ::close(out[0]);
        const std::string text = check();
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(out[1], text.data() + done, text.size() - done);
            if (n <= 0) ::_exit(4);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(out[1]);
    bool timedOut = false;
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        // End of file comes when the child exits and its end of the pipe closes; a read error also
        // ends the loop.
        if (n <= 0) break;
        result.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (timedOut) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!timedOut && WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    return result;
}

}  // namespace tessel::test
