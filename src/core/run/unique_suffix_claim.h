#pragma once
// The "_yymmddhhmmss" suffix of a run's unique report files. Two runs started in the same second
// must not write into each other's files: a run takes the first second, from its start on, whose
// suffix no report file in the folder carries and no other running run holds, and holds it until
// it ends (a claim file in the user's runtime folder, named after the report folder's identity).

#include <ctime>
#include <string>

namespace tessel {

class UniqueSuffixClaim {
public:
    UniqueSuffixClaim() = default;
    ~UniqueSuffixClaim() { Release(); }
    UniqueSuffixClaim(const UniqueSuffixClaim&) = delete;
    UniqueSuffixClaim& operator=(const UniqueSuffixClaim&) = delete;

    // Claims and returns the suffix for a run into `reportFolder` started at `start`.
    std::string Claim(const std::string& reportFolder, std::time_t start);
    void Release();

private:
    std::string claimFile_;
};

// "_yymmddhhmmss" of the local time.
std::string UniqueSuffix(std::time_t time);

}  // namespace tessel
