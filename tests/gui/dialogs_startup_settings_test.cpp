// tessel-gui on a settings file it cannot read: it does not start on it, says which file and why,
// and leaves the file as it was; it never hangs on a FIFO. Unattended (a picture of a run), a
// message box goes to stderr instead of waiting for somebody to press OK.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/file_snapshot.h"
#include "support/temp_dir.h"
#include "support/tessel_process.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

// The desktop program is built beside this test program.
fs::path DesktopProgram() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "tessel-gui";
}

TEST(StartupSettings, ASettingsFileThatCannotBeReadIsNotStartedOn) {
    ASSERT_TRUE(fs::exists(DesktopProgram())) << DesktopProgram() << " is built with this test";
    struct Case {
        const char* legend;
        std::function<void(const fs::path& file)> make;
        std::string reason;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& f) { ::mkfifo(f.c_str(), 0666); }, "not a regular file (a FIFO)"},
        {"a folder",
         [](const fs::path& f) {
             fs::create_directory(f);
             WriteFile(f / "kept", "x");
         },
         "Is a directory"},
        {"over 64 MiB", [](const fs::path& f) { WriteFile(f, "[Misc]\nSplash=Off\n" + std::string(65 << 20, ';')); },
         "larger than 64 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        TempDir dir;
        const fs::path file = dir / "Tessel.ini";
        c.make(file);
        const std::string before = Snapshot(dir.Path());
        const CliRun r = RunProgram(
            DesktopProgram().string(), {"--settings", file.string(), "--screenshot", (dir / "window.png").string()},
            {"QT_QPA_PLATFORM=offscreen", "ASAN_OPTIONS=detect_leaks=0"}, std::chrono::seconds(60));
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("tessel-gui: cannot read settings file " + file.string() + ": " + c.reason + "\n"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(Snapshot(dir.Path()), before);  // no picture, the settings untouched
    }
}

TEST(StartupSettings, AnUnattendedRunSaysItsWarningsOnStderrInsteadOfWaiting) {
    TempDir dir;
    const fs::path file = dir / "Tessel.ini";
    fs::create_directory(dir / "reports");
    WriteFile(file, "[Misc]\nSplash=Off\n[ReportProperties]\nFolder=" + (dir / "reports").string() +
                        "\n[PTTProperties]\nPTT4=USER,Yes\n");
    const CliRun r = RunProgram(DesktopProgram().string(),
                                {"--settings", file.string(), "--screenshot", (dir / "window.png").string()},
                                {"QT_QPA_PLATFORM=offscreen", "ASAN_OPTIONS=detect_leaks=0"}, std::chrono::seconds(60));
    ASSERT_FALSE(r.timedOut) << "a message box waited for somebody to press OK";
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("tessel-gui: PTT4 (PTTProperties): Sheduler Initialization time error.\n"), std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(dir / "window.png"));
}

}  // namespace
}  // namespace tessel::test
