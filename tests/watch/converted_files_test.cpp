// The engine says which input files it converted whole, at the moment their report lines are all
// in their files and before the next file's lines are read: `tessel watch` records them then.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/run_fixture.h"
#include "support/sample_messages.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

const char* const kPtt = "[PTTProperties]\nPTT12345=USER,Yes,12345,0000000,30,minutes,0,0\n";

// Counts newline characters, so a last line without a trailing newline is not counted; a missing
// file gives 0 rather than throwing, because exists is called with an error_code.
std::size_t LinesOf(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return 0;
    const std::string text = ReadFile(file);
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Runs once leaving inputs in place and once with MoveProcFiles on, so that the notice's timing is
// checked against the move.
TEST(ConvertedFiles, EachFileIsSaidOnceItsLinesAreWrittenAndBeforeItIsMoved) {
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "moved after processing" : "left in place");
        RunFixture run;
        const fs::path processed = run.Root() / "done";
        fs::create_directories(processed);
        run.WriteSettings(std::string(kPtt) +
                          (move ? "[Options]\nMoveProcFiles=Yes\nProcFileFolder=" + processed.string() + "\n" : ""));
        run.WriteInput("a.ds", DsListing(12345, 3));
        run.WriteInput("b.ds", {"no listing here"});
        run.WriteInput("c.ds", DsListing(12345, 2, kSampleTx + 3600));
        std::vector<std::size_t> linesWhenSaid;
        std::vector<bool> stillThere;
        // Called at the moment the engine says a file is converted: it snapshots the report's line
        // count and whether the input still exists right then.
        run.view.onConverted = [&](std::string_view path) {
            linesWhenSaid.push_back(LinesOf(run.ReportDir() / "12345.csv"));
            stillThere.push_back(fs::exists(fs::path(path)));
        };
        run.Run();
        const std::string in = run.InputDir().string();
        EXPECT_EQ(run.view.converted, (std::vector<std::string>{in + "/a.ds", in + "/b.ds", in + "/c.ds"}));
        // b.ds holds no listing, so its count equals a.ds's 12; c.ds's lines then bring the report
        // to 20.
        EXPECT_EQ(linesWhenSaid, (std::vector<std::size_t>{12, 12, 20}));
        // Every file still exists when it is said, even in the move run, so the notice comes
        // before any move.
        EXPECT_EQ(stillThere, (std::vector<bool>{true, true, true}));
        // Only the move run leaves c.ds in the processed folder.
        EXPECT_EQ(fs::exists(processed / "c.ds"), move);
    }
}

TEST(ConvertedFiles, AFileNotReadThroughOrWhoseLinesWereNotWrittenIsNotSaid) {
    RunFixture run;
    const std::string in = run.InputDir().string();
    run.WriteInput("a.ds", DsListing(12345, 1));
    struct Case {
        const char* legend;
        std::string reportFolder;
        std::vector<std::string> files;
        std::vector<std::string> converted;
    };
    // The first case expects the missing input to go unsaid while a.ds still is; the second
    // expects nothing when the report folder does not exist.
    const Case cases[] = {
        {"a missing input", run.ReportDir().string(), {in + "/none.ds", in + "/a.ds"}, {in + "/a.ds"}},
        {"the report cannot be written", (run.Root() / "no-such-folder").string(), {in + "/a.ds"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        // Settings are rewritten per case with the case's report folder; the case's inputs are
        // handed in through run.view.files below.
        WriteFile(run.SettingsPath(),
                  "[DataSource]\nDevice=FILELIST\n[ReportProperties]\nFolder=" + c.reportFolder + "\n" + kPtt);
        // The fixture is reused across cases, so without clearing, the first case's a.ds would
        // still be listed in the second.
        run.view.converted.clear();
        run.view.files = c.files;
        run.Run();
        EXPECT_EQ(run.view.converted, c.converted);
    }
}

}  // namespace
}  // namespace tessel::test
