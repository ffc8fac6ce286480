// `tessel watch` end to end: the real program as a child process, real inotify, real files. Each
// delivery is converted once it is whole, once only, across restarts, into the report lines
// `tessel convert` gives; a stop finishes the file in hand and leaves a journal that names exactly
// the files whose lines were written.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "faults/fault_support.h"
#include "support/sample_messages.h"
#include "watch_process.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

// Matches may overlap, because each search resumes one character after the previous match's start.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A DS listing of `count` transmissions of the PTT, starting `hours` after the sample's.
std::string Listing(std::uint32_t ptt, int count, int hours = 0) {
    // The hours offset shifts every transmission, so a later listing of the same PTT adds new
    // fixes instead of repeating old ones.
    return Joined(DsListing(ptt, count, kSampleTx + static_cast<std::uint32_t>(hours) * 3600));
}

// The reports `tessel convert` writes of these files (copied, in this order) into a folder of its own.
std::map<std::string, std::string> ConvertedByConvert(const WatchFolders& f, const std::vector<fs::path>& files) {
    // The files are copied so convert reads its own inputs, and its reports go to a separate
    // folder. The map, keyed by file name, can then be compared with ReportsOf.
    const fs::path in = f.Root() / "convert-in";
    const fs::path reports = f.Root() / "convert-reports";
    fs::create_directories(in);
    fs::create_directories(reports);
    std::vector<std::string> args{"convert", "--settings", f.Settings().string(), "--report-dir", reports.string()};
    for (const auto& file : files) {
        fs::copy_file(file, in / file.filename());
        args.push_back((in / file.filename()).string());
    }
    const auto run = RunTessel(args);
    EXPECT_EQ(run.status, 0) << run.err;
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(reports)) out[entry.path().filename()] = ReadFile(entry.path());
    return out;
}

std::map<std::string, std::string> ReportsOf(const WatchFolders& f) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(f.Reports())) {
        // The watch's journal is left out because convert writes none, so the two maps can be
        // compared directly.
        if (entry.path().filename() != watch::ConversionJournal::kFileName) {
            out[entry.path().filename()] = ReadFile(entry.path());
        }
    }
    return out;
}

TEST(CliWatch, TheReportLinesAreThoseOfConvertOnTheSameFiles) {
    WatchFolders f;
    auto watch = f.Start();
    f.Deliver("a.ds", Listing(12345, 5));
    f.Deliver("b.ds", Listing(23456, 3));
    ASSERT_TRUE(f.WaitForConversion("a.ds")) << watch->Err();
    ASSERT_TRUE(f.WaitForConversion("b.ds")) << watch->Err();
    f.Deliver("c.ds", Listing(12345, 4, 2));
    ASSERT_TRUE(f.WaitForConversion("c.ds")) << watch->Err();
    watch->Signal(SIGTERM);
    EXPECT_EQ(watch->Wait(), 0);
    EXPECT_EQ(ReportsOf(f), ConvertedByConvert(f, {f.In() / "a.ds", f.In() / "b.ds", f.In() / "c.ds"}));
    // The counts in these tests work out to four report lines per transmission: 5 + 4
    // transmissions of 12345 give 36 lines.
    EXPECT_EQ(WholeReportLines(f.Reports() / "12345.csv").size(), 36u);
    // The run's summary lines, one each, with no progress decoration.
    const std::string err = watch->Err();
    // Summary lines go to stderr, and a name's "Processing" line carries two spaces. Nothing is
    // printed to stdout, and no carriage return means no progress line is redrawn.
    EXPECT_NE(err.find("Processing  " + (f.In() / "c.ds").string() + "\n"), std::string::npos) << err;
    EXPECT_NE(err.find("16 Fixes written to 12345.csv\n"), std::string::npos) << err;
    EXPECT_EQ(err.find('\r'), std::string::npos);
    EXPECT_EQ(watch->Out(), "");
    EXPECT_NE(err.find("tessel: stopped\n"), std::string::npos);
}

TEST(CliWatch, AFileWrittenInTwoPartsIsNotConvertedBeforeItIsClosed) {
    WatchFolders f;
    auto watch = f.Start();
    const std::string listing = Listing(12345, 6);
    std::ofstream writer(f.In() / "a.ds", std::ios::binary);
    // Half the listing is flushed to disk while the file stays open, so the watch sees data in a
    // file that is not yet closed.
    writer << listing.substr(0, listing.size() / 2) << std::flush;
    // A delivery closed after the first part was written: by its conversion, the watch has seen both.
    f.Deliver("marker.ds", Listing(23456, 1));
    ASSERT_TRUE(f.WaitForConversion("marker.ds")) << watch->Err();
    // The half-written file is neither in the journal nor reported.
    EXPECT_FALSE(f.JournalNames("a.ds"));
    EXPECT_EQ(f.Report("12345.csv"), "<missing>");
    writer << listing.substr(listing.size() / 2);
    // Closing the writer completes the delivery, and only now may a.ds be converted.
    writer.close();
    ASSERT_TRUE(f.WaitForConversion("a.ds")) << watch->Err();
    EXPECT_EQ(f.Report("12345.csv"), ConvertedByConvert(f, {f.In() / "a.ds"})["12345.csv"]);
}

TEST(CliWatch, AFileRenamedInIsConvertedOnceAndATemporaryNameOnlyAfterItsRename) {
    WatchFolders f;
    // Only *.lock is ignored by option. The dot-prefixed temporary name and the .part file are not
    // converted either, as the missing report shows.
    auto watch = f.Start(f.Args({"--ignore", "*.lock"}));
    WriteFile(f.In() / ".a.ds.Xa3k9Q", Listing(12345, 2));  // rsync at work
    WriteFile(f.In() / "b.ds.part", Listing(12345, 2));
    WriteFile(f.In() / "c.ds.lock", Listing(12345, 2));
    f.Deliver("marker.ds", Listing(23456, 1));
    ASSERT_TRUE(f.WaitForConversion("marker.ds")) << watch->Err();
    EXPECT_EQ(f.Report("12345.csv"), "<missing>");
    fs::rename(f.In() / ".a.ds.Xa3k9Q", f.In() / "a.ds");
    ASSERT_TRUE(f.WaitForConversion("a.ds")) << watch->Err();
    // The second marker makes sure the watch has handled all events after the rename, so a second
    // conversion of a.ds would have shown up in the count.
    f.Deliver("marker2.ds", Listing(23456, 1, 1));
    ASSERT_TRUE(f.WaitForConversion("marker2.ds")) << watch->Err();
    // 8 lines are the 2 transmissions of a.ds alone, so neither b.ds.part nor c.ds.lock was
    // converted.
    EXPECT_EQ(WholeReportLines(f.Reports() / "12345.csv").size(), 8u);
    EXPECT_EQ(Count(watch->Err(), "Processing  " + (f.In() / "a.ds").string() + "\n"), 1u);
    // The journal names converted files in the order they were converted.
    EXPECT_EQ(f.Converted(), (std::vector<std::string>{(f.In() / "marker.ds").string(), (f.In() / "a.ds").string(),
                                                       (f.In() / "marker2.ds").string()}));
}

TEST(CliWatch, ARestartConvertsWhatCameMeanwhileAndNotTheOldFilesAgain) {
    WatchFolders f;
    {
        auto watch = f.Start();
        f.Deliver("a.ds", Listing(12345, 2));
        ASSERT_TRUE(f.WaitForConversion("a.ds")) << watch->Err();
        // SIGINT stops the watch with status 0, as SIGTERM does.
        watch->Signal(SIGINT);
        ASSERT_EQ(watch->Wait(), 0);
    }
    f.Deliver("b.ds", Listing(12345, 3, 1));
    std::ofstream(f.In() / "a.ds", std::ios::app) << "\r\n";  // grown after its conversion
    // The restart must convert b.ds, which arrived while no watch ran. It must leave a.ds, already
    // in the journal, unconverted despite its growth.
    auto watch = f.Start();
    ASSERT_TRUE(f.WaitForConversion("b.ds")) << watch->Err();
    watch->Signal(SIGTERM);
    EXPECT_EQ(watch->Wait(), 0);
    EXPECT_EQ(Count(watch->Err(), "Processing  "), 1u) << watch->Err();
    EXPECT_NE(
        watch->Err().find("tessel: " + (f.In() / "a.ds").string() + " changed after conversion, not converted again\n"),
        std::string::npos)
        << watch->Err();
    // 20 lines are the 2 + 3 transmissions at four lines each, so a.ds counted only once.
    EXPECT_EQ(WholeReportLines(f.Reports() / "12345.csv").size(), 20u);
}

TEST(CliWatch, WithMoveToNothingStaysBehind) {
    WatchFolders f;
    const fs::path done = f.Root() / "done";
    fs::create_directories(done);
    auto watch = f.Start(f.Args({"--move-to", done.string()}));
    const std::string a = Listing(12345, 2);
    const std::string b = Listing(23456, 2);
    f.Deliver("a.ds", a);
    f.Deliver("b.ds", b);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(done / "a.ds") && fs::exists(done / "b.ds"); })) << watch->Err();
    // The same name again is a new delivery.
    f.Deliver("a.ds", Listing(12345, 1, 5));
    ASSERT_TRUE(WaitUntil([&] { return fs::is_empty(f.In()) && ReadFile(done / "a.ds") != a; })) << watch->Err();
    watch->Signal(SIGTERM);
    EXPECT_EQ(watch->Wait(), 0);
    EXPECT_TRUE(fs::is_empty(f.In()));
    EXPECT_EQ(ReadFile(done / "b.ds"), b);
    EXPECT_EQ(WholeReportLines(f.Reports() / "12345.csv").size(), 12u);
    EXPECT_TRUE(f.Converted().empty());  // what left the folder left the journal
}

TEST(CliWatch, AStopDuringABatchLeavesWholeLinesAndAJournalOfExactlyTheFilesWritten) {
    WatchFolders f;
    constexpr int kFiles = 30;
    // Thirty large files are in place before the start, so they are handled as one batch. Their
    // PTTs alternate and each is shifted by i hours.
    for (int i = 0; i < kFiles; ++i) {
        WriteFile(f.In() / ("f" + std::to_string(100 + i) + ".ds"), Listing(i % 2 ? 12345 : 23456, 1000, i));
    }
    TesselProcess watch(f.Args());
    // The stop comes as soon as the first file is in hand, so the batch is cut short.
    ASSERT_TRUE(watch.WaitForOutput("Processing  ")) << watch.Err();
    watch.Signal(SIGTERM);
    EXPECT_EQ(watch.Wait(), 0) << watch.Err();
    const std::vector<std::string> converted = f.Converted();
    ASSERT_GE(converted.size(), 1u);
    EXPECT_LT(converted.size(), static_cast<std::size_t>(kFiles));
    std::vector<fs::path> files;
    // The names sort as f100 to f129, and the journal must hold exactly the first files in that
    // order.
    for (int i = 0; i < static_cast<int>(converted.size()); ++i) {
        files.push_back(f.In() / ("f" + std::to_string(100 + i) + ".ds"));
        EXPECT_EQ(converted[i], files.back().string());  // the first ones, in order
    }
    const auto reports = ReportsOf(f);
    ASSERT_FALSE(reports.empty());
    // Each report must hold whole lines, so no line was cut by the stop.
    for (const auto& [name, text] : reports) EXPECT_FALSE(WholeReportLines(f.Reports() / name).empty());
    EXPECT_EQ(reports, ConvertedByConvert(f, files));
    // The rest is converted at the next start.
    auto again = f.Start();
    // f129 is the last file of the batch, so waiting for it means the rest were converted.
    ASSERT_TRUE(f.WaitForConversion("f129.ds")) << again->Err();
    EXPECT_EQ(f.Converted().size(), static_cast<std::size_t>(kFiles));
}

TEST(CliWatch, HangUpReloadsTheSettingsBetweenRuns) {
    WatchFolders f;
    const fs::path in2 = f.Root() / "in2";
    const fs::path reports2 = f.Root() / "reports2";
    fs::create_directories(in2);
    fs::create_directories(reports2);
    const auto settings = [&](const fs::path& in, const fs::path& reports) {
        return "[DataSource]\nDevice=FOLDER\nFolder=" + in.string() +
               "\n[ReportProperties]\nFolder=" + reports.string() + "\n" + kWatchPtts;
    };
    WriteFile(f.Settings(), settings(f.In(), f.Reports()));
    // No folder or report folder is given on the command line, so both come from the settings
    // file, which SIGHUP rereads.
    auto watch = f.Start({"watch", "--settings", f.Settings().string()});
    f.Deliver("a.ds", Listing(12345, 1));
    ASSERT_TRUE(f.WaitForConversion("a.ds")) << watch->Err();

    WriteFile(f.Settings(), settings(in2, reports2));
    watch->Signal(SIGHUP);
    ASSERT_TRUE(watch->WaitForOutput("tessel: watching " + in2.string() + "\n")) << watch->Err();
    WriteFile(in2 / "b.ds", Listing(12345, 2));
    // The wait is on the journal in reports2 naming b.ds.
    ASSERT_TRUE(WaitUntil([&] {
        return fs::exists(reports2 / watch::ConversionJournal::kFileName) &&
               ReadFile(reports2 / watch::ConversionJournal::kFileName).find("/b.ds") != std::string::npos;
    })) << watch->Err();
    EXPECT_EQ(WholeReportLines(reports2 / "12345.csv").size(), 8u);
    // The old report folder keeps only a.ds's 4 lines, and b.ds went to reports2.
    EXPECT_EQ(WholeReportLines(f.Reports() / "12345.csv").size(), 4u);

    // Settings that cannot be read leave those in use. (Changed once the run has ended: a run
    // that read them while they were missing would take them for empty.)
    ASSERT_TRUE(watch->WaitForOutput("8 Fixes written to 12345.csv\n")) << watch->Err();
    fs::remove(f.Settings());
    // A folder in place of the settings file makes them unreadable, so the reload must keep the
    // settings in use.
    fs::create_directory(f.Settings());
    watch->Signal(SIGHUP);
    ASSERT_TRUE(watch->WaitForOutput("tessel: the settings in use stay\n")) << watch->Err();
    WriteFile(in2 / "c.ds", Listing(12345, 1, 3));
    // c.ds's 4 lines land in reports2, the folder from the settings kept.
    ASSERT_TRUE(WaitUntil([&] { return WholeReportLines(reports2 / "12345.csv").size() == 12u; })) << watch->Err();
    watch->Signal(SIGTERM);
    EXPECT_EQ(watch->Wait(), 0);
    EXPECT_NE(watch->Err().find("tessel: settings reloaded\n"), std::string::npos);
}

TEST(CliWatch, WhatCannotStartSaysWhy) {
    WatchFolders f;
    WriteFile(f.Root() / "file", "x");
    // This first watch holds the journal of f.Reports, which makes the "second watch" case fail.
    const auto first = f.Start();
    struct Case {
        const char* legend;
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // Setup mistakes give status 2 and a missing report folder gives 1. An empty err checks the
    // status only.
    const Case cases[] = {
        {"no folder",
         {"watch", "--settings", f.Settings().string(), "--report-dir", f.Reports().string()},
         2,
         "tessel: no folder to watch; give FOLDER or choose a folder data source\n"},
        {"no report folder",
         {"watch", "--settings", f.Settings().string(), f.In().string()},
         2,
         "tessel: no report folder; give --report-dir or choose one in the settings\n"},
        {"a file for a folder",
         {"watch", "--settings", f.Settings().string(), (f.Root() / "file").string()},
         2,
         "tessel: " + (f.Root() / "file").string() + " is not a folder\n"},
        {"a second watch into the same reports", f.Args(), 2,
         "tessel: cannot keep the journal of converted files in " + f.Reports().string() +
             ": another tessel watch converts into this report folder\n"},
        {"report folder missing",
         {"watch", "--settings", f.Settings().string(), "--report-dir", (f.Root() / "none").string(), f.In().string()},
         1,
         "tessel: cannot keep the journal of converted files in " + (f.Root() / "none").string() +
             ": No such file or directory\n"},
        {"a poll period of nothing", {"watch", "--poll", "0", f.In().string()}, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        const auto run = RunTessel(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        if (!c.err.empty()) {
            EXPECT_EQ(run.err, c.err);
        }
    }
}

}  // namespace
}  // namespace tessel::test
