// Settings files and PTT parameter files that are broken: the run warns where it must, uses what
// it can and converts the PTTs that are declared properly.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "fault_support.h"
#include "msgenc/ppf_builder.h"
#include "support/run_fixture.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

// Only PTT1, whose line stops after two fields, draws a warning; the line without an equals sign,
// the keyless line, the PTT4 line with a NUL, the section header without its closing bracket and
// the trailing random bytes draw none. The length 6 given to std::string keeps the NUL and the
// bytes after it, which a plain literal joined with + would end at.
TEST(SettingsFaults, BrokenLinesADuplicatedSectionAndBinaryBytes) {
    RunFixture run;
    std::mt19937 random(7);
    std::string binary(600, '\0');
    // The fixed seed gives the same 600 bytes on every run, so a failure repeats.
    for (char& c : binary) c = static_cast<char>(random() & 0xFF);
    run.WriteSettings(
        "[PTTProperties]\n"
        "PTT1=USER,Yes\n"  // fields missing
        "this line has no equals sign\n"
        "PTT12345=USER,Yes,12345,0000000,30,minutes,0,0\n"
        "=USER,Yes,3,0000000,1,hours,0,0\n"  // no key
        "PTT4=USER,Yes,4,0000000,1,hours,0,0" +
        std::string("\0tail\xff", 6) +
        "\n"
        "[Options\n"  // no closing bracket
        "Coordinates=Signed\n"
        "[PTTProperties]\n"  // a second copy is not read
        "PTT23456=USER,Yes,23456,0000000,30,minutes,0,0\n" +
        binary + std::string("\n\xff\xfe[\0\x01=\n", 8));
    // Two messages each for PTT 12345 and PTT 23456; 23456 is declared only in the second
    // PTTProperties copy, which is not read.
    std::vector<std::string> input = DsListing(12345, 2);
    for (const auto& line : DsListing(23456, 2)) input.push_back(line);
    run.WriteInput("a.ds", input);
    run.Run();
    // The registry loads when the run controller is made and again at Start: the warning comes once,
    // naming its key.
    EXPECT_EQ(run.view.warnings, std::vector<std::string>{"PTT1 (PTTProperties): Sheduler Initialization time error."});
    // Worked counts: 2 + 2 = 4 messages examined, only the 2 of PTT 12345 processed, at 4 fixes
    // each 8 converted, and all 8 reach 12345.csv.
    EXPECT_EQ(Tail(run.view.summary, 5), (std::vector<std::string>{"Conversion complete.", "4 Transmissions examined.",
                                                                   "2 Transmissions processed.", "8 Fixes converted.",
                                                                   "8 Fixes written to 12345.csv"}));
    const auto lines = WholeReportLines(run.ReportDir() / "12345.csv");
    ASSERT_EQ(lines.size(), 8u);
    // Signed coordinates here expect the Coordinates=Signed line to take effect although the
    // header above it has no closing bracket.
    EXPECT_EQ(lines[0], "2009.07.06,06:58:58,12345,1,Good,2009.07.06,06:40,-111.8113,33.3842");
    // PTT 23456 gets no report, because its declaration is not read.
    EXPECT_FALSE(fs::exists(run.ReportDir() / "23456.csv"));
}

// PTT0 names a parameter file of no bytes and PTT40001 a valid image padded with random bytes;
// both are declared by path, neither warns, and both are converted.
TEST(SettingsFaults, ParameterFilesOfNoBytesAndOfTenMegabytes) {
    RunFixture run;
    msgenc::PpfContents contents;
    contents.pttId = "40001";
    contents.periods = {msgenc::DailyPeriod(1, 30)};
    const auto image = msgenc::BuildPpfImage(contents);
    std::string big(image.begin(), image.end());
    std::mt19937 random(11);
    // 10 << 20 is 10,485,760 bytes; everything after the image's own bytes is filled from seed 11.
    big.resize(10 << 20);
    for (std::size_t i = image.size(); i < big.size(); ++i) big[i] = static_cast<char>(random() & 0xFF);
    WriteFile(run.Root() / "big.ppf", big);
    WriteFile(run.Root() / "empty.ppf", "");
    run.WriteSettings("[PTTProperties]\nPTT0=" + (run.Root() / "empty.ppf").string() +
                      ",Yes\nPTT40001=" + (run.Root() / "big.ppf").string() + ",Yes\n");
    std::vector<std::string> input = DsListing(40001, 2);
    for (const auto& line : DsListing(0, 1)) input.push_back(line);
    run.WriteInput("a.ds", input);
    run.Run();
    EXPECT_TRUE(run.view.warnings.empty());
    // Conversion complete is sixth from the end, followed by the examined, processed and converted
    // counts and one written line per report.
    EXPECT_EQ(run.view.summary[run.view.summary.size() - 6], "Conversion complete.");
    // Two messages of PTT 40001 give 8 fixes and one of PTT 0 gives 4; 0.csv comes before
    // 40001.csv.
    EXPECT_EQ(Tail(run.view.summary, 2),
              (std::vector<std::string>{"4 Fixes written to 0.csv", "8 Fixes written to 40001.csv"}));
    const auto lines = WholeReportLines(run.ReportDir() / "40001.csv");
    ASSERT_EQ(lines.size(), 8u);
    // With no Coordinates setting, the coordinates carry hemisphere letters instead of signs.
    EXPECT_EQ(lines[1], "2009.07.06,06:58:58,40001,2,Good,2009.07.06,06:05,111.8013W,33.3792N");
    EXPECT_EQ(WholeReportLines(run.ReportDir() / "0.csv").size(), 4u);
}

}  // namespace
}  // namespace tessel::test
