/*
 * Tests PttRegistry. It loads the PTTProperties section of a settings file into records. Each
 * record is either a manual "USER" entry with its fields written on the line, or an entry naming a
 * .ppf file, whose fields come from the file's parameter image. The Settings fixture gives each
 * case its own folder, settings file and SettingsStore, and collects the warnings the registry
 * sends to its sink. The tests cover loading and saving both kinds, lookups by full and short ID,
 * fix counting, neutral answers for indexes out of range, and how Save rewrites the section while
 * keeping other sections and lines that did not load.
 */
#include "core/registry/ptt_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/registry/settings_store.h"
#include "ppf_builder.h"
#include "support/temp_dir.h"

namespace tessel {
namespace {

using test::PpfBuilder;

constexpr std::string_view kSection = "PTTProperties";
// The exact text of the warning for a manual entry that cannot be read, compared word for word.
constexpr std::string_view kWarning = "Sheduler Initialization time error.";

// A settings file of its own in a fresh folder, and the warnings the registry gave.
struct Settings {
    // Members are built before the body runs, so the folder and path exist when the text is
    // written.
    explicit Settings(std::string_view text) { test::WriteFile(path, text); }

    // Each call builds a new registry on the same store. Its sink appends to `warnings` through
    // `this`, so a Settings must outlive every registry it returns.
    PttRegistry Registry() {
        return PttRegistry(store, [this](std::string_view w) { warnings.emplace_back(w); });
    }
    // Returns the full path of the written file, which is the form in which a file entry names it.
    std::string WritePpf(std::string_view name, const PpfBuilder& ppf) const {
        test::WriteFile(dir / name, ppf.Bytes());
        return (dir / name).string();
    }

    // Declaration order is required here: path is built from dir, and store is built from path.
    test::TempDir dir;
    std::filesystem::path path = dir / "Tessel.ini";
    SettingsStore store{path};
    std::vector<std::string> warnings;
};

// A section holding a single key K. Save renames it to PTT<id>, and that renaming shows in the
// results.
std::string OneKey(std::string_view value) {
    return "[PTTProperties]\nK=" + std::string(value) + "\n";
}

// A .ppf for PTT 40000: hex ID F1 23 45 67, record 0 every 15 minutes, Type 2 with seed 0x1234.
PpfBuilder Ppf40000() {
    // In the file's schedule byte, 0x9B means anchored 1, unit 1 (minutes) and next 11. The
    // encryption bytes are the Type 2 flag 0x80, then the seed 0x1234 high byte first. The hex ID
    // F1234567 is read as its low 28 bits, 0x1234567.
    return PpfBuilder()
        .Text(ppf::kSignatureOffset, ppf::kSignature)
        .Text(ppf::kPttIdOffset, "40000")
        .Put(ppf::kHexIdOffset, {0xF1, 0x23, 0x45, 0x67})
        .Put(ppf::kScheduleOffset, {0x9B})
        .Put(ppf::kFixIntervalOffset, {15})
        .Put(ppf::kEncryptionOffset, {0x80, 0x12, 0x34});
}

// A manual value, the fields it should load as, and the line Save writes for it. Units are seconds
// 0, minutes 1, hours 2 and days 3. "Minutes" in that case loads as 3 and is saved as days.
struct ManualCase {
    const char* value;
    bool process;
    std::int32_t id;
    std::uint32_t hexId;
    std::uint8_t interval;
    std::uint8_t unit;
    std::uint16_t type;
    std::uint16_t seed;
    const char* saved;
};

// The hex ID keeps up to seven digits. "0x12" and a nine-digit value give 0x0FFFFFFF, and
// "ABCDEF12" keeps its low 28 bits. The interval is one byte: 300 gives 44 and -1 gives 255. A
// seed of 70000 gives 4464. A type above 2 becomes 2. A type of 0, or a seed that is 0 or missing,
// saves as 0,0. Only "No" exactly clears the process flag; "NO" saves as Yes.
const ManualCase kManualCases[] = {
    {"USER,No,1,0000000,10,hours", false, 1, 0, 10, 2, 0, 0, "USER,No,1,0000000,10,hours,0,0"},
    {"USER,Yes,12345,0000000,30,Minutes,0,0", true, 12345, 0, 30, 3, 0, 0, "USER,Yes,12345,0000000,30,days,0,0"},
    {"USER,Yes,7,1ABCDEF,30,seconds,5,1234", true, 7, 0x1ABCDEF, 30, 0, 2, 1234,
     "USER,Yes,7,1ABCDEF,30,seconds,2,1234"},
    {"USER,Yes,7,1abcdef,1,minutes,1,0", true, 7, 0x1ABCDEF, 1, 1, 0, 0, "USER,Yes,7,1ABCDEF,1,minutes,0,0"},
    {"USER,Yes,8,0x12,60,seconds", true, 8, 0x0FFFFFFF, 60, 0, 0, 0, "USER,Yes,8,FFFFFFF,60,seconds,0,0"},
    {"USER,Yes,8,123456789,60,seconds", true, 8, 0x0FFFFFFF, 60, 0, 0, 0, "USER,Yes,8,FFFFFFF,60,seconds,0,0"},
    {"USER,Yes,9,ABCDEF12,60,seconds", true, 9, 0xBCDEF12, 60, 0, 0, 0, "USER,Yes,9,BCDEF12,60,seconds,0,0"},
    {"USER,Yes,10,1,300,hours,0,99", true, 10, 1, 44, 2, 0, 0, "USER,Yes,10,0000001,44,hours,0,0"},
    {"USER,Yes,11,1,1,hours,1,70000", true, 11, 1, 1, 2, 1, 4464, "USER,Yes,11,0000001,1,hours,1,4464"},
    {",,USER,,No,,,12,,FF,,2,,days,,,2,,7,,", false, 12, 0xFF, 2, 3, 2, 7, "USER,No,12,00000FF,2,days,2,7"},
    {"USER,NO,13,0,5,hours,2x,7", true, 13, 0, 5, 2, 2, 7, "USER,Yes,13,0000000,5,hours,2,7"},
    {"USER,Yes,14,0,5,hours,abc,7", true, 14, 0, 5, 2, 0, 0, "USER,Yes,14,0000000,5,hours,0,0"},
    {"USER,Yes,16,0,5,hours,2", true, 16, 0, 5, 2, 0, 0, "USER,Yes,16,0000000,5,hours,0,0"},
    {"USER,Yes,+15,0,-1,hours", true, 15, 0, 255, 2, 0, 0, "USER,Yes,15,0000000,255,hours,0,0"},
    {"USER,Yes,-5,0,5,hours", true, -5, 0, 5, 2, 0, 0, "USER,Yes,-5,0000000,5,hours,0,0"},
};

// Every value loads as one manual record with start time -1 and no warning. After Save, the
// section holds only the key PTT<id>, with K renamed, carrying the normalized line.
TEST(PttInfo, ManualEntriesLoadAndSaveBack) {
    for (const auto& c : kManualCases) {
        SCOPED_TRACE(c.value);
        Settings settings(OneKey(c.value));
        PttRegistry registry = settings.Registry();
        ASSERT_EQ(registry.Count(), 1u);
        EXPECT_TRUE(registry.IsManual(0));
        EXPECT_EQ(registry.Source(0), "USER");
        EXPECT_EQ(registry.Process(0), c.process);
        EXPECT_EQ(registry.PttIdAt(0), c.id);
        EXPECT_EQ(registry.HexId(0), c.hexId);
        EXPECT_EQ(registry.FixInterval(0), c.interval);
        EXPECT_EQ(registry.FixIntervalUnit(0), c.unit);
        EXPECT_EQ(registry.EncryptionType(0), c.type);
        EXPECT_EQ(registry.Seed(0), c.seed);
        EXPECT_EQ(registry.SchedulerStartTime(0), -1);
        EXPECT_TRUE(settings.warnings.empty());

        ASSERT_TRUE(registry.Save());
        const std::string key = "PTT" + std::to_string(c.id);
        EXPECT_EQ(settings.store.KeyNames(kSection), std::vector<std::string>{key});
        EXPECT_EQ(settings.store.ReadString(kSection, key, ""), c.saved);
    }
}

// Add writes the typed fields into a host-form image. The image keeps all 32 bits of the hex ID,
// from 0xF1 at 227 to 0x67 at 230, while HexId gives the low 28. Unit 3 sits at bits 3-2 of the
// schedule byte (0x0C), and type 2 becomes the flag 0x01.
TEST(PttInfo, ManualImageHoldsTheTypedFieldsInHostForm) {
    Settings settings("");
    PttRegistry registry = settings.Registry();
    ASSERT_TRUE(registry.Add("USER", true, 40000, 0xF1234567, 30, 3, 2, 0xBEEF, 123));
    const auto& image = registry.ParameterImage(0);
    EXPECT_EQ(ImageText(image, ppf::kPttIdOffset), "40000");
    EXPECT_EQ(image[227], 0xF1);  // all 32 bits kept; reading drops the top four
    EXPECT_EQ(image[230], 0x67);
    EXPECT_EQ(registry.HexId(0), 0x1234567u);
    EXPECT_EQ(image[ppf::kFixIntervalOffset], 30);
    EXPECT_EQ(image[ppf::kScheduleOffset], 0x0C);
    EXPECT_EQ(image[ppf::kEncryptionOffset], 0x01);
    EXPECT_EQ(registry.Seed(0), 0xBEEF);
    EXPECT_EQ(registry.SchedulerStartTime(0), 123);
    // Every non-zero byte is counted, so any byte written beyond the listed fields would raise the
    // total.
    std::size_t set = 0;
    for (const auto b : image) set += b != 0;
    EXPECT_EQ(set, 5u + 4u + 1u + 1u + 1u + 2u);  // ID text, hex ID, interval, unit, flag, seed
}

// Each value either lacks a field, holds a field WholeNumber refuses (abc, 1x, an ID past int32, a
// leading space), or is empty. The entry is skipped with one warning naming key K, and the good
// PTT2 after it still loads.
TEST(PttInfo, BadManualEntriesAreSkippedWithAWarning) {
    const char* values[] = {
        "USER,Yes,1,0,10",
        "USER,Yes,abc,0,10,hours",
        "USER,Yes,1,0,1x,hours",
        "USER,Yes,99999999999,0,10,hours",
        "USER,Yes, 1,0,10,hours",
        "USER",
        "",
        ",,,",
    };
    for (const char* value : values) {
        SCOPED_TRACE(value);
        Settings settings(OneKey(value) + "PTT2=USER,Yes,2,0,10,hours\n");
        PttRegistry registry = settings.Registry();
        ASSERT_EQ(registry.Count(), 1u);
        EXPECT_EQ(registry.PttIdAt(0), 2);
        EXPECT_EQ(settings.warnings, std::vector<std::string>{"K (PTTProperties): " + std::string(kWarning)});
    }
    // With no sink, the same bad entry is still skipped.
    Settings quiet(OneKey("USER,Yes,1,0,10"));
    EXPECT_EQ(PttRegistry(quiet.store).Count(), 0u);  // no sink: nothing shown
}

// The value holds the path, the process flag and the start time. The ID, hex ID, interval, unit
// and encryption come from the file. The image is held in host form, so schedule byte 0x9B reads
// back as 0xB5 and the Type 2 flag 0x80 as 0x01.
TEST(PttInfo, FileEntryTakesItsFieldsFromTheFile) {
    Settings settings("");
    const std::string path = settings.WritePpf("a.ppf", Ppf40000());
    test::WriteFile(settings.path, OneKey(path + ",No,1700000000"));
    PttRegistry registry = settings.Registry();
    ASSERT_EQ(registry.Count(), 1u);
    EXPECT_FALSE(registry.IsManual(0));
    EXPECT_EQ(registry.Source(0), path);
    EXPECT_FALSE(registry.Process(0));
    EXPECT_EQ(registry.PttIdAt(0), 40000);
    EXPECT_EQ(registry.HexId(0), 0x1234567u);
    EXPECT_EQ(registry.FixInterval(0), 15);
    EXPECT_EQ(registry.FixIntervalUnit(0), 1);
    EXPECT_EQ(registry.EncryptionType(0), 2);
    EXPECT_EQ(registry.Seed(0), 0x1234);
    EXPECT_EQ(registry.SchedulerStartTime(0), 1700000000);
    EXPECT_EQ(registry.ParameterImage(0)[ppf::kScheduleOffset], 0xB5);
    EXPECT_EQ(registry.ParameterImage(0)[ppf::kEncryptionOffset], 0x01);
}

// The start time is the first non-empty field after the flag, read by WholeNumber. A refused value
// warns and gives -1. A negative value loads but is not saved. Fields after the start time are
// dropped on save, as ",1,junk" shows.
TEST(PttInfo, FileEntryStartTime) {
    struct Case {
        const char* field;  // appended to "<path>,No"
        std::int32_t start;
        bool warns;
        const char* savedTail;
    } cases[] = {
        {"", -1, false, ""},    {",0", 0, false, ",0"},        {",abc", -1, true, ""},
        {",-1", -1, false, ""}, {",-7", -7, false, ""},        {",,,42", 42, false, ",42"},
        {",12x", -1, true, ""}, {",4294967296", -1, true, ""}, {",1,junk", 1, false, ",1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Settings settings("");
        const std::string path = settings.WritePpf("a.ppf", Ppf40000());
        test::WriteFile(settings.path, OneKey(path + ",No" + c.field));
        PttRegistry registry = settings.Registry();
        ASSERT_EQ(registry.Count(), 1u);
        EXPECT_EQ(registry.SchedulerStartTime(0), c.start);
        EXPECT_EQ(settings.warnings.size(), c.warns ? 1u : 0u);
        ASSERT_TRUE(registry.Save());
        EXPECT_EQ(settings.store.ReadString(kSection, "PTT40000", ""), path + ",No" + c.savedTail);
    }
}

// The type comes from the flag byte's top bit (2 if set, 1 if clear), and the seed from the next
// two bytes. A zero seed makes both values 0. A 918-byte file stops before the seed, so the zero
// fill gives type 0. At 919 bytes only the high byte is read, giving 0x1200.
TEST(PttInfo, FileEncryptionFromFlagAndSeed) {
    struct Case {
        int flagByte;
        int seedHigh;
        int seedLow;
        std::size_t fileSize;
        std::uint16_t type;
        std::uint16_t seed;
    } cases[] = {
        {0x80, 0x12, 0x34, kParameterImageSize, 2, 0x1234},
        {0x00, 0x12, 0x34, kParameterImageSize, 1, 0x1234},
        {0x7F, 0x00, 0x01, kParameterImageSize, 1, 0x0001},
        {0x80, 0x00, 0x00, kParameterImageSize, 0, 0},
        {0x80, 0x12, 0x34, 918, 0, 0},       // file ends before the seed
        {0x80, 0x12, 0x34, 919, 2, 0x1200},  // only the seed's first byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileSize);
        Settings settings("");
        const auto ppf = PpfBuilder(c.fileSize)
                             .Text(ppf::kPttIdOffset, "5")
                             .Put(ppf::kEncryptionOffset, {c.flagByte, c.seedHigh, c.seedLow});
        const std::string path = settings.WritePpf("a.ppf", ppf);
        test::WriteFile(settings.path, OneKey(path + ",Yes"));
        PttRegistry registry = settings.Registry();
        ASSERT_EQ(registry.Count(), 1u);
        EXPECT_EQ(registry.EncryptionType(0), c.type);
        EXPECT_EQ(registry.Seed(0), c.seed);
    }
}

// Given a file path, Add ignores the ID 999 passed to it and takes the file's ID text through
// LeadingNumber, so " 42" gives 42 and "abc" gives 0. FindPtt then finds the record under that ID.
TEST(PttInfo, FileIdTextReadsItsLeadingDigits) {
    struct Case {
        const char* text;
        std::int32_t id;
    } cases[] = {{"123", 123}, {"12ab", 12}, {"abc", 0}, {"", 0}, {" 42", 42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Settings settings("");
        const std::string path = settings.WritePpf("a.ppf", PpfBuilder().Text(ppf::kPttIdOffset, c.text));
        PttRegistry registry = settings.Registry();
        ASSERT_TRUE(registry.Add(path, true, 999, 0, 0, 0, 0, 0, -1));
        EXPECT_EQ(registry.PttIdAt(0), c.id);
        EXPECT_EQ(registry.FindPtt(static_cast<std::uint32_t>(c.id)), 0);
    }
}

// An unreadable file drops its entry with a warning. A problem already told is not told again on
// the next load. Add refuses such a file without any warning.
TEST(PttInfo, UnreadablePpfIsDroppedWithAWarningOncePerProblem) {
    Settings settings("");
    const std::string path = settings.WritePpf("a.ppf", Ppf40000());
    test::WriteFile(settings.path, "[PTTProperties]\nPTT40000=" + path + ",Yes\nPTT1=USER,Yes,1,0,10,hours\n" +
                                       "PTT2=user,Yes,1\n");  // "user" is a file name, not the manual word
    const std::string user =
        "PTT2 (PTTProperties): cannot read parameter file user: No such file or directory; "
        "the PTT is left out.";
    PttRegistry registry = settings.Registry();
    EXPECT_EQ(registry.Count(), 2u);
    EXPECT_EQ(settings.warnings, std::vector<std::string>{user});
    // Removing the file turns PTT40000 into a new problem on the reload.
    std::filesystem::remove(path);
    registry.Load();
    ASSERT_EQ(registry.Count(), 1u);
    EXPECT_TRUE(registry.IsManual(0));
    // The problem of PTT2 was told by the last load; only the new one is.
    const std::string gone = "PTT40000 (PTTProperties): cannot read parameter file " + path +
                             ": No such file or directory; the PTT is left out.";
    EXPECT_EQ(settings.warnings, (std::vector<std::string>{user, gone}));
    // The dialog's rebuild drops such an entry without a word.
    EXPECT_FALSE(registry.Add(path, true, 0, 0, 0, 0, 0, 0, -1));
    // A folder path is refused silently, the same as a missing file.
    EXPECT_FALSE(registry.Add(settings.dir.Path().string(), true, 0, 0, 0, 0, 0, 0, -1));
    EXPECT_EQ(registry.Count(), 1u);
    EXPECT_EQ(settings.warnings.size(), 2u);
}

// Five records, two of them sharing ID 40000, so the lookups show which match they return.
TEST(PttInfo, LookupsTakeTheFirstMatch) {
    Settings settings("");
    PttRegistry registry = settings.Registry();
    ASSERT_TRUE(registry.Add("USER", true, 32767, 0x01234567, 1, 0, 0, 0, -1));
    ASSERT_TRUE(registry.Add("USER", false, 40000, 0x01234567, 2, 0, 0, 0, -1));
    ASSERT_TRUE(registry.Add("USER", true, 40000, 0x01234567, 3, 0, 0, 0, -1));
    ASSERT_TRUE(registry.Add("USER", true, 50000, 0xF12345AB, 4, 0, 0, 0, -1));  // bits 29-28 take part
    ASSERT_TRUE(registry.Add("USER", true, 60000, 0x01237F99, 5, 0, 0, 0, -1));  // bits 13-8 do not

    struct FindCase {
        std::uint32_t id;
        int index;
        bool process;
    } finds[] = {{40000, 1, false}, {32767, 0, true}, {50000, 3, true}, {1, -1, true}};
    // FindPtt returns the index of the first record with the ID, or -1. It writes the process flag
    // only when a record is found, so for ID 1 the preset true stays.
    for (const auto& c : finds) {
        bool process = true;
        EXPECT_EQ(registry.FindPtt(c.id, &process), c.index) << c.id;
        EXPECT_EQ(process, c.process) << c.id;
    }

    struct ResolveCase {
        std::uint16_t number;
        std::uint8_t firstByte;
        bool found;
        std::uint32_t id;
        bool process;
    } resolves[] = {
        {0x048D, 0x67, true, 40000, false}, {0x048D, 0x68, false, 0, true}, {0x048C, 0x67, false, 0, true},
        {0xC48D, 0xAB, true, 50000, true},  {0x048D, 0xAB, false, 0, true}, {0x048D, 0x99, true, 60000, true},
    };
    // A short ID matches when the number equals bits 29-14 of a hex ID and the byte equals its low
    // eight bits. For example, 0x01234567 >> 14 is 0x048D, with low byte 0x67. For 0xF12345AB, the
    // top two bits of 0xC48D come from hex bits 29-28. On no match, id and process keep their
    // presets.
    for (const auto& c : resolves) {
        std::uint32_t id = 0;
        bool process = true;
        EXPECT_EQ(registry.ResolveShortId(c.number, c.firstByte, &id, &process), c.found) << c.number;
        EXPECT_EQ(id, c.id) << c.number;
        EXPECT_EQ(process, c.process) << c.number;
    }
    // The out parameters may be left off.
    EXPECT_TRUE(registry.ResolveShortId(0xC48D, 0xAB));

    // Records sharing an ID share a key: the later value stays.
    ASSERT_TRUE(registry.Save());
    // Five records give four keys. PTT40000 holds the third record's line (interval 3), with its
    // hex ID saved as 28 bits, 1234567.
    EXPECT_EQ(settings.store.KeyNames(kSection).size(), 4u);
    EXPECT_EQ(settings.store.ReadString(kSection, "PTT40000", ""), "USER,Yes,40000,1234567,3,seconds,0,0");
}

// CountFix adds only to the first record with the ID and ignores an unknown ID such as 8. Load
// resets every count to zero.
TEST(PttInfo, CountsFixesPerPttUntilReloaded) {
    Settings settings(OneKey("USER,Yes,40000,0,10,hours") + "L=USER,Yes,40000,0,20,hours\nM=USER,No,7,0,1,days\n");
    PttRegistry registry = settings.Registry();
    ASSERT_EQ(registry.Count(), 3u);
    registry.CountFix(40000);
    registry.CountFix(40000);
    registry.CountFix(7);
    registry.CountFix(8);
    const std::uint32_t expected[][2] = {{40000, 2}, {40000, 0}, {7, 1}};
    for (std::size_t i = 0; i < 3; ++i) {
        std::uint32_t id = 0;
        std::uint32_t count = 0;
        ASSERT_TRUE(registry.FixesConverted(i, &id, &count));
        EXPECT_EQ(id, expected[i][0]);
        EXPECT_EQ(count, expected[i][1]);
    }
    // An index past the end gives false, and null out pointers are accepted there.
    EXPECT_FALSE(registry.FixesConverted(3, nullptr, nullptr));
    registry.Load();
    std::uint32_t id = 0;
    std::uint32_t count = 9;
    ASSERT_TRUE(registry.FixesConverted(0, &id, &count));
    EXPECT_EQ(count, 0u);
}

// A PTT line outside PTTProperties is never read. The single Add makes index 1 one step past the
// end, and size_t's maximum is tested too. Both must give false, empty or zero.
TEST(PttInfo, WithoutTheSectionEverythingIsNeutral) {
    Settings settings("[Report]\nPTT1=USER,Yes,1,0,10,hours\n");
    PttRegistry registry = settings.Registry();
    EXPECT_EQ(registry.Count(), 0u);
    for (const std::uint32_t id : {0u, 1u, 40000u}) EXPECT_EQ(registry.FindPtt(id), -1);
    EXPECT_FALSE(registry.ResolveShortId(0, 0));
    ASSERT_TRUE(registry.Add("USER", true, 1, 0x0FFFFFFF, 9, 3, 2, 9, -1));
    for (const std::size_t i : {std::size_t{1}, static_cast<std::size_t>(-1)}) {
        EXPECT_FALSE(registry.IsManual(i));
        EXPECT_EQ(registry.Source(i), "");
        EXPECT_EQ(registry.PttIdAt(i), 0);
        EXPECT_EQ(registry.HexId(i), 0u);
        EXPECT_FALSE(registry.Process(i));
        EXPECT_EQ(registry.EncryptionType(i), 0);
        EXPECT_EQ(registry.Seed(i), 0);
        EXPECT_EQ(registry.FixInterval(i), 0);
        EXPECT_EQ(registry.FixIntervalUnit(i), 0);
        EXPECT_FALSE(registry.FixesConverted(i, nullptr, nullptr));
    }
    registry.Clear();
    EXPECT_EQ(registry.Count(), 0u);
}

// The first load keeps four entries and warns for PTT5 (its file missing) and PTT9 (a bad ID).
// Save writes the loaded records in load order under PTT<id> keys, so ptt77 becomes PTT77. It then
// puts the unloaded lines after them unchanged and leaves the comment and the other sections in
// place.
TEST(PttInfo, LoadThenSaveRoundTripsAndLeavesOtherSections) {
    Settings settings("");
    const std::string a = settings.WritePpf("a.ppf", Ppf40000());
    const std::string b = settings.WritePpf("b.ppf", PpfBuilder().Text(ppf::kPttIdOffset, "77"));
    const std::string gone = settings.dir.Path().string() + "/gone.ppf";
    auto lines = [](std::initializer_list<std::string> list) {
        std::string text;
        for (const auto& line : list) text += line + "\n";
        return text;
    };
    const std::string head = lines({"[Report]", "Separator=Comma", "; a comment", "", "[PTTProperties]"});
    const std::string tail = lines({"", "[Other]", "PTT1=kept"});
    const std::string before =
        head +
        lines({"PTT1=USER,No,1,0000000,10,hours,0,0", "PTT40000=" + a + ",Yes,0", "PTT5=" + gone + ",Yes",
               "PTT9=USER,Yes,x,0,1,hours", "ptt77=" + b + ",No", "PTT3=USER,Yes,3,00ABCDE,1,days,2,65535"}) +
        tail;
    // Entries that did not load (a parameter file gone, a broken line) are kept as they were.
    const std::string after =
        head +
        lines({"PTT1=USER,No,1,0000000,10,hours,0,0", "PTT40000=" + a + ",Yes,0", "PTT77=" + b + ",No",
               "PTT3=USER,Yes,3,00ABCDE,1,days,2,65535", "PTT5=" + gone + ",Yes", "PTT9=USER,Yes,x,0,1,hours"}) +
        tail;
    test::WriteFile(settings.path, before);
    PttRegistry registry = settings.Registry();
    EXPECT_EQ(registry.Count(), 4u);
    ASSERT_TRUE(registry.Save());
    EXPECT_EQ(test::ReadFile(settings.path), after);

    // A second load and save give the same text and no new warnings, because each problem is told
    // only once.
    registry.Load();
    EXPECT_EQ(registry.Count(), 4u);
    ASSERT_TRUE(registry.Save());
    EXPECT_EQ(test::ReadFile(settings.path), after);
    EXPECT_EQ(settings.warnings.size(), 2u);  // PTT5 and PTT9, on the first load only

    // Once its parameter file is back, the PTT loads again; a PTT saved under its key replaces it.
    test::WriteFile(gone, test::ReadFile(a));
    registry.Load();
    EXPECT_EQ(registry.Count(), 5u);
    // Saving a manual PTT 9 under key PTT9 replaces the broken line kept under that key.
    ASSERT_TRUE(registry.Add("USER", true, 9, 0, 1, 2, 0, 0, -1));
    ASSERT_TRUE(registry.Save());
    EXPECT_NE(test::ReadFile(settings.path).find("PTT9=USER,Yes,9,"), std::string::npos);
    EXPECT_EQ(test::ReadFile(settings.path).find("PTT9=USER,Yes,x"), std::string::npos);
}

TEST(PttInfo, SaveLeavesNoLineOfAKeyWrittenTwice) {
    // Only the first line of a key is read; a save must not let the second one load again.
    Settings settings(
        "[PTTProperties]\nPTT1=USER,Yes,1,0000000,10,hours,0,0\nPTT2=USER,Yes,2,0000000,1,days,0,0\n"
        "ptt1=USER,No,5,0000000,20,hours,0,0\n");
    // Keys match regardless of case, so ptt1 repeats PTT1 and is not loaded. Save drops that line,
    // and a reload still gives two records.
    PttRegistry registry = settings.Registry();
    ASSERT_EQ(registry.Count(), 2u);
    ASSERT_TRUE(registry.Save());
    EXPECT_EQ(test::ReadFile(settings.path),
              "[PTTProperties]\nPTT1=USER,Yes,1,0000000,10,hours,0,0\nPTT2=USER,Yes,2,0000000,1,days,0,0\n");
    registry.Load();
    EXPECT_EQ(registry.Count(), 2u);
}

}  // namespace
}  // namespace tessel
