#pragma once
// Runs a check in a child process, for what a test must not do to itself: drop privileges,
// limit the file size, change its mounts. The child sends back the text the check returns; a
// child that is not done by the deadline is killed (a hang is a result too).

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace tessel::test {

inline constexpr int kChildSkip = 77;  // the check cannot be made here

struct ChildResult {
    int exitStatus = -1;  // -1: killed, timed out or died by a signal
    std::string text;
};

ChildResult RunInChild(const std::function<std::string()>& check,
                       std::chrono::seconds deadline = std::chrono::seconds(20));

// In the child: become the unprivileged user (nobody when the tests run as root); false when
// that failed.
bool BecomeUnprivileged();

}  // namespace tessel::test
