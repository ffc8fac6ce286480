// `tessel convert` with moves of processed files, as users meet it: inputs in use, missing, given
// twice by name, folders in a list, report folders that are input folders. A file is moved only
// when it was read through and its lines are written; no input and no report line is ever lost;
// the exit status says whether everything went through.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "fault_support.h"
#include "support/tessel_process.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

// Gives the sorted names in a folder. A folder that cannot be listed gives an empty list, because
// the error code stops the iteration instead of throwing.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A settings file with PTT 12345, an input folder, a processed folder and a report folder.
class CliFolders {
public:
    // Each instance has its own temporary root holding the folders in, in2, done and reports, and
    // a settings file that knows only PTT 12345.
    CliFolders() {
        for (const char* name : {"in", "in2", "done", "reports"}) fs::create_directories(dir_ / name);
        WriteFile(Settings(), kPtt12345);
    }
    fs::path Root() const { return dir_.Path(); }
    fs::path Settings() const { return dir_ / "Tessel.ini"; }
    fs::path In() const { return dir_ / "in"; }
    fs::path Done() const { return dir_ / "done"; }
    fs::path Reports() const { return dir_ / "reports"; }
    // Each transmission gives four report lines, as the cases' counts show: one transmission gives
    // 4, and one plus two give 12.
    void Input(const fs::path& path, int transmissions) { WriteFile(path, Joined(DsListing(12345, transmissions))); }
    // Puts the case's own arguments after the settings and report-folder options.
    std::vector<std::string> Convert(const std::vector<std::string>& more) const {
        std::vector<std::string> args{"convert", "--settings", Settings().string(), "--report-dir", Reports().string()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    std::size_t ReportLines() const { return WholeReportLinesIn(Reports()); }

private:
    TempDir dir_;
};

TEST(MovesAndExitStatus, OnlyFilesReadThroughAndWrittenAreMoved) {
    struct Case {
        const char* legend;
        std::function<std::vector<std::string>(CliFolders&)> setUp;  // the arguments after the folders
        int status;
        std::string stderrHas;
        std::vector<std::string> leftIn;
        std::vector<std::string> done;
        std::size_t reportLines;
    };
    // Shared by reference with the first case's set-up, which leaves the descriptor open and
    // locked during the run; the loop closes it after each case.
    int holder = -1;
    const Case cases[] = {
        {"a file in use by another program stays",
         [&](CliFolders& f) {
             for (const char* name : {"a.ds", "b.ds", "c.ds"}) f.Input(f.In() / name, 1);
             // An exclusive flock on b.ds keeps the run from reading it. The two other files are
             // converted and moved (8 lines), and b.ds stays behind with exit status 1.
             holder = ::open((f.In() / "b.ds").c_str(), O_RDONLY);
             ::flock(holder, LOCK_EX);
             return std::vector<std::string>{"--move-to", f.Done().string(), f.In().string()};
         },
         1,
         "b.ds: The process cannot access the file",
         {"b.ds"},
         {"a.ds", "c.ds"},
         8},
        {"a missing input of a list",
         [](CliFolders& f) {
             f.Input(f.In() / "a.ds", 1);
             // The missing path fails the run, but a.ds before it is still converted and moved.
             return std::vector<std::string>{"--move-to", f.Done().string(), (f.In() / "a.ds").string(),
                                             (f.In() / "missing.ds").string()};
         },
         1,
         "missing.ds: No such file or directory",
         {},
         {"a.ds"},
         4},
        {"a folder in a list is never moved",
         [](CliFolders& f) {
             f.Input(f.In() / "a.ds", 1);
             // A folder whose name looks like a listing is reported on stderr and left where it
             // is.
             fs::create_directories(f.In() / "sub.ds");
             return std::vector<std::string>{"--move-to", f.Done().string(), (f.In() / "sub.ds").string(),
                                             (f.In() / "a.ds").string()};
         },
         1,
         "sub.ds: Is a directory",
         {"sub.ds"},
         {"a.ds"},
         4},
        {"two inputs of one name: the second does not replace the first",
         [](CliFolders& f) {
             f.Input(f.In() / "x.ds", 1);
             f.Input(f.Root() / "in2" / "x.ds", 2);
             // Both files are converted (4 + 8 = 12 lines), but only the first reaches done; the
             // second is not moved over it.
             return std::vector<std::string>{"--move-to", f.Done().string(), (f.In() / "x.ds").string(),
                                             (f.Root() / "in2" / "x.ds").string()};
         },
         1,
         "x.ds was moved there by this run",
         {},
         {"x.ds"},
         12},
        {"the processed folder is the input folder",
         [](CliFolders& f) {
             f.Input(f.In() / "a.ds", 1);
             // "in/." names the input folder by another spelling and must still be seen as the
             // same place, so nothing is moved.
             return std::vector<std::string>{"--move-to", (f.In() / ".").string(), f.In().string()};
         },
         1,
         "is this same file",
         {"a.ds"},
         {},
         4},
        {"lines that could not be written",
         [](CliFolders& f) {
             f.Input(f.In() / "a.ds", 1);
             // With the report folder gone, no line can be written, so a.ds must not be moved.
             fs::remove(f.Reports());
             return std::vector<std::string>{"--move-to", f.Done().string(), f.In().string()};
         },
         1,
         "",
         {"a.ds"},
         {},
         0},
        {"everything goes through",
         [](CliFolders& f) {
             f.Input(f.In() / "a.ds", 1);
             f.Input(f.In() / "b.ds", 2);
             return std::vector<std::string>{"--move-to", f.Done().string(), f.In().string()};
         },
         0,
         "",
         {},
         {"a.ds", "b.ds"},
         12},
    };
    // Every case starts from fresh folders. An empty stderrHas matches any stderr, since find("")
    // gives 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        CliFolders f;
        const auto args = c.setUp(f);
        TesselProcess tessel(f.Convert(args));
        EXPECT_EQ(tessel.Wait(), c.status) << tessel.Out() << tessel.Err();
        EXPECT_NE(tessel.Err().find(c.stderrHas), std::string::npos) << tessel.Err();
        EXPECT_EQ(Names(f.In()), c.leftIn);
        EXPECT_EQ(Names(f.Done()), c.done);
        EXPECT_EQ(f.ReportLines(), c.reportLines);
        // Releases the lock taken in the first case, and resets the descriptor so that later cases
        // do not close it again.
        if (holder >= 0) ::close(holder);
        holder = -1;
    }
}

// The report folder is the input folder and files are moved: the reports are no input and stay.
TEST(MovesAndExitStatus, ARunNeverReadsOrMovesItsOwnReports) {
    CliFolders f;
    // A report already holding one line sits in the input folder, which is also the report folder.
    WriteFile(f.In() / "12345.csv", "2009.07.06,06:00:00,12345,1,Good,2009.07.06,05:40,1.0E,1.0N\r\n");
    for (int run = 0; run < 3; ++run) {
        // The listing is written again before each run, because the previous run moved it to done.
        f.Input(f.In() / "a.ds", 1);
        TesselProcess tessel({"convert", "--settings", f.Settings().string(), "--report-dir", f.In().string(),
                              "--move-to", f.Done().string(), f.In().string()});
        EXPECT_EQ(tessel.Wait(), 0) << tessel.Out() << tessel.Err();
        EXPECT_EQ(tessel.Out().find("Processing  " + (f.In() / "12345.csv").string()), std::string::npos);
    }
    // One existing line, plus four lines from each of three runs, gives 1 + 3 × 4 = 13.
    EXPECT_EQ(WholeReportLines(f.In() / "12345.csv").size(), 13u);
    EXPECT_EQ(Names(f.In()), std::vector<std::string>{"12345.csv"});
    EXPECT_EQ(Names(f.Done()), std::vector<std::string>{"a.ds"});
}

// In each case the run ends with exit status 1, and the case checks what is printed on stdout and
// on stderr.
TEST(MovesAndExitStatus, InputsThatCannotBeReadFailTheRun) {
    struct Case {
        const char* legend;
        std::function<std::vector<std::string>(CliFolders&)> setUp;
        std::string stdoutHas;
        std::string stderrHas;
    };
    const Case cases[] = {
        {"a data-source folder that does not exist",
         [](CliFolders& f) {
             // The settings alone name a data-source folder that does not exist. The run still
             // prints "Conversion complete." but must exit with 1.
             WriteFile(f.Settings(),
                       "[DataSource]\nDevice=FOLDER\nFolder=" + (f.Root() / "gone").string() + "\n" + kPtt12345);
             return std::vector<std::string>{};
         },
         "Conversion complete.", "gone cannot be read: No such file or directory"},
        {"a single missing path", [](CliFolders& f) { return std::vector<std::string>{(f.In() / "x.ds").string()}; },
         "Error: Input File not found.", "x.ds: No such file or directory"},
        {"a path below a file",
         [](CliFolders& f) {
             f.Input(f.In() / "a.ds", 1);
             // The path goes through a regular file, so the lookup fails with "Not a directory"
             // instead of "No such file or directory".
             return std::vector<std::string>{(f.In() / "a.ds" / "x.ds").string()};
         },
         "Error: Input File not found.", "x.ds: Not a directory"},
        {"a device", [](CliFolders&) { return std::vector<std::string>{"/dev/zero"}; },
         "Error: Unknown Input File status.", "/dev/zero: Not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        CliFolders f;
        // The case's set-up writes its files before the arguments are built and the process is
        // started.
        TesselProcess tessel(f.Convert(c.setUp(f)));
        EXPECT_EQ(tessel.Wait(), 1) << tessel.Out() << tessel.Err();
        EXPECT_NE(tessel.Out().find(c.stdoutHas), std::string::npos) << tessel.Out();
        EXPECT_NE(tessel.Err().find(c.stderrHas), std::string::npos) << tessel.Err();
    }
}

}  // namespace
}  // namespace tessel::test
