#pragma once
// Checks run as a user without privileges, so that permission bits hold there as they do for any
// user: when the tests run as root the child drops to nobody (uid and gid 65534); otherwise it
// keeps the test's own user.

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "support/child_check.h"

namespace tessel::test {

inline constexpr uid_t kNobody = 65534;

// The user the child runs as.
inline uid_t UnprivilegedUid() {
    return ::geteuid() == 0 ? kNobody : ::geteuid();
}

// That user's name, as the advice for a refused device names it.
inline std::string UnprivilegedUserName() {
    const passwd* entry = ::getpwuid(UnprivilegedUid());
    return entry != nullptr ? entry->pw_name : std::to_string(UnprivilegedUid());
}

// Gives a path to that user (a no-op when it is the test's own user).
inline void GiveToUnprivileged(const std::filesystem::path& path) {
    if (::geteuid() == 0 && ::lchown(path.c_str(), kNobody, kNobody) != 0) std::perror("lchown");
}

// The text the check returned; empty when the child did not end by the deadline (it is killed),
// could not drop its privileges, or died.
inline std::optional<std::string> RunUnprivileged(const std::function<std::string()>& check,
                                                  std::chrono::seconds deadline = std::chrono::seconds(20)) {
    const ChildResult result = RunInChild(
        [&] {
            if (!BecomeUnprivileged()) ::_exit(3);
            return check();
        },
        deadline);
    if (result.exitStatus != 0) return std::nullopt;
    return result.text;
}

}  // namespace tessel::test
