/*
 * Tests ProcessedPath and MoveFileInto, which put an input file into a processed folder under its
 * own name. Moves are checked within one file system and across to /dev/shm when the machine has
 * it. Child processes check a bind mount, a file-size limit and an unprivileged user. Each refused
 * or failed move must report a reason and leave the file whole in one place, with no temporary
 * copy. The identity set passed to MoveFileInto names files this run already moved, which must not
 * be replaced.
 */
#include "core/run/processed_file_mover.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "support/child_check.h"
#include "support/temp_dir.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

// Names in a folder, temporary copies included.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Sorted so comparisons do not depend on directory order.
    std::sort(names.begin(), names.end());
    return names;
}

// A folder on another file system than the temporary folders, when the machine has one.
class OtherFileSystemDir {
public:
    OtherFileSystemDir() {
        char shm[] = "/dev/shm/tessel-move-XXXXXX";
        // mkdtemp fills in the XXXXXX in place. If /dev/shm is missing or mkdtemp fails, path_
        // stays empty and the tests that need it skip.
        if (fs::is_directory("/dev/shm") && ::mkdtemp(shm) != nullptr) path_ = shm;
    }
    ~OtherFileSystemDir() {
        std::error_code ec;
        // The error_code overload keeps cleanup from throwing inside the destructor.
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

TEST(ProcessedFileMover, DestinationNames) {
    struct Case {
        const char* path;
        const char* folder;
        const char* destination;
    };
    const Case cases[] = {
        {"/in/a.dat", "/done", "/done/a.dat"},       {"/in/a.dat", "/done/", "/done/a.dat"},
        {"/in/noext", "/done", "/done/noext"},       {"/in/x.tar.gz", "/done", "/done/x.tar.gz"},
        {"relative.ds", "done", "done/relative.ds"},
    };
    // The destination is the folder joined with the file name alone. A trailing slash changes
    // nothing, and every extension is kept.
    for (const auto& c : cases) EXPECT_EQ(ProcessedPath(c.path, c.folder), c.destination) << c.path;
}

TEST(ProcessedFileMover, MovesWithinAndAcrossFileSystemsReplacingTheOldFile) {
    TempDir dir;
    fs::create_directories(dir / "done");
    WriteFile(dir / "a.ds", "new");
    WriteFile(dir / "done" / "a.ds", "old");
    // Within one file system the older done/a.ds is replaced.
    EXPECT_TRUE(MoveFileInto((dir / "a.ds").string(), (dir / "done").string()).moved);
    EXPECT_EQ(ReadFile(dir / "done" / "a.ds"), "new");
    EXPECT_FALSE(fs::exists(dir / "a.ds"));

    OtherFileSystemDir other;
    if (other.Path().empty()) GTEST_SKIP() << "no /dev/shm here";
    WriteFile(dir / "b.ds", "across");
    WriteFile(other.Path() / "b.ds", "older");
    ::chmod((dir / "b.ds").c_str(), 0640);
    // The 0640 mode set just before must survive the copy, showing that permissions are carried
    // across.
    const MoveResult across = MoveFileInto((dir / "b.ds").string(), other.Path().string());
    EXPECT_TRUE(across.moved) << across.reason;
    EXPECT_EQ(ReadFile(other.Path() / "b.ds"), "across");
    EXPECT_EQ(fs::status(other.Path() / "b.ds").permissions(), fs::perms(0640));
    EXPECT_EQ(Names(other.Path()), std::vector<std::string>{"b.ds"});  // no temporary copy left
    EXPECT_FALSE(fs::exists(dir / "b.ds"));
}

// A move that cannot be made leaves the file whole where it was, and the folder as it was.
TEST(ProcessedFileMover, AFileThatCannotBeMovedStaysWhole) {
    TempDir dir;
    fs::create_directories(dir / "in");
    fs::create_directories(dir / "done" / "d.ds");
    WriteFile(dir / "in" / "a.ds", "input a");
    WriteFile(dir / "in" / "d.ds", "input d");
    WriteFile(dir / "done" / "b.ds", "moved by this run");
    fs::create_directories(dir / "in" / "folder.ds");
    fs::create_symlink("loop.ds", dir / "in" / "loop.ds");
    struct stat moved {};
    ASSERT_EQ(::stat((dir / "done" / "b.ds").c_str(), &moved), 0);
    WriteFile(dir / "in" / "b.ds", "input b");
    // keep names done/b.ds by device and inode as a file this run moved. The input b.ds shares its
    // name but must not replace it.
    const std::set<FileIdentity> keep{{moved.st_dev, moved.st_ino}};

    struct Case {
        const char* legend;
        fs::path path;
        fs::path folder;
        std::string reason;
    };
    // Each reason only has to contain the given text. The second case spells the folder with a dot
    // and a trailing slash, so the folder must be recognised as the same one by what it is, not by
    // how its path is written.
    const Case cases[] = {
        {"the processed folder is the input folder", dir / "in" / "a.ds", dir / "in", "is this same file"},
        {"the same folder by another path", dir / "in" / "a.ds", dir / "in" / "." / "", "is this same file"},
        {"a file this run moved has the name", dir / "in" / "b.ds", dir / "done", "was moved there by this run"},
        {"a folder has the name", dir / "in" / "d.ds", dir / "done", "Is a directory"},
        {"a missing processed folder", dir / "in" / "a.ds", dir / "missing", "No such file or directory"},
        {"a folder given as input", dir / "in" / "folder.ds", dir / "done", "not a regular file"},
        {"a link loop given as input", dir / "in" / "loop.ds", dir / "done", "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        const MoveResult result = MoveFileInto(c.path.string(), c.folder.string(), keep);
        EXPECT_FALSE(result.moved);
        EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
    }
    EXPECT_EQ(ReadFile(dir / "in" / "a.ds"), "input a");
    EXPECT_EQ(ReadFile(dir / "in" / "b.ds"), "input b");
    EXPECT_EQ(ReadFile(dir / "in" / "d.ds"), "input d");
    EXPECT_EQ(ReadFile(dir / "done" / "b.ds"), "moved by this run");
    EXPECT_TRUE(fs::is_directory(dir / "in" / "folder.ds"));
    // None of the refusals left a temporary copy in done.
    EXPECT_EQ(Names(dir / "done"), (std::vector<std::string>{"b.ds", "d.ds"}));
}

// The processed folder mounted onto the input folder: a rename fails across the mounts, and a
// copy onto the very same file would empty it.
TEST(ProcessedFileMover, ABindMountOfTheInputFolderDestroysNothing) {
    TempDir dir;
    fs::create_directories(dir / "in");
    fs::create_directories(dir / "done");
    WriteFile(dir / "in" / "a.ds", "input a");
    const ChildResult child = RunInChild([&]() -> std::string {
        // The child takes a mount namespace of its own and makes mounts private so the bind stays
        // inside it, then mounts in onto done. If any step fails, the child exits with kChildSkip.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount((dir / "in").c_str(), (dir / "done").c_str(), nullptr, MS_BIND, nullptr) != 0) {
            ::_exit(kChildSkip);
        }
        const MoveResult result = MoveFileInto((dir / "in" / "a.ds").string(), (dir / "done").string());
        // The returned text holds whether the file moved, the reason, and what done/a.ds holds
        // now, which through the mount is the input itself.
        return (result.moved ? "moved: " : "stayed: ") + result.reason + "|" + ReadFile(dir / "done" / "a.ds");
    });
    if (child.exitStatus == kChildSkip) GTEST_SKIP() << "no bind mount here (needs CAP_SYS_ADMIN)";
    ASSERT_EQ(child.exitStatus, 0);
    EXPECT_NE(child.text.find("stayed: "), std::string::npos) << child.text;
    EXPECT_NE(child.text.find("|input a"), std::string::npos) << child.text;
    EXPECT_EQ(ReadFile(dir / "in" / "a.ds"), "input a");
}

// A copy across file systems that breaks off, or whose original cannot be deleted: the file is
// in one place only, whole, and no partial copy is left.
TEST(ProcessedFileMover, AFailedCopyLeavesTheFileInOnePlace) {
    OtherFileSystemDir other;
    if (other.Path().empty()) GTEST_SKIP() << "no /dev/shm here";
    TempDir dir;
    // 256 KiB against the 64 KiB limit set in the child, so the copy stops a quarter of the way
    // through.
    const std::string big(256 * 1024, 'x');
    WriteFile(dir / "big.ds", big);
    WriteFile(other.Path() / "big.ds", "older");

    const ChildResult tooBig = RunInChild([&]() -> std::string {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return MoveFileInto((dir / "big.ds").string(), other.Path().string()).reason;
    });
    ASSERT_EQ(tooBig.exitStatus, 0);
    EXPECT_EQ(tooBig.text, "File too large");
    EXPECT_EQ(ReadFile(dir / "big.ds"), big);
    EXPECT_EQ(ReadFile(other.Path() / "big.ds"), "older");
    // The older destination survives and no partial copy is left beside it.
    EXPECT_EQ(Names(other.Path()), std::vector<std::string>{"big.ds"});

    // The input folder is not the user's to change: the copy is taken back.
    fs::create_directories(dir / "locked");
    WriteFile(dir / "locked" / "c.ds", "input c");
    ::chmod((dir / "locked" / "c.ds").c_str(), 0644);
    ::chmod((dir / "locked").c_str(), 0755);
    ::chmod(dir.Path().c_str(), 0755);
    ::chmod(other.Path().c_str(), 0777);
    // The child drops its privileges. If it can still write to locked, this case cannot be set up
    // and is skipped.
    const ChildResult undeletable = RunInChild([&]() -> std::string {
        if (!BecomeUnprivileged()) ::_exit(kChildSkip);
        if (::access((dir / "locked").c_str(), W_OK) == 0) ::_exit(kChildSkip);
        return MoveFileInto((dir / "locked" / "c.ds").string(), other.Path().string()).reason;
    });
    if (undeletable.exitStatus == kChildSkip) GTEST_SKIP() << "the tests' user may change every folder";
    ASSERT_EQ(undeletable.exitStatus, 0);
    // The copy itself succeeded, but removing the original failed, so the copy is taken back and
    // the original stays where it was.
    EXPECT_EQ(undeletable.text, "the original cannot be deleted: Permission denied");
    EXPECT_EQ(ReadFile(dir / "locked" / "c.ds"), "input c");
    EXPECT_EQ(Names(other.Path()), std::vector<std::string>{"big.ds"});
}

}  // namespace
}  // namespace tessel::test
