// Whether a file found by a scan is still held open by a writer, asked of the kernel with a lease.

#include "core/watch/open_writers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/posix/unique_fd.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace tessel::test {
namespace {

using watch::Writers;

// OpenWriters answers Some while any write descriptor is open, even alongside a reader; None once
// it closes; and Unknown for a path that does not exist.
TEST(OpenWriters, AWriterIsSeenUntilItCloses) {
    TempDir dir;
    const std::string path = (dir / "a.ds").string();
    {
        // O_CREAT without O_TRUNC, so the file is created if absent and kept otherwise.
        const UniqueFd writer(::open(path.c_str(), O_WRONLY | O_CREAT, 0644));
        ASSERT_TRUE(writer.Valid());
        EXPECT_EQ(watch::OpenWriters(path), Writers::Some);
        const UniqueFd reader(::open(path.c_str(), O_RDONLY));
        EXPECT_EQ(watch::OpenWriters(path), Writers::Some);
    }
    EXPECT_EQ(watch::OpenWriters(path), Writers::None);
    const UniqueFd reader(::open(path.c_str(), O_RDONLY));
    EXPECT_EQ(watch::OpenWriters(path), Writers::None);  // readers do not count
    EXPECT_EQ(watch::OpenWriters((dir / "none").string()), Writers::Unknown);
}

// Runs only as root: the file belongs to root, and the check is made as another user, who cannot
// take a lease on a file it does not own.
TEST(OpenWriters, AnotherUsersFileCannotBeAskedAbout) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another user";
    TempDir dir;
    const std::string path = (dir / "a.ds").string();
    WriteFile(path, "x");
    ::chmod(dir.Path().c_str(), 0755);
    // The answer comes back from the unprivileged run as text, so the enum is passed as its
    // integer value.
    const auto answer = RunUnprivileged([&] { return std::to_string(static_cast<int>(watch::OpenWriters(path))); });
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, std::to_string(static_cast<int>(Writers::Unknown)));
}

}  // namespace
}  // namespace tessel::test
