#pragma once
// Whether this user may open a serial device, and when not, what would let them: the group that
// owns the device and the command that adds the user to it, or a login that is older than the
// user's membership.

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessel {

// Who asks: the process's user and groups, and the groups the group database gives the user
// (which a login started before a `usermod -aG` does not have yet).
struct AccessIdentity {
    uid_t uid = 0;
    std::string userName;
    std::vector<gid_t> processGroups;
    std::vector<gid_t> memberGroups;

    // This process.
    static AccessIdentity OfProcess();
};

struct PortAccess {
    bool canOpen = false;
    std::string problem;  // why not: "Permission denied", "No such file or directory"
    std::string hint;     // what would help; empty when nothing is known to
};

// The advice for a device that this user may not open, from its owner, group and mode:
//   "the device belongs to group dialout: sudo usermod -aG dialout alice, then log in again"
//   "alice is in group dialout, but this login started before: log in again"
//   "only root may open it: a udev rule can give it to a group or to the logged-in user"
// `groupName` names a group id. Empty when the user could open it by its mode.
std::string AccessHint(const struct stat& device, const AccessIdentity& who,
                       const std::optional<std::string>& groupName);

// Whether `device` opens for reading and writing by this process (its access lists included).
PortAccess CheckPortAccess(const std::filesystem::path& device, const AccessIdentity& who);

// The name of a group id from the group database.
std::optional<std::string> GroupNameOf(gid_t gid);

}  // namespace tessel
