// `tessel ptt add|edit|remove|list`: the registry of a settings file edited from the command line
// as the PTT properties dialogs edit it, and saved the way they save it (the whole section at
// once; the rest of the file as it was).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "registry_workspace.h"
#include "support/unprivileged.h"

namespace tessel::test {
namespace {

// The text before and at the start of the section, including a comment line just after the section
// header. Every save must keep it in place.
constexpr const char* kAround = "[Misc]\nPTTPropSortCol=1\n[PTTProperties]\n; hand-written note\n";
// A later section that each save must leave unchanged after PTTProperties.
constexpr const char* kAfter = "[Other]\nKey=kept\n";

// The steps run in order on one workspace, and each step's expected section starts from the
// previous step's result.
TEST(PttCommand, ManualEntriesRoundTripThroughTheSettingsFile) {
    RegistryWorkspace w(std::string(kAround) + "PTT12345=USER,Yes,12345,0000000,30,minutes,0,0\n" + kAfter);
    struct Step {
        std::vector<std::string> args;
        std::string section;  // the PTTProperties lines after the step
    };
    // In the first add, hex 0012ab3 is saved upper case, and type2 with seed 777 ends the line as
    // 2,777. In the second add, +500 and 045 are saved as 500 and 45, with the unit hours and
    // processing Yes, which apply when those options are not given.
    const Step steps[] = {
        {{"add", "--id", "40000", "--hex", "0012ab3", "--interval", "2", "--unit", "days", "--encryption", "type2",
          "--seed", "777", "--process", "no"},
         "PTT12345=USER,Yes,12345,0000000,30,minutes,0,0\nPTT40000=USER,No,40000,0012AB3,2,days,2,777\n"},
        {{"add", "--id", "+500", "--interval", "045"},
         "PTT12345=USER,Yes,12345,0000000,30,minutes,0,0\nPTT40000=USER,No,40000,0012AB3,2,days,2,777\n"
         "PTT500=USER,Yes,500,0000000,45,hours,0,0\n"},
        // Only what is given changes; None takes the seed away, as its radio button does.
        {{"edit", "40000", "--interval", "3", "--encryption", "none"},
         "PTT12345=USER,Yes,12345,0000000,30,minutes,0,0\nPTT40000=USER,No,40000,0012AB3,3,days,0,0\n"
         "PTT500=USER,Yes,500,0000000,45,hours,0,0\n"},
        // A new ID keeps the entry's place and its processing.
        {{"edit", "500", "--id", "600", "--encryption", "type1", "--seed", "9"},
         "PTT12345=USER,Yes,12345,0000000,30,minutes,0,0\nPTT40000=USER,No,40000,0012AB3,3,days,0,0\n"
         "PTT600=USER,Yes,600,0000000,45,hours,1,9\n"},
        {{"edit", "40000", "--process", "yes"},
         "PTT12345=USER,Yes,12345,0000000,30,minutes,0,0\nPTT40000=USER,Yes,40000,0012AB3,3,days,0,0\n"
         "PTT600=USER,Yes,600,0000000,45,hours,1,9\n"},
        {{"remove", "12345", "600"}, "PTT40000=USER,Yes,40000,0012AB3,3,days,0,0\n"},
    };
    for (const Step& step : steps) {
        // The trace shows the subcommand and its first argument, for example edit 40000.
        SCOPED_TRACE(step.args.front() + " " + step.args.at(1));
        const CliRun r = w.Ptt(step.args);
        EXPECT_EQ(r.status, 0) << Described(r);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        // The whole file is compared, so the note under the section header and the neighbouring
        // sections must stay where they were.
        EXPECT_EQ(w.Settings(), std::string(kAround) + step.section + kAfter);
    }
}

// The same four entries are printed both as an aligned table and as tab-separated values. The file
// entry's hex ID and schedule come from its parameter file, not from its settings line.
TEST(PttCommand, ListPrintsATableAndTabSeparatedValues) {
    RegistryWorkspace w;
    const std::string ppf = w.WritePpf("ppf/T40001.ppf", "40001");
    WriteFile(w.ini,
              "[PTTProperties]\nPTT12345=USER,Yes,12345,0000000,1,hours,0,0\n"
              "PTT23456=USER,No,23456,1ABCDEF,30,minutes,1,4242\nPTT40001=" +
                  ppf + ",Yes,86400\nPTT7=USER,Yes,7,0000000,5,seconds,5,31337\n");
    // The file entry's scheduler start of 86400 seconds is shown as 1970-01-02 00:00:00, one day
    // after the epoch. PTT7's stored encryption 5 is shown as Type 2.
    const CliRun table = w.Ptt({"list"});
    EXPECT_EQ(table.status, 0) << Described(table);
    EXPECT_EQ(table.out,
              "Process  PTT ID  Hex ID   Fix interval  Encryption          PTT Properties\n"
              "Yes       12345  0000000  1 hour        None                Manually Specified\n"
              "No        23456  1ABCDEF  30 minutes    Type 1, seed 4242   Manually Specified\n"
              "Yes       40001  1234567  schedule      None                " +
                  ppf +
                  " (scheduler start 1970-01-02 00:00:00)\n"
                  "Yes           7  0000000  5 seconds     Type 2, seed 31337  Manually Specified\n");
    EXPECT_EQ(table.err, "");

    // In the TSV, a manual entry has a scheduler start of -1 and the source USER. The file entry
    // leaves the interval and unit empty and gives its start in seconds and its path as the
    // source. PTT7's encryption reads 2 here as well.
    const CliRun tsv = w.Ptt({"list", "--tsv"});
    EXPECT_EQ(tsv.status, 0) << Described(tsv);
    EXPECT_EQ(tsv.out,
              "process\tptt_id\thex_id\tfix_interval\tunit\tencryption\tseed\tscheduler_start\tsource\n"
              "Yes\t12345\t0000000\t1\thours\t0\t0\t-1\tUSER\n"
              "No\t23456\t1ABCDEF\t30\tminutes\t1\t4242\t-1\tUSER\n"
              "Yes\t40001\t1234567\t\t\t0\t0\t86400\t" +
                  ppf +
                  "\n"
                  "Yes\t7\t0000000\t5\tseconds\t2\t31337\t-1\tUSER\n");

    // Entries the registry leaves out are said, not listed.
    WriteFile(w.ini, "[PTTProperties]\nPTT1=USER,Yes,1,0000000,1,hours\nPTT2=USER,Yes,x,0,1,hours\n");
    // PTT2's non-numeric ID keeps it out of the list, yet the status stays 0. The Encryption
    // column is narrower because no row has a seed. Stderr gives the entry's error and then how
    // many entries were left out.
    const CliRun skipped = w.Ptt({"list"});
    EXPECT_EQ(skipped.status, 0) << Described(skipped);
    EXPECT_EQ(skipped.out,
              "Process  PTT ID  Hex ID   Fix interval  Encryption  PTT Properties\n"
              "Yes           1  0000000  1 hour        None        Manually Specified\n");
    EXPECT_EQ(skipped.err,
              "tessel: PTT2 (PTTProperties): Sheduler Initialization time error.\n"
              "tessel: 1 entry of the settings file left out; `tessel ptt check` tells why\n");
}

// Every check of the Add/Edit PTT dialog's manual fields, each failing field with its rule;
// nothing is saved.
TEST(PttCommand, ManualFieldsAreCheckedAsTheDialogChecksThem) {
    // These messages are shared by several cases; the last case expects three of them joined, in
    // the order ID, interval, seed.
    const std::string id = "tessel: the PTT ID must be a whole number from 0 to 999999\n";
    const std::string hex =
        "tessel: the hexadecimal ID of a PTT from 32768 on must be empty or exactly 7 hexadecimal digits\n";
    const std::string interval = "tessel: the fix interval must be a whole number from 1 to 255\n";
    const std::string seed = "tessel: the seed of an encrypted PTT must be a whole number from 1 to 65535\n";
    const struct {
        std::vector<std::string> args;
        std::string err;  // empty: accepted
    } cases[] = {
        {{"--id", "12345", "--hex", "zz", "--interval", "30"}, ""},  // hex only checked from 32768 on
        {{"--id", "40000", "--hex", "12AB3", "--interval", "30"}, hex},
        {{"--id", "40000", "--hex", "0012AG3", "--interval", "30"}, hex},
        {{"--id", "40000", "--hex", "0012ab3", "--interval", "30"}, ""},
        {{"--id", "40000", "--hex", "", "--interval", "30"}, ""},
        {{"--id", "32768", "--hex", "1", "--interval", "30"}, hex},
        {{"--id", "32767", "--hex", "1", "--interval", "30"}, ""},
        {{"--id", "1000000", "--interval", "30"}, id},
        {{"--id", "-1", "--interval", "30"}, id},
        {{"--id", "12a", "--interval", "30"}, id},
        {{"--id", " 500", "--interval", "30"}, id},
        {{"--id", "500", "--interval", "0"}, interval},
        {{"--id", "500", "--interval", "256"}, interval},
        {{"--id", "500"}, interval},  // an empty field fails too
        {{"--id", "500", "--interval", "255", "--unit", "minutes"}, ""},
        {{"--id", "500", "--interval", "30", "--encryption", "type1"}, seed},  // the seed reads 0
        {{"--id", "500", "--interval", "30", "--encryption", "type1", "--seed", "0"}, seed},
        {{"--id", "500", "--interval", "30", "--encryption", "type2", "--seed", "65536"}, seed},
        {{"--id", "500", "--interval", "30", "--encryption", "type2", "--seed", "65535"}, ""},
        {{"--id", "x", "--interval", "0", "--encryption", "type2", "--seed", ""}, id + interval + seed},
    };
    // Each case starts from an empty section, so a refused add can be shown to have saved nothing.
    for (const auto& c : cases) {
        std::string legend;
        for (const auto& a : c.args) legend += "[" + a + "]";
        SCOPED_TRACE(legend);
        RegistryWorkspace w("[PTTProperties]\n");
        std::vector<std::string> args = {"add"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun r = w.Ptt(args);
        // Refused fields give status 2, and accepted ones give 0. For example, ID 32767 accepts
        // hex 1 while 32768 refuses it, and an interval of 255 passes while 256 fails.
        EXPECT_EQ(r.status, c.err.empty() ? 0 : 2) << Described(r);
        EXPECT_EQ(r.err, c.err);
        // Only refusals check the file, because an accepted add writes an entry.
        if (!c.err.empty()) {
            EXPECT_EQ(w.Settings(), "[PTTProperties]\n");
        }
    }
}

// Adding an ID already listed, or changing an entry to one, fails with status 1 and leaves the
// file as it was, unless --overwrite is given. A bad argument fails with status 2.
TEST(PttCommand, AnIdAlreadyListedIsReplacedOnlyWhenAskedTo) {
    const std::string start =
        "[PTTProperties]\nPTT500=USER,No,500,0000000,30,hours,0,0\nPTT600=USER,Yes,600,0000000,20,hours,0,0\n"
        "PTT700=USER,Yes,700,0000000,10,hours,0,0\n";
    const struct {
        const char* legend;
        std::vector<std::string> args;
        int status;
        std::string err;
        std::string section;
    } cases[] = {
        {"add, no",
         {"add", "--id", "500", "--interval", "45"},
         1,
         "tessel: PTT ID 500 Is already listed. Give --overwrite to replace it.\n",
         start},
        // The ID as it was typed, as the dialog's question shows it.
        {"add, typed",
         {"add", "--id", "0500", "--interval", "45"},
         1,
         "tessel: PTT ID 0500 Is already listed. Give --overwrite to replace it.\n",
         start},
        {"add, yes: the new entry goes last",
         {"add", "--id", "500", "--interval", "45", "--overwrite"},
         0,
         "",
         "[PTTProperties]\nPTT600=USER,Yes,600,0000000,20,hours,0,0\nPTT700=USER,Yes,700,0000000,10,hours,0,0\n"
         "PTT500=USER,Yes,500,0000000,45,hours,0,0\n"},
        {"edit, no",
         {"edit", "700", "--id", "600"},
         1,
         "tessel: PTT ID 600 Is already listed. Give --overwrite to replace it.\n",
         start},
        {"edit, yes: the other entry goes, the edited one keeps its place",
         {"edit", "500", "--id", "600", "--overwrite"},
         0,
         "",
         "[PTTProperties]\nPTT600=USER,No,600,0000000,30,hours,0,0\nPTT700=USER,Yes,700,0000000,10,hours,0,0\n"},
        {"edit, not listed", {"edit", "800", "--interval", "1"}, 1, "tessel: PTT ID 800 is not listed.\n", start},
        {"remove, one not listed: nothing removed",
         {"remove", "500", "800"},
         1,
         "tessel: PTT ID 800 is not listed.\n",
         start},
        {"remove, not a number", {"remove", "5x"}, 2, "tessel: \"5x\" is not a PTT ID\n", start},
        {"seed without encryption",
         {"add", "--id", "900", "--interval", "1", "--seed", "5"},
         2,
         "tessel: --seed needs --encryption type1 or type2\n",
         start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        // Each case starts from the same three entries, so the cases do not affect each other.
        RegistryWorkspace w(start);
        const CliRun r = w.Ptt(c.args);
        EXPECT_EQ(r.status, c.status) << Described(r);
        EXPECT_EQ(r.err, c.err);
        // The section is compared whole, which also checks order. An overwriting add drops the old
        // 500 and appends the new one. An overwriting edit drops the old 600 and keeps the edited
        // entry in 500's place, with its No and 30 hours.
        EXPECT_EQ(w.Settings(), c.section);
    }
}

// Editing shows an entry as the dialog's prefill does: a unit of seconds as Hours, any
// encryption type above 1 as Type 2.
TEST(PttCommand, EditStartsFromWhatTheDialogWouldShow) {
    // An edit that changes nothing still rewrites the stored unit seconds as hours and the
    // encryption 5 as 2, and keeps the rest of the line.
    RegistryWorkspace w("[PTTProperties]\nPTT7=USER,Yes,7,1ABCDEF,5,seconds,5,31337\n");
    const CliRun r = w.Ptt({"edit", "7"});
    EXPECT_EQ(r.status, 0) << Described(r);
    EXPECT_EQ(w.Settings(), "[PTTProperties]\nPTT7=USER,Yes,7,1ABCDEF,5,hours,2,31337\n");
}

// One add is given eight paths. Each refused path gives its own line on stderr and the status is
// 1, yet a.ppf, the one path that passes, is still saved.
TEST(PttCommand, ParameterFilesAreRefusedWithTheDialogsMessages) {
    RegistryWorkspace w("[PTTProperties]\nPTT500=USER,Yes,500,0000000,30,hours,0,0\n");
    const std::string a = w.WritePpf("a.ppf", "40001");
    const std::string b = w.WritePpf("other/b.ppf", "40001");
    const std::string c = w.WritePpf("c.PPF", "500");
    const std::string comma = w.WritePpf("x,y/d.ppf", "40002");
    const std::string text = w.WritePpf("e.txt", "40003");
    WriteFile(w.dir / "f.ppf", "Setwright .ppf Export \n");

    // Duplicate and comma refusals name the file by its base name, while the other refusals give
    // the full path. The second a.ppf is refused because the first one was accepted earlier in the
    // same call.
    const CliRun r = w.Ptt({"add", a, b, a, c, comma, text, (w.dir / "f.ppf").string(), (w.dir / "g.ppf").string()});
    EXPECT_EQ(r.status, 1) << Described(r);
    EXPECT_EQ(r.err, "tessel: File b.ppf ignored. It contains a PTT ID already represented by file " + a +
                         "\n"
                         "tessel: File a.ppf is already listed.\n"
                         "tessel: File c.PPF ignored. It contains a PTT ID already represented by file USER\n"
                         "tessel: File d.ppf cannot be used: its path contains a comma.\n"
                         "tessel: " +
                         text +
                         ": not a PTT parameter file (the name does not end in .ppf)\n"
                         "tessel: " +
                         (w.dir / "f.ppf").string() +
                         ": not a PTT parameter file (it does not start with \"Setwright .ppf Export\")\n"
                         "tessel: cannot read " +
                         (w.dir / "g.ppf").string() + ": No such file or directory\n");
    // The file that passed is added all the same, processed, without a scheduler start time.
    EXPECT_EQ(w.Settings(), "[PTTProperties]\nPTT500=USER,Yes,500,0000000,30,hours,0,0\nPTT40001=" + a + ",Yes\n");

    // A relative path is kept absolute; a file entry takes --process only.
    const CliRun process = w.Ptt({"edit", "40001", "--process", "no"});
    EXPECT_EQ(process.status, 0) << Described(process);
    // A file entry's fields come from its file, so --interval is refused with status 2. The
    // settings file keeps only the No set by the --process edit.
    const CliRun interval = w.Ptt({"edit", "40001", "--interval", "5"});
    EXPECT_EQ(interval.status, 2) << Described(interval);
    EXPECT_EQ(interval.err,
              "tessel: PTT ID 40001 is described by parameter file " + a + "; only --process applies to it\n");
    EXPECT_EQ(w.Settings(), "[PTTProperties]\nPTT500=USER,Yes,500,0000000,30,hours,0,0\nPTT40001=" + a + ",No\n");
}

// A folder used as the settings file, a mix of argument kinds and an unwritable folder each give
// their own message and status.
TEST(PttCommand, ASettingsFileThatCannotBeReadOrWrittenIsSaid) {
    TempDir dir;
    // A directory under the settings file's name makes the read fail with Is a directory, which
    // gives status 2.
    std::filesystem::create_directory(dir / "Tessel.ini");
    const CliRun folder = RunTessel({"ptt", "list", "--settings", (dir / "Tessel.ini").string()});
    EXPECT_EQ(folder.status, 2) << Described(folder);
    EXPECT_EQ(folder.err, "tessel: cannot read settings file " + (dir / "Tessel.ini").string() + ": Is a directory\n");

    // Parameter files and manual fields in one add are refused with status 2.
    const CliRun mixed =
        RunTessel({"ptt", "add", "--id", "5", (dir / "a.ppf").string(), "--settings", (dir / "x.ini").string()});
    EXPECT_EQ(mixed.status, 2) << Described(mixed);
    EXPECT_EQ(mixed.err, "tessel: give either parameter files or the fields of a manual entry, not both\n");

    // A folder the user may not write in: the temporary file of the atomic save cannot be made.
    TempDir locked;
    ::chmod(locked.Path().c_str(), 0755);
    const std::string ini = (locked / "Tessel.ini").string();
    WriteFile(ini, "[PTTProperties]\n");
    ::chmod(ini.c_str(), 0644);
    // The command runs through RunUnprivileged, which returns its described result. The folder and
    // file modes are set before the call.
    const auto unwritten = RunUnprivileged([&] {
        return Described(RunTessel({"ptt", "add", "--id", "5", "--interval", "1", "--settings", ini}));
    });
    ASSERT_TRUE(unwritten.has_value());
    // When the test does not run as root, the folder belongs to the test user and can be written,
    // so the expectations below are skipped.
    if (::geteuid() != 0) GTEST_SKIP() << "the folder is the test user's own: it can be written";
    // The expected result is status 1, empty stdout and a Permission denied message for the
    // settings file.
    EXPECT_EQ(*unwritten, "status 1\nout: \nerr: tessel: cannot write settings file " + ini + ": Permission denied\n");
    // A failed save leaves the settings file's text as it was.
    EXPECT_EQ(ReadFile(ini), "[PTTProperties]\n");
}

}  // namespace
}  // namespace tessel::test
