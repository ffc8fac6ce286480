// The command line and its settings file: one that cannot be read ends the run before it starts
// with the path and the reason (exit status 2), never hangs, and is left as it was; without
// --settings a missing default file is named and the command line's options carry the run.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "faults/fault_support.h"
#include "support/file_snapshot.h"
#include "support/temp_dir.h"
#include "support/tessel_process.h"
#include "support/unprivileged.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

// Folds a CliRun into one string so a whole result compares in one EXPECT_EQ. Exit 2 with empty
// stdout and err "x\n" gives "status 2\nout: \nerr: x\n", and a killed child gives "hung" instead
// of a status.
std::string Described(const CliRun& r) {
    return (r.timedOut ? "hung" : "status " + std::to_string(r.status)) + "\nout: " + r.out + "\nerr: " + r.err;
}

// A folder the unprivileged user may work in: an input file and an empty report folder.
struct Workspace {
    // Mode 0777 on the folder and on reports lets the user RunUnprivileged switches to create and
    // read files in them.
    Workspace() {
        ::chmod(dir.Path().c_str(), 0777);
        fs::create_directory(dir / "reports");
        ::chmod((dir / "reports").c_str(), 0777);
        WriteFile(dir / "a.ds", Joined(DsListing(12345, 2)));
    }
    TempDir dir;
};

// Each case runs as the unprivileged user, so the 0200 file is unreadable even when the tests run
// as root. A hang shows up as "hung" in the compared string rather than stalling the suite.
TEST(CliSettings, ASettingsFileThatCannotBeReadEndsTheRunWithItsReason) {
    struct Case {
        const char* legend;
        std::function<fs::path(const fs::path& dir)> make;  // the settings path
        std::string reason;
    };
    const Case cases[] = {
        {"missing", [](const fs::path& d) { return d / "none.ini"; }, "No such file or directory"},
        {"a folder",
         [](const fs::path& d) {
             fs::create_directory(d / "Tessel.ini");
             return d / "Tessel.ini";
         },
         "Is a directory"},
        {"a FIFO",
         [](const fs::path& d) {
             ::mkfifo((d / "Tessel.ini").c_str(), 0666);
             return d / "Tessel.ini";
         },
         "not a regular file (a FIFO)"},
        {"/dev/zero", [](const fs::path&) { return fs::path("/dev/zero"); }, "not a regular file (a character device)"},
        {"over 64 MiB",
         [](const fs::path& d) {
             // 65 << 20 is 68157440 bytes, which is 65 MiB of ';' after kPtt12345, so the file
             // exceeds the 64 MiB bound by more than 1 MiB.
             WriteFile(d / "Tessel.ini", kPtt12345 + std::string(65 << 20, ';'));
             return d / "Tessel.ini";
         },
         "larger than 64 MiB"},
        {"without read permission",
         [](const fs::path& d) {
             WriteFile(d / "Tessel.ini", kPtt12345);
             ::chmod((d / "Tessel.ini").c_str(), 0200);
             return d / "Tessel.ini";
         },
         "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        Workspace w;
        // The path is made before the snapshot, so the snapshot includes whatever the case put
        // there.
        const fs::path settings = c.make(w.dir.Path());
        const std::string before = Snapshot(w.dir.Path());
        const auto result = RunUnprivileged([&] {
            return Described(RunTessel({"convert", "--settings", settings.string(), "--report-dir",
                                        (w.dir / "reports").string(), (w.dir / "a.ds").string()},
                                       {}, std::chrono::seconds(20)));
        });
        ASSERT_TRUE(result.has_value());
        // The whole expected output: exit 2, nothing on stdout, and one line on stderr naming the
        // path as given and the system's reason.
        EXPECT_EQ(*result, "status 2\nout: \nerr: tessel: cannot read settings file " + settings.string() + ": " +
                               c.reason + "\n");
        EXPECT_EQ(Snapshot(w.dir.Path()), before);  // no report, and the settings untouched
    }
}

// XDG_CONFIG_HOME and HOME both point into the workspace, so the default settings path the command
// line derives lies inside the temporary folder.
TEST(CliSettings, WithoutSettingsOptionTheDefaultFileIsNamed) {
    Workspace w;
    const fs::path config = w.dir / "config";
    const fs::path file = config / "Kelvane" / "Tessel" / "Tessel.ini";
    const std::vector<std::string> env{"XDG_CONFIG_HOME=" + config.string(), "HOME=" + w.dir.Path().string()};
    const std::vector<std::string> args{"convert", "--report-dir", (w.dir / "reports").string(),
                                        (w.dir / "a.ds").string()};

    // Missing: the run goes on with the command line's options, and says which file it looked for.
    CliRun r = RunTessel(args, env);
    EXPECT_EQ(r.status, 0) << Described(r);
    EXPECT_EQ(r.err, "tessel: no settings file at " + file.string() + "; using the command line's options\n");
    EXPECT_NE(r.out.find("Conversion complete."), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(file));  // a run writes no settings

    // There but not readable: refused like a given one.
    fs::create_directory(file);
    WriteFile(file / "kept", "x");
    r = RunTessel(args, env);
    EXPECT_EQ(r.status, 2) << Described(r);
    EXPECT_EQ(r.err, "tessel: cannot read settings file " + file.string() + ": Is a directory\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadFile(file / "kept"), "x");
}

TEST(CliSettings, RegistryWarningsNameTheirKeyAndComeOnce) {
    Workspace w;
    const fs::path settings = w.dir / "Tessel.ini";
    // Mode 0 on locked.ppf denies reading to any user but root, which is why the run goes through
    // RunUnprivileged.
    WriteFile(w.dir / "locked.ppf", "");
    ::chmod((w.dir / "locked.ppf").c_str(), 0);
    // PTT5 names a file never created and PTT7 names the workspace folder itself, so PTT5, PTT6
    // and PTT7 each fail to load their parameter file in a different way.
    WriteFile(settings, std::string(kPtt12345) + "PTT4=USER,Yes\n" + "PTT5=" + (w.dir / "gone.ppf").string() +
                            ",Yes\n" + "PTT6=" + (w.dir / "locked.ppf").string() + ",Yes\n" +
                            "PTT7=" + w.dir.Path().string() + ",Yes\n");
    const std::string before = ReadFile(settings);
    const auto result = RunUnprivileged([&] {
        const CliRun r = RunTessel({"convert", "--settings", settings.string(), "--report-dir",
                                    (w.dir / "reports").string(), (w.dir / "a.ds").string()});
        return r.err;
    });
    ASSERT_TRUE(result.has_value());
    // One line per bad key, in key order, each exactly once, and nothing else on stderr.
    EXPECT_EQ(*result,
              "tessel: PTT4 (PTTProperties): Sheduler Initialization time error.\n"
              "tessel: PTT5 (PTTProperties): cannot read parameter file " +
                  (w.dir / "gone.ppf").string() +
                  ": No such file or directory; the PTT is left out.\n"
                  "tessel: PTT6 (PTTProperties): cannot read parameter file " +
                  (w.dir / "locked.ppf").string() +
                  ": Permission denied; the PTT is left out.\n"
                  "tessel: PTT7 (PTTProperties): cannot read parameter file " +
                  w.dir.Path().string() + ": Is a directory; the PTT is left out.\n");
    // The warnings must not lead the run to rewrite the settings file.
    EXPECT_EQ(ReadFile(settings), before);
    EXPECT_EQ(WholeReportLines(w.dir / "reports" / "12345.csv").size(), 8u);  // the sound PTT is converted
}

// The settings choose no serial port, so listen stops with status 2 and the one-line hint, leaving
// the file as it was.
TEST(CliSettings, ListenWithoutAPortIsAUsageError) {
    TempDir dir;
    WriteFile(dir / "Tessel.ini", "[DataSource]\nDevice=KORUB\n");
    const std::string before = ReadFile(dir / "Tessel.ini");
    const CliRun r = RunTessel({"listen", "--settings", (dir / "Tessel.ini").string()});
    EXPECT_EQ(r.status, 2) << Described(r);
    EXPECT_EQ(r.err, "tessel: no serial port chosen; give --port DEVICE (`tessel ports` lists them)\n");
    EXPECT_EQ(ReadFile(dir / "Tessel.ini"), before);
}

}  // namespace
}  // namespace tessel::test
