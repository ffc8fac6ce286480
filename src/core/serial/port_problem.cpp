#include "core/serial/port_problem.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/posix/regular_file_reader.h"
#include "core/serial/port_access.h"

namespace tessel {
namespace {}  // namespace

std::optional<std::string> PortPathProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::string(std::strerror(errno));
    if (!S_ISCHR(st.st_mode)) return "not a terminal device (" + FileKindText(st.st_mode) + ")";
    return std::nullopt;
}

std::string PortOpenProblem(const std::string& path, int error) {
    std::string text = std::strerror(error);
    struct stat st {};
    if ((error != EACCES && error != EPERM) || ::stat(path.c_str(), &st) != 0) return text;
    // Serial devices are usually opened through their group (dialout on Debian).
    if (st.st_gid != 0 && (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP)) {
        const auto name = GroupNameOf(st.st_gid);
        text += " (the device belongs to group " + name.value_or(std::to_string(st.st_gid)) +
                ": add the user to it and log in again)";
    }
    return text;
}

}  // namespace tessel
