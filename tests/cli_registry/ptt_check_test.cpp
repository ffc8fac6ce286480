// `tessel ptt check`: every entry of the settings file that a run's registry would leave out, or
// never reach, with the reason; exit status 1 when there is any.

#include <gtest/gtest.h>

#include <string>

#include "registry_workspace.h"

namespace tessel::test {
namespace {

// Each entry is checked alone and then all together. An entry whose finding holds ': skipped: '
// must make the exit status 1, while a note alone leaves it 0.
TEST(PttCheck, ReportsEveryEntryARunWouldSkipAndWhy) {
    RegistryWorkspace w;
    const std::string good = w.WritePpf("good.ppf", "40001");
    WriteFile(w.dir / "plain.ppf", "no signature here");
    const std::string plain = (w.dir / "plain.ppf").string();
    const std::string missing = (w.dir / "missing.ppf").string();
    const struct {
        std::string entry;
        std::string out;  // empty: no finding
    } cases[] = {
        {"PTT1=USER,Yes,1,0000000,10,hours", ""},
        {"PTT2=USER,Yes,abc,0000000,10,hours", "PTT2: skipped: field 3, the PTT ID \"abc\", is not a whole number\n"},
        {"PTT3=USER,Yes,3,0000000,ten,hours",
         "PTT3: skipped: field 5, the fix interval \"ten\", is not a whole number\n"},
        {"PTT4=USER,Yes,4,0000000",
         "PTT4: skipped: a manual entry has at least 6 fields (USER,Yes|No,ID,hex ID,interval,unit); this one has 4\n"},
        {"PTT5=", "PTT5: skipped: the entry is empty\n"},
        {"PTT6=,,,", "PTT6: skipped: the entry is empty\n"},
        {"PTT7=" + missing + ",Yes",
         "PTT7: skipped: cannot read parameter file " + missing + ": No such file or directory\n"},
        {"PTT40001=" + good + ",Yes,abc",
         "PTT40001: note: field 3, the scheduler start time \"abc\", is not a whole number; the PTT is taken without "
         "one\n"},
        {"PTT9=" + plain + ",Yes", "PTT9: note: " + plain +
                                       " does not start with the signature \"Setwright .ppf Export\"; it may not be "
                                       "a PTT parameter file\n"},
        {"PTT10=USER,Yes,1,0000000,20,hours", "PTT10: skipped: never used: PTT ID 1 is declared first by PTT1\n"},
    };
    std::string section = "[PTTProperties]\n";
    std::string expected;
    std::size_t skipped = 0;
    for (const auto& c : cases) {
        // The combined section and its expected findings grow case by case; skipped findings are
        // counted for the final summary.
        section += c.entry + "\n";
        expected += c.out;
        if (c.out.find(": skipped: ") != std::string::npos) ++skipped;

        // Each entry alone (with PTT1 before the duplicate).
        SCOPED_TRACE(c.entry);
        // A fresh workspace for each entry keeps one entry's findings apart from another's.
        RegistryWorkspace alone;
        // PTT10 fails only as a duplicate of PTT1, so PTT1 is written before it, and that run
        // counts 2 entries.
        const bool duplicate = c.entry.starts_with("PTT10=");
        WriteFile(alone.ini, "[PTTProperties]\n" + std::string(duplicate ? "PTT1=USER,Yes,1,0000000,10,hours\n" : "") +
                                 c.entry + "\n");
        const CliRun r = alone.Ptt({"check"});
        const bool skips = c.out.find(": skipped: ") != std::string::npos;
        EXPECT_EQ(r.status, skips ? 1 : 0) << Described(r);
        const std::size_t count = duplicate ? 2 : 1;
        // The summary line for a lone skipped entry reads '1 entry, 1 skipped.', and for the
        // duplicate case it reads '2 entries, 1 skipped.'.
        EXPECT_EQ(r.out, c.out + std::to_string(count) + (count == 1 ? " entry, " : " entries, ") +
                             (skips ? "1" : "0") + " skipped.\n");
        EXPECT_EQ(r.err, "");
    }
    // All of them at once, in file order; the file is only read.
    WriteFile(w.ini, section);
    const CliRun all = w.Ptt({"check"});
    EXPECT_EQ(all.status, 1) << Described(all);
    // With all ten cases, the findings come in file order. Seven of them are skipped (PTT2 to PTT7
    // and PTT10), so the summary reads 10 entries, 7 skipped.
    EXPECT_EQ(all.out, expected + "10 entries, " + std::to_string(skipped) + " skipped.\n");
    // Check only reads the settings file, so its text stays exactly as written.
    EXPECT_EQ(w.Settings(), section);
}

// A file with no PTTProperties section counts zero entries and exits 0.
TEST(PttCheck, AMissingSectionIsAnEmptyRegistry) {
    RegistryWorkspace w("[Options]\nCoordinates=Signed\n");
    const CliRun r = w.Ptt({"check"});
    EXPECT_EQ(r.status, 0) << Described(r);
    EXPECT_EQ(r.out, "0 entries, 0 skipped.\n");
}

}  // namespace
}  // namespace tessel::test
