/*
 * Tests SettingsStore against a real file in a fresh TempDir per test, so no test sees another's
 * file. They pin down the reading rules: case-blind names, the first section and first key of a
 * name win, and integers must fill the whole value. They also cover writes that edit one line and
 * keep every other byte, refusal of line breaks and ']', rereading after changes by others,
 * crash-safe rewriting, overrides that are read but never written, and ReplaceSection matching the
 * effect of key-by-key deletes and writes.
 */
#include "core/registry/settings_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "support/temp_dir.h"

namespace tessel {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(SettingsStore, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
    TempDir dir;
    // Two folder levels are missing. Reads give the defaults, and the first write must create a
    // and b as well as the file.
    SettingsStore store(dir / "a" / "b" / "Tessel.ini");
    EXPECT_EQ(store.ReadString("Misc", "Splash", "On"), "On");
    EXPECT_EQ(store.ReadInt("Misc", "PTTPropSortCol", 1), 1);
    EXPECT_TRUE(store.KeyNames("PTTProperties").empty());
    ASSERT_TRUE(store.WriteString("Misc", "Splash", "Off"));
    EXPECT_EQ(ReadFile(dir / "a" / "b" / "Tessel.ini"), "[Misc]\nSplash=Off\n");
}

TEST(SettingsStore, NamesMatchWithoutRegardToCase) {
    TempDir dir;
    WriteFile(dir / "Tessel.ini", "[options]\nlimit=15\nCoordinates = Signed \n");
    SettingsStore store(dir / "Tessel.ini");
    EXPECT_EQ(store.ReadInt("OPTIONS", "Limit", 60), 15);
    EXPECT_EQ(store.ReadString("Options", "COORDINATES", "Alphanumeric"), "Signed");
}

TEST(SettingsStore, ReadingRules) {
    TempDir dir;
    // CRLF line ends, a key before any section, a commented key, a duplicate key and a duplicate
    // section. The reads below show which lines count, and that \r never reaches a value.
    WriteFile(dir / "Tessel.ini",
              "\xEF\xBB\xBF"
              "orphan=before any section\r\n"
              "[Misc]\r\n"
              "; Splash=Off is a comment\r\n"
              "Splash=On\r\n"
              "splash=Off\r\n"
              "broken line without equals\r\n"
              "Quoted=\"x\"\r\n"
              "Empty=\r\n"
              "Number=+12\r\n"
              "Bad=12abc\r\n"
              "[misc]\r\n"
              "Other=second section of the same name does not count\r\n");
    SettingsStore store(dir / "Tessel.ini");
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Splash", "On"},                             // the first key of a name counts
        {"Quoted", "\"x\""},                          // no quote stripping
        {"Empty", ""},         {"Other", "default"},  // only the first section of a name counts
        {"orphan", "default"}, {"; Splash", "default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.ReadString("Misc", c.key, "default"), c.value);
    }
    EXPECT_EQ(store.ReadInt("Misc", "Number", 0), 12);
    EXPECT_EQ(store.ReadInt("Misc", "Bad", 7), 7);  // the whole value must be a number
    EXPECT_EQ(store.ReadInt("Misc", "Empty", 7), 7);
    // Keys of the first [Misc] only, in file order, each name once. splash, the line without '='
    // and the commented line are not listed.
    EXPECT_EQ((store.KeyNames("MISC")), (std::vector<std::string>{"Splash", "Quoted", "Empty", "Number", "Bad"}));
    // The whole section in one pass: each key as ReadString reads it, overrides included.
    store.SetOverride("misc", "EMPTY", "overridden");
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // Entries gives raw strings ("+12", not 12) and puts the override in the key's place in file
    // order.
    EXPECT_EQ(
        store.Entries("MISC"),
        (Entries{{"Splash", "On"}, {"Quoted", "\"x\""}, {"Empty", "overridden"}, {"Number", "+12"}, {"Bad", "12abc"}}));
    EXPECT_TRUE(store.Entries("Nowhere").empty());
}

// No file exists, so each value is fed through SetOverride. No accepted value reads as -9, so the
// -9 default tells a refusal apart.
TEST(SettingsStore, ReadIntTakesTheWholeValueAsA32BitNumber) {
    TempDir dir;
    SettingsStore store(dir / "Tessel.ini");
    // 2147483648 is one past INT32_MAX and -2147483649 one below INT32_MIN. 4294967296 and
    // 4294967297 are 2^32 and 2^32+1, which a 32-bit wrap would read as 0 and 1.
    struct Case {
        std::string_view value;
        std::int32_t read;
    } cases[] = {
        {"", -9},
        {"+", -9},
        {"-", -9},
        {"0", 0},
        {"-0", 0},
        {"+12", 12},
        {"-12", -12},
        {"007", 7},
        {"+-12", -12},  // a '+' before the '-' has always been passed over
        {"++12", -9},
        {"-+12", -9},
        {" 12", -9},
        {"12 ", -9},
        {"12abc", -9},
        {"0x1F", -9},
        {std::string_view("1\0", 2), -9},
        {"2147483647", INT32_MAX},
        {"2147483648", -9},
        {"-2147483648", INT32_MIN},
        {"-2147483649", -9},
        {"4294967296", -9},
        {"4294967297", -9},
    };
    for (const auto& c : cases) {
        store.SetOverride("Misc", "Number", c.value);
        EXPECT_EQ(store.ReadInt("Misc", "Number", -9), c.read) << "'" << c.value << "'";
    }
}

TEST(SettingsStore, WritesKeepTheRestOfTheFile) {
    TempDir dir;
    const auto path = dir / "Tessel.ini";
    WriteFile(path,
              "; settings\n"
              "[DataSource]\n"
              "Device=FOLDER\n"
              "Folder=/data/in\n"
              "\n"
              "[PTTProperties]\n"
              "PTT1=USER,Yes,1,0000000,10,hours,0,0\n");
    SettingsStore store(path);
    // Writes edit in place. The matched key line takes the caller's spelling, and a new key goes
    // after the section's last key, before the blank line. A new section is appended at the end,
    // and a deleted key's line goes while its header stays.
    ASSERT_TRUE(store.WriteString("datasource", "device", "KORUB"));
    ASSERT_TRUE(store.WriteString("DataSource", "ComPort", "/dev/ttyUSB0"));
    ASSERT_TRUE(store.WriteString("Options", "Coordinates", "Signed"));
    ASSERT_TRUE(store.DeleteKey("PTTProperties", "ptt1"));
    EXPECT_EQ(ReadFile(path),
              "; settings\n"
              "[DataSource]\n"
              "device=KORUB\n"
              "Folder=/data/in\n"
              "ComPort=/dev/ttyUSB0\n"
              "\n"
              "[PTTProperties]\n"
              "[Options]\n"
              "Coordinates=Signed\n");
}

TEST(SettingsStore, RefusesLineBreaksAndSeesOutsideChanges) {
    TempDir dir;
    const auto path = dir / "Tessel.ini";
    SettingsStore store(path);
    // Three refusals: a value with CR and LF, a key with LF, and a section name with ']'. None of
    // them may create the file.
    EXPECT_FALSE(store.WriteString("Misc", "Splash", "On\r\n[Evil]"));
    EXPECT_FALSE(store.WriteString("Misc", "Spl\nash", "On"));
    EXPECT_FALSE(store.WriteString("Mi]sc", "Splash", "On"));
    EXPECT_FALSE(std::filesystem::exists(path));

    ASSERT_TRUE(store.WriteString("Misc", "Splash", "On"));
    // A second store on the same path writes. The first store's next read must show that write, as
    // it must show a plain rewrite of the file.
    SettingsStore other(path);
    ASSERT_TRUE(other.WriteString("Misc", "Splash", "Off"));
    EXPECT_EQ(store.ReadString("Misc", "Splash", ""), "Off");  // a write by anyone is seen by the next read
    WriteFile(path, "[Misc]\nSplash=X\n");
    EXPECT_EQ(store.ReadString("Misc", "Splash", ""), "X");
}

TEST(SettingsStore, CrashBetweenWritesNeverLeavesATruncatedFile) {
    TempDir dir;
    const auto path = dir / "Tessel.ini";
    const std::string big(4096, 'v');
    {
        SettingsStore store(path);
        for (int i = 0; i < 50; ++i) ASSERT_TRUE(store.WriteString("S", "K" + std::to_string(i), big));
    }
    // A child writes in a loop and is killed at a random moment; the file must stay whole.
    for (int round = 0; round < 5; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this loop. It ends only by the SIGKILL below, after 20, 27, 34,
        // 41 and 48 ms in the five rounds.
        if (child == 0) {
            SettingsStore store(path);
            for (int i = 0;; ++i) store.WriteString("S", "K" + std::to_string(i % 50), big + std::to_string(i));
        }
        ::usleep(20000 + 7000 * round);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        SettingsStore reader(path);
        EXPECT_EQ(reader.KeyNames("S").size(), 50u);
        // Values written by the child end in the loop counter, so only the first 4096 bytes are
        // compared.
        EXPECT_EQ(reader.ReadString("S", "K49", "").substr(0, big.size()), big);
    }
}

}  // namespace
}  // namespace tessel

namespace tessel {
namespace {

TEST(SettingsStore, OverridesAreReadButNeverWritten) {
    test::TempDir dir;
    const auto path = dir / "Tessel.ini";
    test::WriteFile(path, "[ReportProperties]\nFileType=CSV\n");
    SettingsStore store(path);
    // Overrides match names without regard to case, and may add a key the file lacks.
    store.SetOverride("reportproperties", "FILETYPE", "TSV");
    store.SetOverride("ReportProperties", "Folder", "/tmp/r");
    EXPECT_EQ(store.ReadString("ReportProperties", "FileType", ""), "TSV");
    EXPECT_EQ(store.ReadString("ReportProperties", "Folder", ""), "/tmp/r");
    ASSERT_TRUE(store.WriteString("Misc", "Splash", "Off"));
    // The file still holds CSV and has no Folder key: the write rewrote the file from its
    // contents, not from the overrides.
    EXPECT_EQ(test::ReadFile(path), "[ReportProperties]\nFileType=CSV\n[Misc]\nSplash=Off\n");
}

}  // namespace
}  // namespace tessel

namespace tessel {
namespace {

TEST(SettingsStore, ReplaceSectionWritesOnceWhatDeletingAndWritingEachKeyWould) {
    struct Case {
        const char* legend;
        std::string before;
        std::vector<std::pair<std::string, std::string>> entries;
        std::string after;
    };
    // In the second case K and k are one key. It stays where K was first written and takes k's
    // spelling and the value 3.
    const Case cases[] = {
        {"keys out, comments stay, new keys after the last text",
         "[P]\nA=1\n; note\nB=2\n\n[Q]\nC=3\n",
         {{"X", "9"}, {"Y", "8"}},
         "[P]\n; note\nX=9\nY=8\n\n[Q]\nC=3\n"},
        {"a key written twice keeps its first place and its last value",
         "[P]\nA=1\n",
         {{"K", "1"}, {"L", "2"}, {"k", "3"}},
         "[P]\nk=3\nL=2\n"},
        {"a key repeated by hand goes entirely", "[P]\nA=1\na=2\n", {}, "[P]\n"},
        {"a missing section is added", "[Q]\nC=3\n", {{"X", "9"}}, "[Q]\nC=3\n[P]\nX=9\n"},
        {"nothing to write and no section: the file stays", "[Q]\nC=3\n", {}, "[Q]\nC=3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        test::TempDir dir;
        test::WriteFile(dir / "Tessel.ini", c.before);
        SettingsStore store(dir / "Tessel.ini");
        EXPECT_TRUE(store.ReplaceSection("P", c.entries));
        EXPECT_EQ(test::ReadFile(dir / "Tessel.ini"), c.after);
    }
    test::TempDir dir;
    test::WriteFile(dir / "Tessel.ini", "[P]\nA=1\n");
    SettingsStore store(dir / "Tessel.ini");
    // A line break in any value refuses the whole call, and the file is left exactly as it was.
    EXPECT_FALSE(store.ReplaceSection("P", {{"X", "line\nbreak"}}));
    EXPECT_EQ(test::ReadFile(dir / "Tessel.ini"), "[P]\nA=1\n");
}

}  // namespace
}  // namespace tessel
