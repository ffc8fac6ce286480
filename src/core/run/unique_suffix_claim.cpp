/*
 * Picks the "_yymmddhhmmss" suffix for a run's report files and holds it while the run lasts.
 * Claim() first collects the suffixes that report file names in the folder already carry, then
 * walks forward one second at a time from the start. For each free second it tries to create a
 * claim file exclusively in the runtime folder. Release(), also run by the destructor and at the
 * start of every Claim(), deletes the claim file so another run may take that second.
 */
#include "core/run/unique_suffix_claim.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "core/run/own_report_files.h"

namespace tessel {
namespace {

// A name needs at least these 13 characters plus 4 for ".csv". For a 20-character name the suffix
// starts at index 3.
constexpr int kSuffixLength = 13;  // "_" and twelve digits
constexpr int kMaxSecondsAhead = 100000;

// The suffixes that report files in the folder carry already.
std::set<std::string> SuffixesInUse(const std::string& folder) {
    std::set<std::string> used;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return used;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // "<PTT ID>_yymmddhhmmss.csv": the suffix stands right before the extension.
        if (!IsReportFileName(name) || name.size() < kSuffixLength + 4) continue;
        const std::size_t at = name.size() - 4 - kSuffixLength;
        if (name[at] == '_') used.insert(name.substr(at, kSuffixLength));
    }
    ::closedir(dir);
    return used;
}

// Only absolute paths are accepted; a relative or empty value falls through to the next choice,
// and finally to /tmp.
std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') return runtime;
    const char* temp = std::getenv("TMPDIR");
    return temp != nullptr && temp[0] == '/' ? temp : "/tmp";
}

}  // namespace

std::string UniqueSuffix(std::time_t time) {
    // tm_year counts from 1900, so % 100 leaves the two-digit year: 124 gives "24". The 32-byte
    // buffer holds the 13 characters and the terminator.
    std::tm local{};
    ::localtime_r(&time, &local);
    char text[32];
    std::snprintf(text, sizeof text, "_%02d%02d%02d%02d%02d%02d", local.tm_year % 100, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string UniqueSuffixClaim::Claim(const std::string& reportFolder, std::time_t start) {
    // Drops a claim held from an earlier call, so one object holds at most one claim file.
    Release();
    const std::set<std::string> used = SuffixesInUse(reportFolder);
    struct stat folder {};
    // The device and inode name the folder itself, so two runs that reach it by different paths
    // race for the same claim file.
    const bool known = ::stat(reportFolder.c_str(), &folder) == 0;
    std::string suffix = UniqueSuffix(start);
    for (int ahead = 0; ahead < kMaxSecondsAhead; ++ahead) {
        suffix = UniqueSuffix(start + ahead);
        if (used.count(suffix) != 0) continue;
        if (!known) break;  // the first write will say what is wrong with the folder
        const std::string claim = RuntimeFolder() + "/tessel-reports-" + std::to_string(folder.st_dev) + "-" +
                                  std::to_string(folder.st_ino) + suffix;
        // O_EXCL makes the creation atomic: exactly one run creates a given claim file, and a
        // second run gets EEXIST and tries the next second.
        const int fd = ::open(claim.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::close(fd);
            claimFile_ = claim;
            break;
        }
        // Without a usable runtime folder the suffix is returned unclaimed, checked only against
        // the names in the folder.
        if (errno != EEXIST) break;  // nowhere to claim: the names in the folder are all we know
    }
    return suffix;
}

void UniqueSuffixClaim::Release() {
    if (claimFile_.empty()) return;
    ::unlink(claimFile_.c_str());
    claimFile_.clear();
}

}  // namespace tessel
