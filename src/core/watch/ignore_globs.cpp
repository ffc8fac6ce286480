/*
 * Holds the default ignore patterns followed by the added ones, and tells whether any of them
 * matches a file name.
 */
#include "core/watch/ignore_globs.h"

#include <fnmatch.h>

namespace tessel::watch {

IgnoreGlobs::IgnoreGlobs(std::vector<std::string> added) : patterns_(Defaults()) {
    patterns_.insert(patterns_.end(), added.begin(), added.end());
}

const std::vector<std::string>& IgnoreGlobs::Defaults() {
    static const std::vector<std::string> defaults{".*.??????", "*.part", "*.filepart", "*.tmp"};
    return defaults;
}

bool IgnoreGlobs::Ignores(std::string_view name) const {
    const std::string text(name);
    for (const auto& pattern : patterns_) {
        // With flags 0 a leading dot is not special, so "*.tmp" also matches a hidden ".x.tmp".
        if (::fnmatch(pattern.c_str(), text.c_str(), 0) == 0) return true;
    }
    return false;
}

}  // namespace tessel::watch
