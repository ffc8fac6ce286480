/*
 * Holds a shared, non-blocking flock on a lock file for as long as the object lives; the open
 * descriptor is the lock, and closing it releases it.
 */
#include "gui/tessel_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace tessel::gui {

std::filesystem::path TesselMutex::DefaultPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    std::filesystem::path folder =
        runtime && *runtime ? std::filesystem::path(runtime) : std::filesystem::temp_directory_path(ec);
    // Only reached when the runtime folder is unset and the temporary folder cannot be found.
    if (ec) folder = "/tmp";
    return folder / "TesselMutex";
}

TesselMutex::TesselMutex(const std::filesystem::path& path) {
    // O_CLOEXEC keeps started child processes from inheriting the descriptor and holding the lock.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    int result;
    do {
        // Retried only when a signal interrupts; any other failure closes the file and leaves Held
        // false.
        result = ::flock(fd_, LOCK_SH | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

TesselMutex::~TesselMutex() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tessel::gui
