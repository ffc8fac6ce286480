#pragma once
// Names in a watched folder that are never deliveries: the temporary files of the usual transfer
// tools while they write (rsync's ".name.XXXXXX", "*.part", WinSCP's "*.filepart", "*.tmp"),
// and the patterns the user adds. A pattern is matched against the file name with fnmatch.

#include <string>
#include <string_view>
#include <vector>

namespace tessel::watch {

class IgnoreGlobs {
public:
    explicit IgnoreGlobs(std::vector<std::string> added = {});

    static const std::vector<std::string>& Defaults();
    bool Ignores(std::string_view name) const;

private:
    std::vector<std::string> patterns_;
};

}  // namespace tessel::watch
