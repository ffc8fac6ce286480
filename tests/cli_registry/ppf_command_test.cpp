// `tessel ppf show` and `tessel ppf schedule`: what a parameter file programs the tag to do, in
// words, and the fix times its schedule gives between two dates.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "registry_workspace.h"

namespace tessel::test {
namespace {

// The example parameter file, found from the test data folder. lexically_normal drops the ..
// steps, so the path passed to tessel and the path expected after File are the same string.
const std::string kExample =
    (std::filesystem::path(TESSEL_TEST_DATA) / "../../examples/ptt/40001.ppf").lexically_normal().string();

// Schedule record r of a file (file form: words big-endian, head byte ASUUNNNN).
constexpr std::size_t Record(std::size_t r) {
    // Records lie back to back from the schedule offset: record 1 starts one record size after
    // record 0, record 2 two sizes after.
    return ppf::kScheduleOffset + ppf::kScheduleRecordSize * r;
}

// Period 1: relative, 3 days, every day 06:00-08:00 and 18:00-20:00 a fix every 30 minutes,
// then period 2: relative, never ends, every second day a fix every 6 hours all day.
PpfBuilder TwoPeriods() {
    // The builder writes the signature, the text IDs, raw bytes at the hex ID, both schedule
    // records and the encryption bytes. The expected ppf show text below is what these bytes must
    // read as.
    return PpfBuilder()
        .Text(ppf::kSignatureOffset, ppf::kSignature)
        .Text(ppf::kCtnOffset, "TWO-PERIOD")
        .Text(ppf::kPttIdOffset, "50001")
        .Put(ppf::kHexIdOffset, {0xF0, 0x00, 0x12, 0x34})
        .Put(Record(0), {0x12, 0, 0, 3, 1, 0, 1, 0, 0x01, 0x68, 0, 2, 1, 0, 0x04, 0x38, 0, 2})
        .Put(Record(0) + 44, {30, 30})
        .Put(Record(1), {0x2F, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 24})
        .Put(Record(1) + 44, {6})
        .Put(ppf::kEncryptionOffset, {0x00, 0x12, 0x34});
}

// Two anchored periods, from day 100 and from day 300 of the year, each leading to the other.
PpfBuilder TwoSeasons() {
    // No hex ID or encryption bytes are put here, and the expected text shows Hex ID 0000000 and
    // Encryption None. The two records lead to each other, shown as then period 2 and then period
    // 1.
    return PpfBuilder()
        .Text(ppf::kSignatureOffset, ppf::kSignature)
        .Text(ppf::kCtnOffset, "SEASONS")
        .Text(ppf::kPttIdOffset, "50002")
        .Put(Record(0), {0x92, 0, 0, 100, 1, 0, 1, 0, 0x02, 0xD0, 0, 1})
        .Put(Record(0) + 44, {15})
        .Put(Record(1), {0xA1, 0, 0x01, 0x2C, 7, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
        .Put(Record(1) + 44, {1});
}

// The whole stdout is compared for each file, so any change to labels, column spacing or the
// wording of periods and windows fails here.
TEST(PpfShow, TellsTheIdsEncryptionAndTheScheduleInWords) {
    RegistryWorkspace w;
    WriteFile(w.dir / "two.ppf", TwoPeriods().Bytes());
    WriteFile(w.dir / "seasons.ppf", TwoSeasons().Bytes());
    const struct {
        std::string file;
        std::string out;
    } cases[] = {
        {kExample, "File        " + kExample +
                       "\n"
                       "PTT ID      40001\n"
                       "Hex ID      0ABCDEF\n"
                       "CTN         SEAL-07\n"
                       "Encryption  Type 2, seed 777\n"
                       "Schedule\n"
                       "  Period 1: relative, starts on the day the replay starts, never ends\n"
                       "    cycle of 1 day\n"
                       "    window 1: day 1 of the cycle, from 00:00 for 24 hours, a fix every 60 minutes\n"},
        {(w.dir / "two.ppf").string(),
         "File        " + (w.dir / "two.ppf").string() +
             "\n"
             "PTT ID      50001\n"
             "Hex ID      0001234\n"
             "CTN         TWO-PERIOD\n"
             "Encryption  Type 1, seed 4660\n"
             "Schedule\n"
             "  Period 1: relative, starts on the day the replay starts, lasts 3 days\n"
             "    cycle of 1 day\n"
             "    window 1: day 1 of the cycle, from 06:00 for 2 hours, a fix every 30 minutes\n"
             "    window 2: day 1 of the cycle, from 18:00 for 2 hours, a fix every 30 minutes\n"
             "    then period 2\n"
             "  Period 2: relative, starts when the period before it ends, never ends\n"
             "    cycle of 2 days\n"
             "    window 1: day 2 of the cycle, from 00:00 for 24 hours, a fix every 6 hours\n"},
        {(w.dir / "seasons.ppf").string(),
         "File        " + (w.dir / "seasons.ppf").string() +
             "\n"
             "PTT ID      50002\n"
             "Hex ID      0000000\n"
             "CTN         SEASONS\n"
             "Encryption  None\n"
             "Schedule\n"
             "  The replay starts in the anchored period that holds its date.\n"
             "  Period 1: anchored, starts on day 100 of the year (10 April, 9 April in leap years), ends when "
             "period 2 starts (day 300)\n"
             "    cycle of 1 day\n"
             "    window 1: day 1 of the cycle, from 12:00 for 1 hour, a fix every 15 minutes\n"
             "    then period 2\n"
             "  Period 2: anchored, starts on day 300 of the year (27 October, 26 October in leap years), ends when "
             "period 1 starts (day 100)\n"
             "    cycle of 7 days\n"
             "    window 1: day 3 of the cycle, from 00:00 for 0 hours: takes no fixes\n"
             "    then period 1\n"},
    };
    for (const auto& c : cases) {
        // The three cases share one loop, so the trace names the file of a failing case.
        SCOPED_TRACE(c.file);
        const CliRun r = RunTessel({"ppf", "show", c.file});
        // Success needs all three: status 0, stdout equal to the expected text and nothing on
        // stderr.
        EXPECT_EQ(r.status, 0) << Described(r);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

// Times are read as UTC. The second case uses a space and a trailing Z and starts at 22:30:01, so
// 23:00 is the only whole hour up to 23:59:59. In the third case, period 1 runs from 1 March for
// three days, so 3 March still has windows until 20:00, 4 March is skipped, and 5 and 7 March get
// fixes every 6 hours.
TEST(PpfSchedule, ListsTheReplaysFixTimesBetweenTwoDates) {
    RegistryWorkspace w;
    WriteFile(w.dir / "two.ppf", TwoPeriods().Bytes());
    const std::string two = (w.dir / "two.ppf").string();
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> times;
    } cases[] = {
        // Both ends included; the day changes at midnight.
        {{kExample, "--from", "2024-02-28T22:00", "--to", "2024-02-29T02:00"},
         {"2024-02-28 22:00:00", "2024-02-28 23:00:00", "2024-02-29 00:00:00", "2024-02-29 01:00:00",
          "2024-02-29 02:00:00"}},
        {{kExample, "--from", "2024-02-28 22:30:01Z", "--to", "2024-02-28T23:59:59"}, {"2024-02-28 23:00:00"}},
        // Period 1 for three days from the day the schedule started, then every second day.
        {{two, "--start", "2024-03-01", "--from", "2024-03-03T19:00", "--to", "2024-03-07T13:00"},
         {"2024-03-03 19:00:00", "2024-03-03 19:30:00", "2024-03-05 00:00:00", "2024-03-05 06:00:00",
          "2024-03-05 12:00:00", "2024-03-05 18:00:00", "2024-03-07 00:00:00", "2024-03-07 06:00:00",
          "2024-03-07 12:00:00"}},
        {{two, "--from", "2024-03-01", "--to", "2024-03-01T12:00"},
         {"2024-03-01 06:00:00", "2024-03-01 06:30:00", "2024-03-01 07:00:00", "2024-03-01 07:30:00"}},
        // Started a day earlier, on a leap day: period 2 comes a day sooner.
        {{two, "--start", "2024-02-29", "--from", "2024-03-03T19:00", "--to", "2024-03-06T13:00"},
         {"2024-03-04 00:00:00", "2024-03-04 06:00:00", "2024-03-04 12:00:00", "2024-03-04 18:00:00",
          "2024-03-06 00:00:00", "2024-03-06 06:00:00", "2024-03-06 12:00:00"}},
    };
    for (const auto& c : cases) {
        // The case's arguments follow ppf schedule, so the file path comes first and the options
        // after it.
        std::vector<std::string> args = {"ppf", "schedule"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string legend;
        // The legend joins the arguments with spaces, so a failing case can be told from the
        // others.
        for (const auto& a : c.args) legend += " " + a;
        SCOPED_TRACE(legend);
        const CliRun r = RunTessel(args);
        std::string expected;
        // Each expected time is followed by a newline, so an empty list of times would expect
        // empty stdout.
        for (const auto& t : c.times) expected += t + "\n";
        EXPECT_EQ(r.status, 0) << Described(r);
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(r.err, "");
    }
}

// Date and order errors end with status 2, unreadable files with status 1, and stdout stays empty
// in each case. 2024-02-30 is refused even though it has the right shape, since February has no
// 30th day.
TEST(PpfSchedule, BadDatesAndUnreadableFilesAreSaid) {
    TempDir dir;
    // The temporary folder is fresh, so none.ppf does not exist when the command reads it.
    const std::string missing = (dir / "none.ppf").string();
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"schedule", kExample, "--from", "2024-02-30", "--to", "2024-03-01"},
         2,
         "tessel: --from \"2024-02-30\" is not a date such as 2024-03-01 or 2024-03-01T06:30 (UTC)\n"},
        {{"schedule", kExample, "--from", "2024-03-01", "--to", "1.3.2024"},
         2,
         "tessel: --to \"1.3.2024\" is not a date such as 2024-03-01 or 2024-03-01T06:30 (UTC)\n"},
        {{"schedule", kExample, "--from", "2024-03-02", "--to", "2024-03-01"}, 2, "tessel: --to comes before --from\n"},
        {{"schedule", kExample, "--start", "2024-03-03", "--from", "2024-03-02", "--to", "2024-03-04"},
         2,
         "tessel: --start comes after --from\n"},
        {{"schedule", missing, "--from", "2024-03-01", "--to", "2024-03-02"},
         1,
         "tessel: cannot read " + missing + ": No such file or directory\n"},
        {{"show", missing}, 1, "tessel: cannot read " + missing + ": No such file or directory\n"},
    };
    for (const auto& c : cases) {
        // Here the subcommand is in each case's own arguments, so one table covers both show and
        // schedule.
        std::vector<std::string> args = {"ppf"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun r = RunTessel(args);
        EXPECT_EQ(r.status, c.status) << Described(r);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

}  // namespace
}  // namespace tessel::test
