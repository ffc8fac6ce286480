/*
 * Appends received bytes to a regular file at each line end. Open() refuses anything that is not a
 * regular file, both before and after opening. Take() writes through the last line end in each
 * chunk and holds the rest; Flush() and the destructor write what is held. Write() stops for good
 * at the first failed write and keeps its errno for Problem().
 */
#include "core/serial/receive_capture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/posix/regular_file_reader.h"

namespace tessel {

std::unique_ptr<ReceiveCapture> ReceiveCapture::Open(const std::filesystem::path& path, std::string* problem) {
    // A FIFO or a device is refused by its kind before an open could wait on it or fail otherwise.
    struct stat before {};
    // A failed stat, such as for a missing file, falls through to the open, which creates the
    // file.
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        *problem = S_ISDIR(before.st_mode) ? std::strerror(EISDIR)
                                           : "not a regular file (" + FileKindText(before.st_mode) + ")";
        return nullptr;
    }
    // Without blocking all the same: the path may have changed since.
    UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644));
    if (!file.Valid()) {
        *problem = std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) {
        *problem = std::strerror(errno);
        return nullptr;
    }
    // The fstat checks the file actually opened, which closes the gap between the stat and the
    // open.
    if (!S_ISREG(st.st_mode)) {
        *problem = "not a regular file (" + FileKindText(st.st_mode) + ")";
        return nullptr;
    }
    ::fcntl(file.Get(), F_SETFL, O_WRONLY | O_APPEND);
    return std::unique_ptr<ReceiveCapture>(new ReceiveCapture(path, std::move(file)));
}

ReceiveCapture::~ReceiveCapture() {
    Flush();
}

void ReceiveCapture::Take(std::string_view bytes) {
    // find_last_of finds the last carriage return or line feed. With "ab" held and "c\r\nde"
    // taken, end is 2, so "abc\r\n" is written and "de" is held.
    const std::size_t end = bytes.find_last_of("\r\n");
    if (end == std::string_view::npos) {
        held_.append(bytes);
        return;
    }
    held_.append(bytes.substr(0, end + 1));
    Flush();
    held_.assign(bytes.substr(end + 1));
}

void ReceiveCapture::Flush() {
    if (!held_.empty()) Write(held_);
    // The held bytes are dropped even when the write failed.
    held_.clear();
}

void ReceiveCapture::Write(std::string_view bytes) {
    // Checking error_ on every pass means no byte is written after the first failure.
    while (!bytes.empty() && error_.load() == 0) {
        const ssize_t n = ::write(file_.Get(), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so EIO stands in for it.
            error_.store(n < 0 ? errno : EIO);
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::optional<std::string> ReceiveCapture::Problem() const {
    // error_ is atomic, so the owner may read it while the receive thread writes.
    const int error = error_.load();
    if (error == 0) return std::nullopt;
    return std::string(std::strerror(error));
}

}  // namespace tessel
