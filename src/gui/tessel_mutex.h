#pragma once
// The "TesselMutex" of a running copy: a lock file held (a shared flock) while the program runs.
// Any number of copies hold it side by side; another program (an installer, say) sees that a copy
// runs when it cannot take the file's exclusive lock.

#include <filesystem>

namespace tessel::gui {

class TesselMutex {
public:
    // The file TesselMutex in $XDG_RUNTIME_DIR, else in the temporary folder.
    static std::filesystem::path DefaultPath();

    explicit TesselMutex(const std::filesystem::path& path = DefaultPath());
    ~TesselMutex();
    TesselMutex(const TesselMutex&) = delete;
    TesselMutex& operator=(const TesselMutex&) = delete;

    // Failing to hold it is no reason not to run.
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace tessel::gui
