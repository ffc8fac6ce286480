#include "core/serial/port_problem.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/posix/regular_file_reader.h"
#include "core/serial/port_access.h"

namespace tessel {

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
    // The same advice as `tessel ports`: the group to join and the command, or a new login.
    const std::string hint = AccessHint(st, AccessIdentity::OfProcess(), GroupNameOf(st.st_gid));
    if (!hint.empty()) text += " (" + hint + ")";
    return text;
}

}  // namespace tessel
