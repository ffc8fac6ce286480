// The conversion journal: its lines, and the file kept in the report folder across restarts,
// crashes and a second watch.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/watch/conversion_journal.h"
#include "core/watch/journal_record.h"
#include "support/temp_dir.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;
using watch::ConversionJournal;
using watch::FileStamp;
using watch::JournalRecord;

TEST(JournalRecord, LinesAndBack) {
    struct Case {
        const char* legend;
        JournalRecord record;
        std::string line;
    };
    // A record line is its kind, the stamp's numbers and the path last, so blanks and tabs in the
    // path need no escaping; the time 1701783901000000005 ns prints as 1701783901.000000005, and
    // -1500000000 ns prints as -2.500000000, since -2 + 0.5 = -1.5.
    const Case cases[] = {
        {"converted",
         {JournalRecord::Kind::Converted, "/in/a.ds", {42, 13484, 1701783901000000005}},
         "converted 42 13484 1701783901.000000005 /in/a.ds\n"},
        {"blanks and tabs stay",
         {JournalRecord::Kind::Converted, "/in/a b\tc.ds", {1, 0, 0}},
         "converted 1 0 0.000000000 /in/a b\tc.ds\n"},
        {"line ends and backslashes escaped",
         {JournalRecord::Kind::Converted, "/in/a\nb\\n\r", {7, 9, 1999999999}},
         "converted 7 9 1.999999999 /in/a\\nb\\\\n\\r\n"},
        {"modified before 1970",
         {JournalRecord::Kind::Converted, "/in/a.ds", {1, 2, -1500000000}},
         "converted 1 2 -2.500000000 /in/a.ds\n"},
        {"gone", {JournalRecord::Kind::Gone, "/in/a.ds", {}}, "gone /in/a.ds\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        EXPECT_EQ(watch::FormatRecord(c.record), c.line);
        // ParseRecord takes a line without its newline, so the trailing one is cut off before
        // parsing.
        const auto back = watch::ParseRecord(std::string_view(c.line).substr(0, c.line.size() - 1));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->kind, c.record.kind);
        EXPECT_EQ(back->path, c.record.path);
        EXPECT_EQ(back->stamp, c.record.stamp);
    }
}

TEST(JournalRecord, WhatIsNoRecord) {
    for (const char* line : {
             "",
             "# a comment",
             "converted 42 13484 1701783901.000000005",       // no path
             "converted 42 13484 1701783901.000000005 ",      // empty path
             "converted 42 13484 1701783901 /in/a.ds",        // no nanoseconds
             "converted 42 13484 1701783901.00000 /in/a.ds",  // torn nanoseconds
             "converted 4x2 13484 1701783901.000000005 /a",   // not a number
             "converted -42 13484 1701783901.000000005 /a",
             "converted 42 13484 --1.000000005 /a",
             "converted 42 99999999999999999999 1.000000000 /a",  // out of range
             "converted 42 1 1.000000000 /in/a\\q",               // unknown escape
             "converted 42 1 1.000000000 /in/a\\",                // torn escape
             "conv",                                              // torn word
             "gone ",
         }) {
        SCOPED_TRACE(line);
        // Each of these lines must be rejected, not read as a partial record.
        EXPECT_FALSE(watch::ParseRecord(line));
    }
}

class JournalFolder : public ::testing::Test {
protected:
    std::string Folder() const { return dir_.Path().string(); }
    fs::path File() const { return dir_ / ConversionJournal::kFileName; }
    // Expects the open to succeed and returns the journal, which is null when it did not.
    std::unique_ptr<ConversionJournal> Open() {
        auto opened = ConversionJournal::Open(Folder());
        EXPECT_TRUE(opened.journal) << opened.problem;
        return std::move(opened.journal);
    }

    TempDir dir_;
};

TEST_F(JournalFolder, ConversionsAndDeparturesLastAcrossOpenings) {
    const FileStamp a{11, 100, 5}, b{12, 200, 6}, c{13, 300, 7};
    {
        auto journal = Open();
        EXPECT_FALSE(journal->RecordConverted("/in/a.ds", a));
        EXPECT_FALSE(journal->RecordConverted("/in/b.ds", b));
        EXPECT_FALSE(journal->RecordConverted("/in/sub/c.ds", c));
        EXPECT_FALSE(journal->RecordGone("/in/b.ds"));
        EXPECT_FALSE(journal->RecordGone("/in/never.ds"));  // nothing written
    }
    auto journal = Open();
    EXPECT_EQ(journal->Find("/in/a.ds"), a);
    // b.ds was recorded gone, so it is no longer found, even after reopening.
    EXPECT_FALSE(journal->Find("/in/b.ds"));
    EXPECT_EQ(journal->Find("/in/sub/c.ds"), c);
    // PathsIn lists only a.ds: b.ds is gone, and sub/c.ds lies in a subfolder rather than directly
    // in /in.
    EXPECT_EQ(journal->PathsIn("/in"), std::vector<std::string>{"/in/a.ds"});
    const std::string text = ReadFile(File());
    // The comparison starts at the first converted line, so whatever comes before it in the file
    // is not checked; a stamp of 5 ns prints as 0.000000005.
    EXPECT_EQ(text.substr(text.find("\nconverted")),
              "\nconverted 11 100 0.000000005 /in/a.ds\n"
              "converted 12 200 0.000000006 /in/b.ds\n"
              "converted 13 300 0.000000007 /in/sub/c.ds\n"
              "gone /in/b.ds\n");
}

TEST_F(JournalFolder, ALineTornByACrashIsDroppedAndTheNextLineStartsWhole) {
    {
        auto journal = Open();
        EXPECT_FALSE(journal->RecordConverted("/in/a.ds", {11, 100, 5}));
    }
    {
        // Appends a line with no newline at its end, as a crash in the middle of a write would
        // leave it.
        std::FILE* f = std::fopen(File().c_str(), "a");
        std::fputs("converted 12 200 0.0000", f);
        std::fclose(f);
    }
    auto opened = ConversionJournal::Open(Folder());
    ASSERT_TRUE(opened.journal) << opened.problem;
    EXPECT_EQ(opened.droppedLines, 1u);
    EXPECT_FALSE(opened.journal->Find("/in/b.ds"));
    // The new record must start on its own line rather than being glued onto the torn one; the
    // reopen below finds both a.ds and b.ds.
    EXPECT_FALSE(opened.journal->RecordConverted("/in/b.ds", {12, 200, 6}));
    opened.journal.reset();
    auto again = Open();
    EXPECT_EQ(again->Find("/in/a.ds"), (FileStamp{11, 100, 5}));
    EXPECT_EQ(again->Find("/in/b.ds"), (FileStamp{12, 200, 6}));
}

// 300 conversions, each followed by its departure, would far exceed 16 KiB as plain lines, so
// staying under that size shows that departed records are rewritten away while kept.ds survives.
TEST_F(JournalFolder, ManyDeparturesAreRewrittenAway) {
    {
        auto journal = Open();
        for (int i = 0; i < 300; ++i) {
            const std::string path = "/in/" + std::to_string(i) + ".ds";
            ASSERT_FALSE(journal->RecordConverted(path, {static_cast<std::uint64_t>(i), i, i}));
            ASSERT_FALSE(journal->RecordGone(path));
        }
        EXPECT_FALSE(journal->RecordConverted("/in/kept.ds", {1, 2, 3}));
    }
    EXPECT_LT(fs::file_size(File()), 16u * 1024);
    EXPECT_EQ(Open()->Find("/in/kept.ds"), (FileStamp{1, 2, 3}));
}

// A second open while the first journal lives is refused and marked inUse; once the first is
// released, opening works again.
TEST_F(JournalFolder, ASecondWatchIntoTheSameReportsIsRefused) {
    auto first = Open();
    const auto second = ConversionJournal::Open(Folder());
    EXPECT_FALSE(second.journal);
    EXPECT_TRUE(second.inUse);
    first.reset();
    EXPECT_TRUE(ConversionJournal::Open(Folder()).journal);
}

TEST_F(JournalFolder, AReportFolderThatIsNotThereIsAReason) {
    const auto opened = ConversionJournal::Open((dir_ / "none").string());
    EXPECT_FALSE(opened.journal);
    // The problem is the system's error text for a missing folder.
    EXPECT_EQ(opened.problem, "No such file or directory");
}

}  // namespace
}  // namespace tessel::test
