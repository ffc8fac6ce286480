/*
 * Answers whether this process may open a serial device and, when not, builds advice from the
 * device's owner, group and mode. OfProcess() gathers two sets of groups: the ones the process
 * holds now and the ones the group database lists for the user. AccessHint() compares the two to
 * tell "join the group" apart from "log in again". CheckPortAccess() asks the kernel for the
 * verdict and, only when access is refused, adds the hint using GroupNameOf().
 */
#include "core/serial/port_access.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tessel {
namespace {

constexpr mode_t kOwnerReadWrite = S_IRUSR | S_IWUSR;
constexpr mode_t kGroupReadWrite = S_IRGRP | S_IWGRP;
constexpr mode_t kOtherReadWrite = S_IROTH | S_IWOTH;

bool Has(const std::vector<gid_t>& groups, gid_t gid) {
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

bool Allows(mode_t mode, mode_t bits) {
    return (mode & bits) == bits;
}

}  // namespace

AccessIdentity AccessIdentity::OfProcess() {
    AccessIdentity who;
    who.uid = ::geteuid();
    // Called with size 0, getgroups() returns only the count of supplementary groups. A negative
    // count (failure) leaves the list empty.
    const int count = ::getgroups(0, nullptr);
    who.processGroups.resize(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0) ::getgroups(count, who.processGroups.data());
    // The effective group is added because the supplementary list need not contain it.
    who.processGroups.push_back(::getegid());

    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(who.uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        who.userName = found->pw_name;
        int n = 64;
        std::vector<gid_t> groups(static_cast<std::size_t>(n));
        // On a list longer than 64, getgrouplist() fails and sets n to the needed count. The list
        // is then resized and asked once more.
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &n) < 0) {
            groups.resize(static_cast<std::size_t>(n));
            ::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &n);
        }
        groups.resize(static_cast<std::size_t>(std::max(n, 0)));
        who.memberGroups = std::move(groups);
    } else {
        // Without a passwd entry the user is named by the uid number, and memberGroups stays
        // empty.
        who.userName = std::to_string(who.uid);
    }
    return who;
}

std::optional<std::string> GroupNameOf(gid_t gid) {
    std::vector<char> buffer(4096);
    group entry{};
    group* found = nullptr;
    // The buffer doubles on ERANGE, from 4 KiB up to 1 MiB at most. After that, or on any other
    // failure, the group has no name.
    while (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    if (found == nullptr) return std::nullopt;
    return std::string(found->gr_name);
}

std::string AccessHint(const struct stat& device, const AccessIdentity& who,
                       const std::optional<std::string>& groupName) {
    if (who.uid == 0) return {};
    const mode_t mode = device.st_mode;
    if (device.st_uid == who.uid && Allows(mode, kOwnerReadWrite)) return {};
    // Only the groups the process holds now count here; a membership that is only in the database
    // does not open the device yet.
    if (Has(who.processGroups, device.st_gid) && Allows(mode, kGroupReadWrite)) return {};
    if (Allows(mode, kOtherReadWrite)) return {};
    // Serial devices are opened through their group (dialout on Debian); the root group is no
    // group to join.
    if (device.st_gid != 0 && Allows(mode, kGroupReadWrite)) {
        const std::string group = groupName.value_or(std::to_string(device.st_gid));
        // Reached only when the process lacks the group, so a database membership means the login
        // predates it.
        if (Has(who.memberGroups, device.st_gid)) {
            return who.userName + " is in group " + group + ", but this login started before: log in again";
        }
        return "the device belongs to group " + group + ": sudo usermod -aG " + group + " " + who.userName +
               ", then log in again";
    }
    return "only root may open it: a udev rule can give it to a group or to the logged-in user";
}

PortAccess CheckPortAccess(const std::filesystem::path& device, const AccessIdentity& who) {
    PortAccess access;
    struct stat st {};
    // A device that cannot be looked up gets its error text but no hint.
    if (::stat(device.c_str(), &st) != 0) {
        access.problem = std::strerror(errno);
        return access;
    }
    // AT_EACCESS checks with the effective ids and, unlike the mode bits alone, takes access lists
    // into account. AccessHint() may therefore return empty even though access is refused here.
    if (::faccessat(AT_FDCWD, device.c_str(), R_OK | W_OK, AT_EACCESS) == 0) {
        access.canOpen = true;
        return access;
    }
    access.problem = std::strerror(errno);
    access.hint = AccessHint(st, who, GroupNameOf(st.st_gid));
    return access;
}

}  // namespace tessel
