#include <gtest/gtest.h>

#include "core/run/processed_file_mover.h"
#include "support/temp_dir.h"

namespace tessel::test {
namespace {

TEST(ProcessedFileMover, DestinationNames) {
    struct Case {
        const char* path;
        const char* folder;
        const char* destination;
    };
    const Case cases[] = {
        {"/in/a.dat", "/done", "/done/a.dat"},
        {"/in/a.dat", "/done/", "/done/a.dat"},
        {"/in/noext", "/done", "/done/noext"},
        {"/in/x.tar.gz", "/done", "/done/x.tar.gz"},
        {"relative.ds", "done", "done/relative.ds"},
    };
    for (const auto& c : cases) EXPECT_EQ(ProcessedPath(c.path, c.folder), c.destination) << c.path;
}

TEST(ProcessedFileMover, MovesWithinAndAcrossFileSystemsReplacingTheOldFile) {
    TempDir dir;
    std::filesystem::create_directories(dir / "done");
    WriteFile(dir / "a.ds", "new");
    WriteFile(dir / "done" / "a.ds", "old");
    EXPECT_TRUE(MoveFileInto((dir / "a.ds").string(), (dir / "done").string()));
    EXPECT_EQ(ReadFile(dir / "done" / "a.ds"), "new");
    EXPECT_FALSE(std::filesystem::exists(dir / "a.ds"));

    // /dev/shm is another file system here: the file is copied, then deleted.
    if (std::filesystem::is_directory("/dev/shm")) {
        WriteFile(dir / "b.ds", "across");
        char shm[] = "/dev/shm/tessel-move-XXXXXX";
        ASSERT_NE(::mkdtemp(shm), nullptr);
        EXPECT_TRUE(MoveFileInto((dir / "b.ds").string(), shm));
        EXPECT_EQ(ReadFile(std::filesystem::path(shm) / "b.ds"), "across");
        EXPECT_FALSE(std::filesystem::exists(dir / "b.ds"));
        std::filesystem::remove_all(shm);
    }

    WriteFile(dir / "c.ds", "stays");
    EXPECT_FALSE(MoveFileInto((dir / "c.ds").string(), (dir / "missing").string()));
    EXPECT_EQ(ReadFile(dir / "c.ds"), "stays");
}

}  // namespace
}  // namespace tessel::test
