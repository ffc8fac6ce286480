// Argos web service XML through the whole run: the same messages as a DS listing give the same
// report files byte for byte, from a file or a pipe; a document that breaks off keeps what came
// before, says where, and counts as an input not read through.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/file_snapshot.h"
#include "support/run_fixture.h"
#include "support/temp_dir.h"
#include "support/tessel_process.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

const fs::path kData = TESSEL_TEST_DATA;
const char* const kPtts =
    "[PTTProperties]\n"
    "PTT12345=USER,Yes,12345,0000000,30,minutes,0,0\n"
    "PTT123456=USER,Yes,123456,0000000,1,hours,0,0\n";

std::string Fixture(const std::string& name) {
    return ReadFile(kData / "formats" / name);
}

// A folder run over one input file; its report files by name, and its summary.
struct Converted {
    std::map<std::string, std::string> reports;
    std::vector<std::string> summary;
};

Converted ConvertOne(const std::string& name, const std::string& content) {
    RunFixture run;
    run.WriteSettings(kPtts);
    WriteFile(run.InputDir() / name, content);
    run.Run();
    Converted result{{}, run.view.summary};
    for (const auto& entry : fs::directory_iterator(run.ReportDir())) {
        result.reports[entry.path().filename().string()] = ReadFile(entry.path());
    }
    return result;
}

TEST(ArgosXmlRun, TheSameMessagesAsADsListingGiveTheSameReports) {
    const Converted ds = ConvertOne("listing.txt", Fixture("ds_decimal.txt"));
    const Converted xml = ConvertOne("service.xml", Fixture("argos_xml_ds_decimal.xml"));
    ASSERT_EQ(ds.reports.size(), 2u);
    EXPECT_FALSE(ds.reports.at("12345.csv").empty());
    EXPECT_FALSE(ds.reports.at("123456.csv").empty());
    EXPECT_EQ(xml.reports, ds.reports);
    EXPECT_NE(std::find(xml.summary.begin(), xml.summary.end(), "Argos web service XML format detected."),
              xml.summary.end());
    // Counts and the lines per report file are the same too.
    const auto tail = [](const std::vector<std::string>& s) { return std::vector(s.end() - 5, s.end()); };
    EXPECT_EQ(tail(xml.summary), tail(ds.summary));
}

TEST(ArgosXmlRun, FromAPipeAsFromAFile) {
    TempDir dir;
    fs::create_directory(dir / "reports");
    WriteFile(dir / "Tessel.ini",
              std::string(kPtts) + "[ReportProperties]\nFolder=" + (dir / "reports").string() + "\n");
    TesselProcess::Options piped;
    piped.pipeInput = true;
    TesselProcess tessel({"convert", "--settings", (dir / "Tessel.ini").string(), "-"}, piped);
    const std::string document = Fixture("argos_xml_ds_decimal.xml");
    // In pieces, as a download arrives.
    for (std::size_t at = 0; at < document.size(); at += 700) ASSERT_TRUE(tessel.Feed(document.substr(at, 700)));
    tessel.CloseInput();
    ASSERT_EQ(tessel.Wait(), 0) << tessel.Err();
    const Converted file = ConvertOne("service.xml", document);
    EXPECT_EQ(ReadFile(dir / "reports" / "12345.csv"), file.reports.at("12345.csv"));
    EXPECT_EQ(ReadFile(dir / "reports" / "123456.csv"), file.reports.at("123456.csv"));
}

TEST(ArgosXmlRun, ADocumentThatBreaksOffKeepsWhatCameBeforeAndIsNotMoved) {
    const std::string whole = Fixture("argos_xml_ds_decimal.xml");
    const Converted complete = ConvertOne("service.xml", whole);
    struct Case {
        const char* legend;
        std::string document;
        std::string reason;
        bool firstPttWhole;
    };
    const std::size_t secondPlatform = whole.find("<platformId>123456");
    ASSERT_NE(secondPlatform, std::string::npos);
    std::string entity = whole;
    entity.insert(entity.find("<data"), "<!DOCTYPE data [<!ENTITY lol \"lol\">]>\n");
    const Case cases[] = {
        {"truncated in the second platform", whole.substr(0, secondPlatform + 40), "truncated document", true},
        {"a broken tag", whole.substr(0, secondPlatform) + "</platformX>" + whole.substr(secondPlatform),
         "mismatched tag", true},
        {"an entity declaration", entity, "entity declaration refused", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.legend);
        TempDir dir;
        fs::create_directory(dir / "in");
        fs::create_directory(dir / "reports");
        fs::create_directory(dir / "done");
        WriteFile(dir / "in" / "a.xml", c.document);
        WriteFile(dir / "in" / "b.txt", Fixture("ds_decimal.txt"));
        WriteFile(dir / "Tessel.ini",
                  std::string(kPtts) + "[ReportProperties]\nFolder=" + (dir / "reports").string() + "\n");
        const CliRun r = RunTessel({"convert", "--settings", (dir / "Tessel.ini").string(), "--move-to",
                                    (dir / "done").string(), (dir / "in").string()});
        EXPECT_EQ(r.status, 1) << r.out << r.err;  // an input not read through
        const std::string stopped = (dir / "in" / "a.xml").string() + ":";
        const auto at = r.out.find(stopped);
        ASSERT_NE(at, std::string::npos) << r.out;
        EXPECT_NE(r.out.find(": Reading stopped: " + c.reason + ".\n", at), std::string::npos) << r.out;
        // The broken file stays where it was; the next input is converted and moved.
        EXPECT_TRUE(fs::exists(dir / "in" / "a.xml"));
        EXPECT_TRUE(fs::exists(dir / "done" / "b.txt"));
        const std::string first = ReadFile(dir / "reports" / "12345.csv");
        const std::string fromDs = complete.reports.at("12345.csv");
        if (c.firstPttWhole) {
            EXPECT_EQ(first, fromDs + fromDs);  // the XML's transmissions, then the listing's
        } else {
            EXPECT_EQ(first, fromDs);
        }
    }
}

}  // namespace
}  // namespace tessel::test
