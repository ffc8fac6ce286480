// A port that cannot be opened says which and why: missing, not a terminal device (refused before
// it is opened, so a FIFO never stalls), in use, or not permitted, with the group that is.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/serial/serial_link.h"
#include "serial/recording_poster.h"
#include "support/pty_pair.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using test::PtyPair;
using test::RecordingPoster;

std::string GroupOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "?";
    const group* g = ::getgrgid(st.st_gid);
    return g != nullptr ? g->gr_name : std::to_string(st.st_gid);
}

TEST(PortOpenProblem, EachRefusalNamesThePortAndTheReason) {
    test::TempDir dir;
    ::chmod(dir.Path().c_str(), 0755);
    PtyPair busy;
    PtyPair locked;
    ASSERT_TRUE(busy.Valid() && locked.Valid());
    RecordingPoster holderPoster;
    SerialLink holder(holderPoster);
    test::GiveToUnprivileged(busy.SlavePath());  // only the holder's lock keeps the other user out
    ASSERT_TRUE(holder.Open(busy.SlavePath(), 9600));
    // Read and write for the group only: neither the owner (not root) nor nobody may open it.
    // As root, the device goes to a group that is not root's, as serial devices do (dialout).
    if (::geteuid() == 0) {
        ASSERT_EQ(::lchown(locked.SlavePath().c_str(), static_cast<uid_t>(-1), 20), 0);
    }
    ::chmod(locked.SlavePath().c_str(), 0060);

    struct Case {
        const char* legend;
        std::function<std::string()> port;
        std::string problem;  // after "<port>: "
    };
    const Case cases[] = {
        {"missing", [&] { return (dir / "ttyNONE").string(); }, "No such file or directory"},
        {"a regular file",
         [&] {
             test::WriteFile(dir / "plain", "x");
             return (dir / "plain").string();
         },
         "not a terminal device (a regular file)"},
        {"a FIFO",
         [&] {
             ::mkfifo((dir / "fifo").c_str(), 0666);
             return (dir / "fifo").string();
         },
         "not a terminal device (a FIFO)"},
        {"a folder", [&] { return dir.Path().string(); }, "not a terminal device (a folder)"},
        {"a device that is no terminal", [] { return std::string("/dev/null"); }, "not a terminal device"},
        {"in use", [&] { return busy.SlavePath(); }, "in use by another program"},
        {"not permitted", [&] { return locked.SlavePath(); },
         "Permission denied (the device belongs to group " + GroupOf(locked.SlavePath()) + ": sudo usermod -aG " +
             GroupOf(locked.SlavePath()) + " " + test::UnprivilegedUserName() + ", then log in again)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        const std::string port = c.port();
        const auto result = test::RunUnprivileged([&] {
            RecordingPoster poster;
            SerialLink link(poster);
            const bool opened = link.Open(port, 2400);
            return std::string(opened ? "opened" : "refused") + (link.IsOpen() ? " open" : " closed") + " | " +
                   link.OpenProblem() + " | " + std::to_string(poster.Posted().size());
        });
        ASSERT_TRUE(result.has_value()) << "Open hung or died";
        EXPECT_EQ(*result, "refused closed | " + port + ": " + c.problem + " | 0");
    }
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_EQ(test::ReadFile(dir / "plain"), "x");

    // No port at all, and the holder's port still works.
    RecordingPoster poster;
    SerialLink none(poster);
    EXPECT_FALSE(none.Open("", 2400));
    EXPECT_EQ(none.OpenProblem(), "no port chosen");
    ASSERT_TRUE(holder.Arm());
    ASSERT_TRUE(busy.Send("X\r"));
    ASSERT_TRUE(holderPoster.WaitForCount(1));
    EXPECT_EQ(holder.TakeLine(), "X");
    EXPECT_EQ(holder.OpenProblem(), "");
}

}  // namespace
}  // namespace tessel
