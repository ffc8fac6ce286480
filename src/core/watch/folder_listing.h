#pragma once
// The regular files of a folder (links followed), in the order a file run takes a folder's
// files: names compared by their ASCII lower case, ties by the raw bytes.

#include <string>
#include <vector>

namespace tessel::watch {

struct FolderListing {
    int error = 0;  // why the folder could not be read
    std::vector<std::string> names;
};

FolderListing ListRegularFiles(const std::string& folder);

// The file run's order of two names.
bool FolderOrderLess(const std::string& a, const std::string& b);

}  // namespace tessel::watch
