#pragma once
// Where the tests find what a package installs: the files in the source tree, the programs built,
// and the tools that check them.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace tessel::test {

inline const std::filesystem::path kShare =
    (std::filesystem::path(TESSEL_TEST_DATA) / "../../share").lexically_normal();
inline const std::filesystem::path kSourceRoot = (std::filesystem::path(TESSEL_TEST_DATA) / "../..").lexically_normal();

// The first program of that name on PATH; empty when there is none.
inline std::filesystem::path OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

}  // namespace tessel::test
